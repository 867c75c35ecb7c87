"""The PHP gallery as hosting runs it: Apache httpd with mod_php, nginx with php-fpm, and PHP's built-in server
for comparison, each started here on 127.0.0.1 from a configuration in a temporary folder and stopped at the end.

The galleries of one server share its document root:
  galerie/          the diskuse folder writable by the server
  pevna/galerie/    diskuse/ and its files belong to another user than the server's and are not writable by it
  bez/galerie/      Apache only: the host ignores .htaccess files (stock Debian: AllowOverride None)
  omezene/galerie/  Apache only: the host allows .htaccess files, but not access rules in them

As root the servers run as www-data (Apache refuses to run as root); the galleries' own files stay root's.
Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR (see php_gallery_test.py).
"""
import concurrent.futures
import email
import email.header
import email.policy
import http.client
import os
import pathlib
import pwd
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import unittest.mock
import urllib.parse

sys.dont_write_bytecode = True  # the import below leaves nothing in the source tree
import php_gallery_test
from php_gallery_test import (CAPTIONS, ORDER, PRIVATE_FIRST_LINE, assert_counted_once, build_gallery, cp,
                              discussion_file, discussion_text, next_source, signed_fields, start_server,
                              SKIPPED_FOR_MISSING_TOOL, main, q, waits_for_the_lock)

TITLE = "Léto \"výhled\" & <moře> 'ráno' — dlouhý název galerie, který se do jednoho zakódovaného slova nevejde"
OWNER = "majitel@example.cz"
PHP_MESSAGE = re.compile(rb"PHP (Fatal error|Parse error|Warning|Notice|Deprecated)|Call to undefined")
APACHE_MODULES = "/usr/lib/apache2/modules"
# Debian keeps the servers in /usr/sbin, which a user's PATH may lack.
APACHE = shutil.which("apache2", path=os.environ.get("PATH", "") + ":/usr/sbin")
NGINX = shutil.which("nginx", path=os.environ.get("PATH", "") + ":/usr/sbin")
AS_ROOT = os.geteuid() == 0
SERVER_USER = "www-data" if AS_ROOT else pwd.getpwuid(os.getuid()).pw_name
STORED = cp("Vaše hodnocení bylo odesláno")
NOT_STORED = cp("Vaše hodnocení se nepodařilo uložit")
VIEW_NOT_COUNTED = cp("zobrazení nejde započítat: server nemůže zapisovat do složky diskuse")


def php_fpm():
    found = sorted(pathlib.Path("/usr/sbin").glob("php-fpm*"))
    return str(found[-1]) if found else None


def apache_php_module():
    found = sorted(pathlib.Path(APACHE_MODULES).glob("libphp*.so"))
    return str(found[-1]) if found else None


def needs(present, missing):
    """A class of tests that needs a server of the machine: when it is not installed, the class fails, naming
    what is missing (scripts/install-deps --tests installs it), so that a green run has tried every server.
    LUMADRIN_SKIP_MISSING_TOOLS=1 skips it instead, for a developer who runs part of the suite."""
    def decorate(cls):
        if present:
            return cls
        message = "%s is not installed (scripts/install-deps --tests installs it)" % missing
        if os.environ.get("LUMADRIN_SKIP_MISSING_TOOLS") == "1":
            return unittest.skip(message + "; " + SKIPPED_FOR_MISSING_TOOL)(cls)

        def refuse(_):
            raise RuntimeError(message + "; LUMADRIN_SKIP_MISSING_TOOLS=1 skips these tests")

        cls.setUpClass = classmethod(refuse)
        return cls
    return decorate


def stop(process, sig=signal.SIGTERM):
    if process.poll() is None:
        process.send_signal(sig)
    try:
        process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Server:
    """What every server here shares: a work folder with the PHP settings, the PHP error log and a sendmail stand-in
    that keeps each mail as a file. PHP runs with its stock default_charset, as hosts have it."""

    name = ""

    def __init__(self, work, www, mail=True):
        self.work = work
        self.www = www
        os.makedirs(work)
        self.mail_dir = os.path.join(work, "mail")
        os.makedirs(self.mail_dir)
        os.chmod(self.mail_dir, 0o777)
        self.php_log = os.path.join(work, "php-errors.log")
        pathlib.Path(self.php_log).touch(mode=0o666)
        os.chmod(self.php_log, 0o666)
        sendmail = os.path.join(work, "sendmail")
        with open(sendmail, "w") as f:
            f.write('#!/bin/sh\ncat > "%s/$(date +%%s%%N)-$$.eml"\n' % self.mail_dir)
        os.chmod(sendmail, 0o755)
        self.ini_dir = os.path.join(work, "php")
        os.makedirs(self.ini_dir)
        with open(os.path.join(self.ini_dir, "php.ini"), "w") as f:
            f.write("error_reporting=32767\ndisplay_errors=0\nlog_errors=1\nerror_log=%s\nsendmail_path=%s\n"
                    % (self.php_log, sendmail))
            if not mail:
                f.write("disable_functions=mail\n")
        self.port = None  # chosen when it starts
        self.processes = []

    def start(self):
        raise NotImplementedError

    def stop(self):
        for process in reversed(self.processes):
            stop(process, getattr(self, "stop_signal", signal.SIGTERM))

    def request(self, method, path, body=None, headers=None, source=None):
        status, _, page = self.exchange(method, path, body, headers, source)
        return status, page

    def exchange(self, method, path, body=None, headers=None, source=None):
        """(status, headers as a list of pairs, body)."""
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30,
                                                source_address=(source, 0) if source else None)
        try:
            connection.request(method, "/" + path, body=body, headers=headers or {})
            response = connection.getresponse()
            return response.status, response.getheaders(), response.read()
        finally:
            connection.close()

    def mails(self):
        return [pathlib.Path(self.mail_dir, name).read_bytes() for name in sorted(os.listdir(self.mail_dir))]

    def log_text(self):
        return pathlib.Path(self.php_log).read_bytes()


class BuiltInServer(Server):
    """`file_size_limit`: no file grows past that many bytes; a write that would fails half-way, as on a full
    disk."""

    name = "php -S"

    def __init__(self, work, www, mail=True, file_size_limit=None):
        super().__init__(work, www, mail)
        self.file_size_limit = file_size_limit

    def limit_file_size(self):
        if self.file_size_limit:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # the write fails instead of ending the process
            resource.setrlimit(resource.RLIMIT_FSIZE, (self.file_size_limit, self.file_size_limit))

    def start(self):
        process, self.port = start_server(
            lambda port: ["php", "-S", "127.0.0.1:%d" % port, "-t", self.www, "-c", self.ini_dir],
            self.name, os.path.join(self.work, "php-server.log"),
            cwd=self.www, env=dict(os.environ, PHP_CLI_SERVER_WORKERS="4"), start_new_session=True,
            preexec_fn=self.limit_file_size,
            **({"user": SERVER_USER, "group": SERVER_USER, "extra_groups": []} if AS_ROOT else {}))
        self.processes.append(process)

    def stop(self):
        # The workers are processes of their own: end the server's whole group.
        for process in self.processes:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=15)


class ApacheServer(Server):
    name = "Apache"
    stop_signal = signal.SIGTERM

    def config(self):
        modules = ["mpm_prefork", "authz_core", "dir", "mime", "autoindex"]
        lines = ["LoadModule %s_module %s/mod_%s.so" % (m, APACHE_MODULES, m) for m in modules]
        lines.append("LoadModule php_module " + apache_php_module())
        if AS_ROOT:
            lines += ["User " + SERVER_USER, "Group " + SERVER_USER]
        lines += [
            "ServerRoot " + self.work, "ServerName 127.0.0.1", "Listen 127.0.0.1:%d" % self.port,
            "PidFile %s/apache.pid" % self.work, "ErrorLog %s/apache-error.log" % self.work,
            "DefaultRuntimeDir " + self.work, "LogLevel warn", "TypesConfig /etc/mime.types",
            "StartServers 4", "MinSpareServers 4", "MaxSpareServers 8", "MaxRequestWorkers 16",
            "PHPIniDir " + self.ini_dir,
            "DocumentRoot " + self.www,
            "DirectoryIndex index.html index.php",
            "<Directory />", "AllowOverride None", "Require all denied", "</Directory>",
            # As Debian's stock site: folders are listed where no index page is.
            "<Directory %s>" % self.www, "Options Indexes FollowSymLinks", "AllowOverride All",
            "Require all granted", "</Directory>",
            "<Directory %s/bez>" % self.www, "AllowOverride None", "</Directory>",
            "<Directory %s/omezene>" % self.www, "AllowOverride FileInfo Indexes", "</Directory>",
            '<FilesMatch "\\.php$">', "SetHandler application/x-httpd-php", "</FilesMatch>",
        ]
        return "\n".join(lines) + "\n"

    def start(self):
        conf = os.path.join(self.work, "apache.conf")

        def command(port):
            self.port = port
            with open(conf, "w") as f:
                f.write(self.config())
            return [APACHE, "-f", conf, "-DFOREGROUND"]

        # Apache ends its whole process group when it stops: it gets a session of its own.
        process, _ = start_server(command, self.name, os.path.join(self.work, "apache-start.log"), fixed_port=True,
                                  cwd=self.work, start_new_session=True)
        self.processes.append(process)


def start_php_fpm(server):
    """php-fpm for `server`, listening on a socket in its work folder; returns the socket's path."""
    socket_path = os.path.join(server.work, "fpm.sock")
    fpm_conf = os.path.join(server.work, "php-fpm.conf")
    with open(fpm_conf, "w") as f:
        f.write("[global]\npid=%s/php-fpm.pid\nerror_log=%s/php-fpm.log\ndaemonize=no\n"
                "[galerie]\nlisten=%s\nlisten.mode=0666\npm=static\npm.max_children=4\n"
                % (server.work, server.work, socket_path))
        if AS_ROOT:
            f.write("user=%s\ngroup=%s\n" % (SERVER_USER, SERVER_USER))
    server.processes.append(subprocess.Popen([php_fpm(), "-F", "-y", fpm_conf, "-c", server.ini_dir],
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                             start_new_session=True))
    deadline = time.time() + 15
    while not os.path.exists(socket_path):
        if time.time() > deadline or server.processes[-1].poll() is not None:
            raise RuntimeError("php-fpm did not start")
        time.sleep(0.05)
    return socket_path


class ApacheFpmServer(ApacheServer):
    """Apache handing .php files to php-fpm through mod_proxy_fcgi, as hosts without mod_php do."""

    name = "Apache + php-fpm"

    def config(self):
        lines = [line for line in ApacheServer.config(self).splitlines()
                 if not line.startswith(("LoadModule php_module", "PHPIniDir"))]
        lines = [line.replace("SetHandler application/x-httpd-php",
                              'SetHandler "proxy:unix:%s|fcgi://localhost"' % self.socket) for line in lines]
        modules = ["LoadModule %s_module %s/mod_%s.so" % (m, APACHE_MODULES, m) for m in ("proxy", "proxy_fcgi")]
        return "\n".join(modules + lines) + "\n"

    def start(self):
        self.socket = start_php_fpm(self)
        ApacheServer.start(self)


class NginxServer(Server):
    """nginx in front of php-fpm over a socket in the work folder, with a stock server block: no rule of ours."""

    name = "nginx + php-fpm"
    stop_signal = signal.SIGQUIT

    def start(self):
        socket_path = start_php_fpm(self)
        temp = os.path.join(self.work, "nginx-temp")
        os.makedirs(temp)
        conf = os.path.join(self.work, "nginx.conf")

        def command(port):
            self.port = port
            with open(conf, "w") as f:
                f.write(self.config(temp, socket_path))
            return [NGINX, "-p", self.work + "/", "-c", conf, "-e", os.path.join(self.work, "nginx-start.log")]

        process, _ = start_server(command, self.name, os.path.join(self.work, "nginx-stderr.log"), fixed_port=True,
                                  start_new_session=True)
        self.processes.append(process)

    def config(self, temp, socket_path):
        return """daemon off;
worker_processes 2;
pid {work}/nginx.pid;
error_log {work}/nginx-error.log warn;
{user}
events {{ worker_connections 256; }}
http {{
  include /etc/nginx/mime.types;
  access_log off;
  client_body_temp_path {temp}/body;
  fastcgi_temp_path {temp}/fastcgi;
  proxy_temp_path {temp}/proxy;
  uwsgi_temp_path {temp}/uwsgi;
  scgi_temp_path {temp}/scgi;
  server {{
    listen 127.0.0.1:{port};
    root {www};
    index index.html;
    location ~ \\.php$ {{
      include /etc/nginx/fastcgi_params;
      fastcgi_param SCRIPT_FILENAME $document_root$fastcgi_script_name;
      fastcgi_pass unix:{socket};
    }}
  }}
}}
""".format(work=self.work, temp=temp, port=self.port, www=self.www, socket=socket_path,
           user="user %s %s;" % (SERVER_USER, SERVER_USER) if AS_ROOT else "")


GALLERIES = {"galerie": "galerie", "pevna": "pevna/galerie", "bez": "bez/galerie", "omezene": "omezene/galerie"}
# Two galleries of one owner each, side by side on the host, each with a moderation password of its own.
MODERATED = {"sprava-a/galerie": "Heslo první galerie", "sprava-b/galerie": "Heslo druhé galerie"}
BUILT = {}


def setUpModule():
    BUILT["work"] = tempfile.mkdtemp(prefix="lumadrin-hosting-")
    os.chmod(BUILT["work"], 0o755)  # the server's user reads the galleries below
    BUILT["gallery"] = os.path.join(BUILT["work"], "built", "galerie")
    os.makedirs(os.path.dirname(BUILT["gallery"]))
    try:
        build_gallery(BUILT["gallery"], "php=1", "dalsi=1", "exif=1", "diskuse=1", "email=" + OWNER,
                      "nazev=" + TITLE)
        for relative, password in MODERATED.items():
            build_gallery(os.path.join(BUILT["work"], "built", relative), "php=1", "diskuse=1", password=password)
    except Exception:
        tearDownModule()
        raise


def tearDownModule():
    # Folders made read-only for the test are given back their write bits first, so they can be removed.
    for folder, _, _ in os.walk(BUILT["work"]):
        os.chmod(folder, 0o755)
    shutil.rmtree(BUILT["work"], ignore_errors=True)


def lay_out(www):
    """The built gallery copied under every name of GALLERIES: diskuse/ writable by the server's user in
    "galerie" and the other two, not writable in "pevna"; and the galleries of MODERATED."""
    for relative in MODERATED:
        gallery = os.path.join(www, relative)
        shutil.copytree(os.path.join(BUILT["work"], "built", relative), gallery)
        for folder, _, _ in os.walk(os.path.dirname(gallery)):
            os.chmod(folder, 0o755)
            if AS_ROOT and os.path.basename(folder) == "diskuse":
                for path in [folder, *pathlib.Path(folder).iterdir()]:
                    shutil.chown(path, SERVER_USER, SERVER_USER)
    for key, relative in GALLERIES.items():
        gallery = os.path.join(www, relative)
        shutil.copytree(BUILT["gallery"], gallery)
        for folder, _, _ in os.walk(os.path.dirname(gallery)):
            os.chmod(folder, 0o755)
        diskuse = pathlib.Path(gallery, "diskuse")
        if key == "pevna":
            # Uploaded as another user: only readable by the server. As root the files stay root's.
            for path in diskuse.iterdir():
                path.chmod(0o444)
            diskuse.chmod(0o555)
        elif AS_ROOT:
            for path in [diskuse, *diskuse.iterdir()]:
                shutil.chown(path, SERVER_USER, SERVER_USER)


def read_file(path):
    with open(path, "rb") as f:
        return f.read()


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read_counter(gallery, name):
    return discussion_text(read_file(discussion_file(gallery, name)))


class HostingTests:
    """Run against each kind of server; `server_class` is set by the classes at the end of the file."""

    server_class = None

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix=cls.server_class.__name__ + "-", dir=BUILT["work"])
        os.chmod(cls.root, 0o755)
        cls.www = os.path.join(cls.root, "www")
        lay_out(cls.www)
        cls.server = cls.server_class(os.path.join(cls.root, "server"), cls.www)
        cls.no_mail = cls.server_class(os.path.join(cls.root, "server-no-mail"), cls.www, mail=False)
        cls.servers = [cls.server, cls.no_mail]
        started = []
        try:
            for server in cls.servers:
                server.start()
                started.append(server)
        except Exception:
            for server in started:
                server.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        for server in cls.servers:
            server.stop()
        for server in cls.servers:
            log = server.log_text()
            assert not PHP_MESSAGE.search(log), log[:3000]

    def gallery(self, key="galerie"):
        return os.path.join(self.www, GALLERIES[key])

    def fetch(self, path, server=None, method="GET", body=None, headers=None, status=200):
        got, page = (server or self.server).request(method, path, body, headers)
        self.assertEqual(got, status, (self.server.name, method, path[:200], page[:500]))
        self.assertNotRegex(page, PHP_MESSAGE)
        return page

    def view(self, index, key="galerie", method="GET"):
        return self.fetch("%s/zobrazg.php?uk=%d&dalsi=1&diskuse=1&navrat=index.html" % (GALLERIES[key], index),
                          method=method)

    def post_rating(self, index, text, key="galerie", server=None, source=None, headers=None, status=200, **values):
        """The rating form of the viewer page as a browser sends it: posted, windows-1250, form-encoded, signed,
        from a visitor's own loopback address (the gallery limits ratings per address)."""
        fields = dict(uk=str(index), navrat="index.html", nahled="./nahled", original="./original", dalsi="1",
                      diskuse="1", popis=CAPTIONS[ORDER[index]], nadpis=TITLE, exif="", hodnoceni=text)
        fields.update(signed_fields(self.gallery(key), index))
        fields.update(values)
        body = urllib.parse.urlencode(fields, encoding="cp1250")
        got, page = (server or self.server).request(
            "POST", GALLERIES[key] + "/vlozit.php", body,
            dict({"Content-Type": "application/x-www-form-urlencoded", "User-Agent": "Lumadrin-test/1.0"},
                 **(headers or {})), source=source or next_source())
        self.assertEqual(got, status, (self.server.name, page[:500]))
        self.assertNotRegex(page, PHP_MESSAGE)
        return page

    def ratings(self, index, key="galerie"):
        return read_counter(self.gallery(key), ORDER[index]).split(b"\n")[1:-1]

    def count(self, index, key="galerie"):
        return int(read_counter(self.gallery(key), ORDER[index]).split(b"\r\n")[0])

    # -- storing -----------------------------------------------------------------------------------------------

    def test_views_and_posted_and_linked_ratings_are_stored(self):
        start = self.count(0)
        page = self.view(0)
        self.assertIn(cp("zobrazeno%dx" % (start + 1)), page)
        self.assertIn(b'<form action="vlozit.php" method="post"', page)
        self.assertIn(b'maxlength="2000"', page)
        self.assertIn(STORED, self.post_rating(0, "Krásné \"místo\" & <výhled>\r\ndruhý řádek"))
        # A link with the rating in the query (any page on the web could plant one) stores nothing.
        page = self.fetch("galerie/vlozit.php?uk=0&diskuse=1&hodnoceni=" + q("odkazem"), status=405)
        self.assertIn(cp("Hodnocení se posílá formulářem pod fotografií."), page)
        self.assertEqual(self.count(0), start + 1)  # a rating adds no view
        texts = [line.split(b"~")[0] for line in self.ratings(0)]
        self.assertEqual(texts[-1:], [cp("Krásné &quot;místo&quot; &amp; &lt;výhled&gt;&#10;druhý řádek")])
        self.assertIn(cp("<div class='hr2'>Krásné &quot;místo&quot; &amp; &lt;výhled&gt;<br>\ndruhý řádek</div>"),
                      self.view(0))

    def test_not_writable_discussion_says_so_and_changes_nothing(self):
        gallery = self.gallery("pevna")
        before = {p.name: p.read_bytes() for p in pathlib.Path(gallery, "diskuse").iterdir()}
        page = self.view(1, key="pevna")
        self.assertIn(VIEW_NOT_COUNTED, page)
        self.assertNotIn(b"zobrazeno1x", page)
        self.assertTrue(page.rstrip().endswith(b"</html>"))
        for send in (lambda: self.post_rating(1, "Ztracené?", key="pevna"),
                     lambda: self.post_rating(1, "ztracené", key="pevna")):
            page = send()
            self.assertIn(NOT_STORED, page)
            self.assertNotIn(STORED, page)
            self.assertTrue(page.rstrip().endswith(b"</html>"))
        self.assertEqual({p.name: p.read_bytes() for p in pathlib.Path(gallery, "diskuse").iterdir()}, before)

    def test_head_requests_count_and_store_nothing(self):
        start, ratings = self.count(2), len(self.ratings(2))
        self.view(2, method="HEAD")
        self.fetch("galerie/vlozit.php?uk=2&diskuse=1&hodnoceni=kontrola", method="HEAD", status=405)
        self.assertEqual((self.count(2), len(self.ratings(2))), (start, ratings))
        self.view(2)
        self.assertEqual(self.count(2), start + 1)

    def test_long_rating_is_cut_not_lost(self):
        words = "Příliš žluťoučký kůň úpěl ďábelské ódy. "
        text = (words * 120)[:4500]
        page = self.post_rating(3, text)
        self.assertIn(STORED, page)
        self.assertEqual(self.ratings(3)[-1].split(b"~")[0], cp(text[:2000].strip()))
        # One of letters only, longer than the form allows: cut the same way.
        long = "ž" * 2200
        self.assertIn(STORED, self.post_rating(3, long))
        self.assertEqual(self.ratings(3)[-1].split(b"~")[0], cp(long[:2000]))

    # -- moderation ----------------------------------------------------------------------------------------------

    def moderation(self, relative, fields=None, cookie=None):
        """sprava.php of a gallery of MODERATED: (Set-Cookie, page); posted when `fields` are given."""
        headers = {"Cookie": cookie} if cookie else {}
        body = None
        if fields is not None:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
            body = urllib.parse.urlencode(fields, encoding="cp1250")
        status, answer, page = self.server.exchange("POST" if fields is not None else "GET",
                                                    relative + "/sprava.php", body, headers, source=next_source())
        self.assertEqual(status, 200, (self.server.name, relative, page[:300]))
        self.assertNotRegex(page, PHP_MESSAGE)
        return dict((k.lower(), v) for k, v in answer).get("set-cookie", ""), page

    def test_a_moderation_login_opens_its_own_gallery_alone(self):
        logged_in, login_form = cp("odhlásit"), b'name="heslo"'
        sessions = {}
        for relative, password in MODERATED.items():
            cookie, page = self.moderation(relative, {"heslo": password})
            self.assertIn(logged_in, page, (self.server.name, relative))
            self.assertRegex(cookie, r"(?i)^lumadrin_sprava_[0-9a-f]{16}=[^;]+;.*path=/%s/;" % relative)
            sessions[relative] = cookie.split(";")[0].split("=")
            name, value = sessions[relative]
            self.assertIn(logged_in, self.moderation(relative, cookie="%s=%s" % (name, value))[1])
        first, second = MODERATED
        self.assertNotEqual(sessions[first][0], sessions[second][0])
        # The session of one gallery, sent to the other under either name, opens nothing there.
        for here, there in ((first, second), (second, first)):
            value = sessions[here][1]
            for name in (sessions[here][0], sessions[there][0]):
                page = self.moderation(there, cookie="%s=%s" % (name, value))[1]
                self.assertNotIn(logged_in, page, (self.server.name, here, there, name))
                self.assertIn(login_form, page)

    # -- mail --------------------------------------------------------------------------------------------------

    def test_owner_mail_is_plain_windows_1250_text(self):
        self.post_rating(4, "Pěkný \"výhled\" & <moře>\r\nmoc", nadpis=TITLE + "\r\nBcc: x@evil.test")
        mails = [m for m in self.server.mails() if cp("Pěkný \"výhled\"") in m]
        self.assertEqual(len(mails), 1)
        raw = mails[0]
        head = raw.partition(b"\r\n\r\n")[0]
        self.assertNotRegex(head, rb"(?im)^bcc:")
        self.assertRegex(head, rb"(?m)^Subject: =\?windows-1250\?B\?")
        self.assertTrue(all(b < 0x80 for b in head), head)  # the header is ASCII: the subject is encoded
        message = email.message_from_bytes(raw, policy=email.policy.compat32)
        self.assertEqual(message["To"], OWNER)
        self.assertEqual(message["From"], "mail@example.cz")
        self.assertEqual(message["Content-Type"], "text/plain; charset=windows-1250")
        self.assertEqual(message["Content-Transfer-Encoding"], "8bit")
        subject = str(email.header.make_header(email.header.decode_header(message["Subject"])))
        self.assertEqual(subject, TITLE)  # the gallery's own, not the post's
        body = message.get_payload(decode=True).decode("cp1250").replace("\r\n", "\n").split("\n")
        self.assertEqual(body[:5], ["Pěkný \"výhled\" & <moře>", "moc", TITLE, CAPTIONS[ORDER[4]],
                                    ORDER[4]])  # the rating's lines as typed, then the photo
        self.assertRegex(body[5], r"^\d+\.\d+\.\d{4} \d+:\d{2}~127\.0\.\d+\.\d+~Lumadrin-test/1\.0$")

    def test_rating_is_stored_where_mail_is_disabled(self):
        before = len(self.ratings(5))
        page = self.post_rating(5, "bez pošty", server=self.no_mail)
        self.assertIn(STORED, page)
        self.assertTrue(page.rstrip().endswith(b"</html>"))
        self.assertEqual(self.ratings(5)[before:][0].split(b"~")[0], cp("bez pošty"))
        self.assertEqual(self.no_mail.mails(), [])

    # -- parallel visitors -------------------------------------------------------------------------------------

    def test_a_view_and_a_rating_wait_for_the_discussion_file_lock(self):
        path = discussion_file(self.gallery(), ORDER[4])
        before, page, after = waits_for_the_lock(self, path, lambda: self.view(4))
        self.assertIn(cp("zobrazeno%dx" % (int(before.split(b"\r\n")[0]) + 1)), page)
        assert_counted_once(self, before, after)
        before, page, after = waits_for_the_lock(self, path, lambda: self.post_rating(4, "pod zámkem"))
        self.assertIn(STORED, page)
        assert_counted_once(self, before, after, "pod zámkem")

    def test_parallel_views_and_ratings_lose_nothing(self):
        start, ratings = self.count(1), len(self.ratings(1))
        jobs = [(lambda i=i: self.post_rating(1, "souběžné %03d" % i)) if i % 5 == 0 else (lambda: self.view(1))
                for i in range(100)]
        with concurrent.futures.ThreadPoolExecutor(max_workers=10) as pool:
            list(pool.map(lambda job: job(), jobs))
        self.assertEqual(self.count(1), start + 80)  # the views; a rating adds none
        added = sorted(line.split(b"~")[0] for line in self.ratings(1)[ratings:])
        self.assertEqual(added, [cp("souběžné %03d" % i) for i in range(0, 100, 5)])


class PrivateFilesTests:
    """Nothing private is served, for the gallery uploaded as it is, to a request that knows a file's name:
    the discussion files (addresses, browsers, ratings), the form's secret, the limits, the build record, and
    the owner's address in any file at all."""

    # The galleries of GALLERIES where the host refuses the discussion folder, or runs its files, as it should
    # (the others are named for what they show of a host's configuration).
    private_keys = ("galerie",)

    def test_nothing_private_is_served(self):
        self.post_rating(0, "soukromé hodnocení", source="127.0.3.3")  # an address in the store, and stav.php
        for key in self.private_keys:
            gallery = self.gallery(key)
            private = sorted(os.path.relpath(path, gallery) for path in
                             [*pathlib.Path(gallery, "diskuse").glob("*.php"),
                              pathlib.Path(gallery, ".lumadrin-zaznam.php")])
            self.assertIn("diskuse/klic.php", private)
            # Names a visitor could guess: those of earlier versions, and the files without their ending.
            guessed = ["diskuse/kostel", "diskuse/klic", "diskuse/stav", ".lumadrin-zaznam",
                       "diskuse/" + os.path.basename(discussion_file(gallery, ORDER[0])).decode()[:-4]]
            for relative in private + guessed:
                status, body = self.server.request("GET", GALLERIES[key] + "/" + urllib.parse.quote(relative))
                if relative in private:
                    self.assertIn(status, (403, 404), (self.server.name, key, relative, body[:300]))
                # (php -S answers a name that is not there with the folder's empty index page.)
                self.assertNotIn(b"127.0.3.3", body, relative)
                self.assertNotIn(b"Lumadrin-test", body, relative)
                self.assertNotIn(b"~", body, relative)
                path = os.path.join(gallery, relative)
                secret = read_file(path)[len(PRIVATE_FIRST_LINE):].strip() if os.path.exists(path) else b""
                if len(secret) >= 16:
                    self.assertNotIn(secret[:32], body, relative)
            # The owner's address is in nothing a visitor can fetch, scripts run or shown.
            for relative in ("nastaveni.ini", "popisky.txt", "index.html", "stylzfk.css", "zobraz.php",
                             "zobrazg.php?uk=0&diskuse=1", "vlozit.php", "vlozit.php?uk=0&hodnoceni=x"):
                status, body = self.server.request("GET", GALLERIES[key] + "/" + relative)
                self.assertNotIn(OWNER.encode(), body, (key, relative))
                self.assertNotIn(b"127.0.3.3", body, (key, relative))


    def test_discussion_files_of_the_earlier_naming_are_not_served(self):
        # The server's diskuse/ of an earlier version, kept by an owner who uploads everything else: a file two
        # photos shared, and one of a photo that has a file of the new naming. The first request of any script
        # makes them private.
        planted = {"2024": b"3\r\nspolu~1.1.2020 1:02~10.9.8.7~Stary-prohlizec\n",
                   "kostel": b"7\r\nstare~1.1.2020 1:01~10.9.8.7~Stary-prohlizec\n"}
        for key in self.private_keys:
            folder = pathlib.Path(self.gallery(key), "diskuse")
            for name, data in planted.items():
                (folder / name).write_bytes(data)
            self.view(0, key=key)
            for name, data in planted.items():
                self.assertFalse((folder / name).exists(), (self.server.name, key, name))
                self.assertEqual((folder / (name + ".drivejsi.php")).read_bytes(), PRIVATE_FIRST_LINE + data)
                for relative in (name, name + ".drivejsi.php"):
                    status, body = self.server.request("GET", GALLERIES[key] + "/diskuse/" + relative)
                    self.assertNotIn(b"10.9.8.7", body, (self.server.name, key, relative))


    def test_refused_ratings_answer_with_their_status(self):
        gallery = self.gallery()
        refused = [
            ("not from the form", 403, "Hodnocení nepřišlo z formuláře této galerie, proto nebylo uloženo.",
             dict(podpis="0" * 64)),
            ("empty", 400, "Hodnocení je prázdné.", dict(hodnoceni=" ")),
            ("a photo no longer in the gallery", 404,
             "Fotografie, ke které hodnocení patří, už v galerii není, proto nebylo uloženo.",
             signed_fields(gallery, 5, fotka="zmizela_2ejpg")),
        ]
        before = self.ratings(5)
        for what, status, message, values in refused:
            page = self.post_rating(5, "odmítnuté", status=status, **values)
            self.assertIn(cp(message), page, what)
            self.assertTrue(page.rstrip().endswith(b"</html>"), what)
        self.assertEqual(self.ratings(5), before)
        # One address, a few ratings a minute.
        source = "127.0.5.5"
        for i in range(5):
            self.assertIn(STORED, self.post_rating(5, "po minutě %d" % i, source=source))
        page = self.post_rating(5, "příliš", source=source, status=429)
        self.assertIn(cp("Příliš mnoho hodnocení, zkuste to později."), page)

    def test_a_lost_or_damaged_secret_is_made_again(self):
        def form_of(page):
            return {k.decode(): v.decode() for k, v in
                    re.findall(rb'<input type="hidden" name="(fotka|cas|podpis)" value="([^"]*)">', page)}

        klic = pathlib.Path(self.gallery(), "diskuse", "klic.php")
        # A full disk while it was made, a cut upload, a file the server cannot read.
        cases = [("missing", None), ("empty", b""), ("the first line alone", PRIVATE_FIRST_LINE),
                 ("short", PRIVATE_FIRST_LINE + b"0123456789abcdef\n"),
                 ("unreadable", PRIVATE_FIRST_LINE + b"ab" * 32 + b"\n")]
        for what, data in cases:
            klic.unlink(missing_ok=True)
            if data is not None:
                klic.write_bytes(data)
                if AS_ROOT:
                    shutil.chown(klic, SERVER_USER, SERVER_USER)
                if what == "unreadable":
                    klic.chmod(0)
            form = form_of(self.view(2))
            key = klic.read_bytes()[len(PRIVATE_FIRST_LINE):]
            self.assertRegex(key, rb"^[0-9a-f]{64}\n$", (self.server.name, what))
            self.assertNotEqual(form["podpis"], "", what)
            self.assertIn(STORED, self.post_rating(2, "nový klíč: " + what, **form), what)
        # Where diskuse/ cannot be written the secret cannot be made: the rating is refused for what it is.
        fixed = pathlib.Path(self.gallery("pevna"), "diskuse", "klic.php")
        kept = fixed.read_bytes()
        fixed.chmod(0o644)
        fixed.write_bytes(PRIVATE_FIRST_LINE)
        fixed.chmod(0o444)
        try:
            form = form_of(self.view(1, key="pevna"))
            self.assertEqual(form["podpis"], "")
            page = self.post_rating(1, "bez klíče", key="pevna", status=500, **form)
            self.assertIn(cp("Hodnocení nejde uložit: server nemůže zapisovat do složky diskuse."), page)
        finally:
            fixed.chmod(0o644)
            fixed.write_bytes(kept)
            fixed.chmod(0o444)


class WebServerTests(HostingTests):
    """What only a real web server decides: which files of the gallery it hands out."""

    def test_starts_on_another_port_when_another_program_took_its_own(self):
        # These servers cannot be given port 0: another program may take the port found free before the server
        # binds it, and a server that then ends must not leave the test talking to that program.
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            offered = [taken.getsockname()[1]]
            free_port = php_gallery_test.free_port
            with unittest.mock.patch("php_gallery_test.free_port",
                                     side_effect=lambda: offered.pop() if offered else free_port()):
                server = self.server_class(os.path.join(self.root, "server-taken"), self.www)
                self.servers.append(server)  # stopped and its log checked with the others
                server.start()
            self.assertNotEqual(server.port, taken.getsockname()[1])
            status, page = server.request("GET", "galerie/index.html")
            self.assertEqual(status, 200)
            self.assertIn(b"zobrazg.php", page)

    def assert_discussion_hidden(self, key, status):
        folder = GALLERIES[key] + "/diskuse/"
        name = urllib.parse.quote(os.path.basename(discussion_file(self.gallery(key), ORDER[0])))
        self.assertEqual(self.server.request("GET", folder + name)[0], status, (self.server.name, key, name))
        listing_status, listing = self.server.request("GET", folder)
        self.assertNotIn(b"Index of", listing, key)
        self.assertNotIn(name.encode(), listing, key)
        self.assertIn(listing_status, (status, 200), key)
        # The gallery itself still works: the scripts read the files directly.
        self.assertIn(b"zobrazeno", self.view(0, key=key))


class BuiltInServerTest(PrivateFilesTests, HostingTests, unittest.TestCase):
    server_class = BuiltInServer

    def test_full_disk_takes_back_what_it_could_not_write_whole(self):
        limit = 8192
        server = BuiltInServer(os.path.join(self.root, "server-full"), self.www, file_size_limit=limit)
        self.servers.append(server)  # stopped and its log checked with the others
        server.start()

        def discussion_of_size(counter, size):
            text, fields = PRIVATE_FIRST_LINE + b"%d\r\n" % counter, b"~1.1.2020 1:1~1.2.3.4~ua\n"
            while size - len(text) > 100:
                text += b"x" * 40 + fields
            return text + b"y" * (size - len(text) - len(fields)) + fields

        # The counter gains a digit, one byte more than the file may hold: the old text stays whole.
        at_limit = discussion_file(self.gallery("bez"), ORDER[0])
        write_file(at_limit, discussion_of_size(9, limit))
        status, page = server.request("GET", "bez/galerie/zobrazg.php?uk=0&diskuse=1")
        self.assertEqual(status, 200)
        self.assertIn(VIEW_NOT_COUNTED, page)
        self.assertEqual(read_file(at_limit), discussion_of_size(9, limit))
        # A rating with room for only its first 20 bytes: those are taken back.
        near_limit = discussion_file(self.gallery("bez"), ORDER[1])
        write_file(near_limit, discussion_of_size(5, limit - 20))
        body = urllib.parse.urlencode(dict({"uk": "1", "diskuse": "1", "hodnoceni": "plný disk " * 10},
                                           **signed_fields(self.gallery("bez"), 1)), encoding="cp1250")
        status, page = server.request("POST", "bez/galerie/vlozit.php", body,
                                      {"Content-Type": "application/x-www-form-urlencoded"})
        self.assertEqual(status, 200)
        self.assertIn(NOT_STORED, page)
        self.assertEqual(read_file(near_limit), discussion_of_size(5, limit - 20))


@needs(APACHE and apache_php_module(), "apache2 with mod_php (Debian: apache2, libapache2-mod-php)")
class ApacheTest(PrivateFilesTests, WebServerTests, unittest.TestCase):
    server_class = ApacheServer
    private_keys = ("galerie", "bez")

    def test_discussion_files_are_not_served(self):
        self.assert_discussion_hidden("galerie", 403)
        # Where .htaccess files are ignored (Debian's stock site) the file runs, and its first line ends it.
        self.assert_discussion_hidden("bez", 404)
        # A host that allows .htaccess files but not access rules in them refuses the folder with 500.
        self.assert_discussion_hidden("omezene", 500)

    def test_stock_apache_lists_no_discussion(self):
        # Where .htaccess files are ignored the folder is not listed: its empty index.html stands there.
        status, listing = self.server.request("GET", "bez/galerie/diskuse/")
        self.assertEqual(status, 200)
        self.assertEqual(listing, b"")
        self.assertIn(b"Index of", self.server.request("GET", "bez/galerie/nahled/")[1])  # where none is laid


@needs(APACHE and php_fpm() and os.path.exists(os.path.join(APACHE_MODULES, "mod_proxy_fcgi.so")),
       "apache2 with php-fpm (Debian: apache2, php-fpm)")
class ApacheFpmTest(PrivateFilesTests, WebServerTests, unittest.TestCase):
    server_class = ApacheFpmServer
    private_keys = ("galerie", "bez")

    def test_discussion_files_are_not_served(self):
        self.assert_discussion_hidden("galerie", 403)
        self.assert_discussion_hidden("bez", 404)


@needs(NGINX and php_fpm(), "nginx with php-fpm (Debian: nginx, php-fpm)")
class NginxTest(PrivateFilesTests, WebServerTests, unittest.TestCase):
    server_class = NginxServer

    def test_discussion_files_are_not_served(self):
        # A stock server block refuses nothing by name: the files run, and their first line ends them.
        self.assert_discussion_hidden("galerie", 404)


class MissingServerTest(unittest.TestCase):
    """A class of tests skipped for want of a server makes the whole run skipped for CTest (exit status 77, its
    SKIP_RETURN_CODE), never passed; without LUMADRIN_SKIP_MISSING_TOOLS=1 the run fails."""

    def run_tests(self, skip):
        script = "\n".join([
            "import sys, unittest",
            "sys.path.insert(0, %r)" % os.path.dirname(os.path.abspath(__file__)),
            "from php_hosting_test import main, needs",
            "class Present(unittest.TestCase):",
            "    def test_runs(self): pass",
            "@needs(None, 'a server')",
            "class Missing(unittest.TestCase):",
            "    def test_needs_the_server(self): pass",
            "main()"])
        env = dict(os.environ)
        env.pop("LUMADRIN_SKIP_MISSING_TOOLS", None)
        if skip:
            env["LUMADRIN_SKIP_MISSING_TOOLS"] = "1"
        return subprocess.run([sys.executable, "-c", script, "-v"], env=env, capture_output=True, text=True)

    def test_a_run_with_a_server_missing_is_skipped_or_fails(self):
        skipped = self.run_tests(skip=True)
        self.assertEqual(skipped.returncode, 77, skipped.stderr)
        self.assertIn("a server is not installed", skipped.stderr)
        failed = self.run_tests(skip=False)
        self.assertEqual(failed.returncode, 1, failed.stderr)
        self.assertIn("LUMADRIN_SKIP_MISSING_TOOLS=1 skips these tests", failed.stderr)


if __name__ == "__main__":
    main()
