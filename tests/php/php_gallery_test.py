"""A PHP gallery built by lumadrin-cli, served by PHP's built-in server on 127.0.0.1 and used as visitors would.

Environment: LUMADRIN_CLI (the terminal front end), LUMADRIN_SOURCE_DIR (the project, for the sample photos).
"""
import concurrent.futures
import contextlib
import email.header
import fcntl
import hashlib
import hmac
import http.client
import itertools
import os
import pathlib
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request
import zlib

CLI = os.environ["LUMADRIN_CLI"]
SOURCE_DIR = os.environ["LUMADRIN_SOURCE_DIR"]
SAMPLES = os.path.join(SOURCE_DIR, "samples")

TITLE = "Léto & \"moře\" #1 + <b>"
CAPTIONS = {
    "Dovolená u moře.jpg": "Dovolená u moře",
    "Hory 01.JPG": "Hory: 'výhled' & mlha",
    "Kostel.jpg": "Kostel",
    "Les.jpg": "Les",
    "Večer na náměstí.jpeg": "Večer na náměstí",
    "Zahrada.jpg": "Zahrada",
}
# Gallery order (case-insensitive, locale-aware): Dovolená, Hory, Kostel, Les, Večer, Zahrada.
ORDER = ["Dovolená u moře.jpg", "Hory 01.JPG", "Kostel.jpg", "Les.jpg", "Večer na náměstí.jpeg", "Zahrada.jpg"]
BAD_OUTPUT = re.compile(rb"Fatal error|Uncaught|TypeError|Parse error")
# Any line PHP logs: no request of a visitor, however forged, may make a script warn.
PHP_MESSAGE = re.compile(rb"PHP (Fatal error|Parse error|Warning|Notice|Deprecated)")


def cp(text):
    return text.encode("cp1250")


def q(text):
    """A query value as a windows-1250 page's form sends it."""
    return urllib.parse.quote(cp(text), safe="")


# Private files start with a line that ends any request for them.
PRIVATE_FIRST_LINE = b"<?php http_response_code(404); exit; ?>\n"
_sources = itertools.count()


def next_source():
    """A loopback address of its own for a visitor: the gallery limits ratings per address."""
    n = next(_sources)
    return "127.0.%d.%d" % (10 + n // 250, 1 + n % 250)


def photo_of_line(gallery, uk):
    """The name by which a rating form names photo `uk`: that of its discussion file without ".php", from its
    line of popisky.txt (UTF-8 in a gallery of the modern look); "" past the last line or without the file."""
    try:
        with open(os.path.join(gallery, "popisky.txt"), "rb") as f:
            lines = f.read().split(b"\r\n")
    except FileNotFoundError:
        return ""
    if not str(uk).isdigit() or int(uk) >= len(lines) or not lines[int(uk)]:
        return ""
    raw = lines[int(uk)].split(b"~")[0]
    try:
        name = raw.decode("utf-8")
    except UnicodeDecodeError:
        name = raw.decode("cp1250")
    return discussion_name(name)


def signed_fields(gallery, uk, cas=None, fotka=None):
    """The fields by which vlozit.php knows its own form: the photo it names (`fotka`, that of line `uk` of
    popisky.txt unless given), the time, their signature with the gallery's secret (diskuse/klic.php), and the
    field people never fill."""
    with open(os.path.join(gallery, "diskuse", "klic.php"), "rb") as f:
        key = f.read()[len(PRIVATE_FIRST_LINE):].strip()
    cas = str(int(time.time()) if cas is None else cas)
    fotka = photo_of_line(gallery, uk) if fotka is None else fotka
    podpis = hmac.new(key, ("%s|%s" % (fotka, cas)).encode(), hashlib.sha256).hexdigest()
    return {"fotka": fotka, "cas": cas, "podpis": podpis, "web": ""}


def post_form(port, path, fields, headers=None, source=None):
    """A form posted as a windows-1250 page sends it, from a loopback address of its own."""
    body = urllib.parse.urlencode(fields, encoding="cp1250")
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=30,
                                            source_address=(source or next_source(), 0))
    try:
        connection.request("POST", "/" + path, body=body,
                           headers=dict({"Content-Type": "application/x-www-form-urlencoded"}, **(headers or {})))
        response = connection.getresponse()
        return response.status, dict(response.getheaders()), response.read()
    finally:
        connection.close()


def free_port():
    """A port that was free a moment ago: another program may take it before a server binds it (start_server)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening_ports(pid):
    """The ports of 127.0.0.1 on which the process itself listens: its sockets' inodes looked up in /proc, so that
    another program listening on the same port is never taken for it."""
    fd_dir = "/proc/%d/fd" % pid
    inodes = set()
    try:
        fds = os.listdir(fd_dir)
    except OSError:  # the process has ended
        return set()
    for fd in fds:
        try:
            target = os.readlink(os.path.join(fd_dir, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    loopback = "%08X" % struct.unpack("=I", socket.inet_aton("127.0.0.1"))[0]
    ports = set()
    with open("/proc/net/tcp") as f:
        next(f)
        for line in f:
            fields = line.split()
            address, port = fields[1].split(":")
            if address == loopback and fields[3] == "0A" and fields[9] in inodes:  # 0A: listening
                ports.add(int(port, 16))
    return ports


def start_server(argv, what, log, fixed_port=False, **popen):
    """Starts `argv(port)` and answers (process, port) once the process itself listens on 127.0.0.1. Port 0 lets the
    server pick one (php -S does). A server that refuses port 0 (`fixed_port`) gets one that was free a moment
    ago; when another program took it first the server ends saying the address is in use, and is started again on
    another. The server's error output goes to the file `log`."""
    for _ in range(10):
        port = free_port() if fixed_port else 0
        with open(log, "wb") as errors:
            process = subprocess.Popen(argv(port), stdout=subprocess.DEVNULL, stderr=errors, **popen)
        deadline = time.monotonic() + 15
        while process.poll() is None and time.monotonic() < deadline:
            ports = listening_ports(process.pid)
            if (port in ports) if port else ports:
                return process, port or min(ports)
            time.sleep(0.05)
        if process.poll() is None:
            process.kill()
            process.wait()
            raise RuntimeError("%s did not start" % what)
        output = pathlib.Path(log).read_text(errors="replace")
        if not (port and "Address already in use" in output):
            raise RuntimeError("%s ended at start (exit %s): %s" % (what, process.returncode, output))
    raise RuntimeError("%s found every port it tried taken" % what)


SKIPPED_FOR_MISSING_TOOL = "skipped: LUMADRIN_SKIP_MISSING_TOOLS=1"


def main():
    """unittest.main, except that a run in which a test was skipped for a missing program ends with 77, which CTest
    reports as skipped (SKIP_RETURN_CODE), never as passed: such a run has not tried everything."""
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if any(SKIPPED_FOR_MISSING_TOOL in reason for _, reason in result.skipped) else 0)


class Server:
    """One gallery folder served by `php -S` with four workers, errors logged (and, if asked, shown in the
    responses as a host with display_errors on shows them), mail stored in files."""

    def __init__(self, root, work, display_errors=False):
        self.root = root
        self.log = os.path.join(work, "php-errors.log")
        self.mail_dir = os.path.join(work, "mail")
        os.makedirs(self.mail_dir, exist_ok=True)
        sendmail = os.path.join(work, "sendmail")
        with open(sendmail, "w") as f:
            f.write('#!/bin/sh\ncat > "%s/$(date +%%s%%N)-$$.eml"\n' % self.mail_dir)
        os.chmod(sendmail, 0o755)
        env = dict(os.environ, PHP_CLI_SERVER_WORKERS="4")
        self.process, self.port = start_server(
            lambda port: ["php", "-S", "127.0.0.1:%d" % port, "-t", root,
                          "-d", "error_reporting=32767", "-d", "display_errors=%d" % display_errors,
                          "-d", "log_errors=1", "-d", "error_log=" + self.log, "-d", "sendmail_path=" + sendmail],
            "php -S", os.path.join(work, "php-server.log"), cwd=root, env=env, start_new_session=True)

    def get(self, path, headers=None):
        request = urllib.request.Request("http://127.0.0.1:%d/%s" % (self.port, path), headers=headers or {})
        try:
            with urllib.request.urlopen(request, timeout=30) as response:
                return response.status, dict(response.headers), response.read()
        except urllib.error.HTTPError as error:
            return error.code, dict(error.headers), error.read()

    def rate(self, uk, text, headers=None, source=None, **fields):
        """A rating sent by the viewer's form: posted, signed, from a visitor's own address."""
        values = dict(uk=str(uk), diskuse="1", navrat="index.html", hodnoceni=text)
        values.update(signed_fields(self.root, uk))
        values.update(fields)
        return post_form(self.port, "vlozit.php", values, headers, source)

    def stop(self):
        # The server's workers are processes of their own: end the whole group.
        os.killpg(self.process.pid, signal.SIGTERM)
        self.process.wait(timeout=10)

    def mails(self):
        out = []
        for name in sorted(os.listdir(self.mail_dir)):
            with open(os.path.join(self.mail_dir, name), "rb") as f:
                out.append(f.read())
        return out

    def log_text(self):
        if not os.path.exists(self.log):
            return b""
        with open(self.log, "rb") as f:
            return f.read()


def stop_and_check(server, work, message=PHP_MESSAGE):
    """Ends a test class's server, removes its work folder, and fails when the server's log holds a PHP
    message."""
    server.stop()
    log = server.log_text()
    shutil.rmtree(work, ignore_errors=True)
    assert not message.search(log), log[:2000]


def build_gallery(target, *settings, password=None):
    """The sample photos with CAPTIONS, built with `settings` ("KEY=VALUE"); `password` sets the moderation
    page's."""
    photos = os.path.join(os.path.dirname(target), "photos")
    if not os.path.isdir(photos):
        shutil.copytree(os.path.join(SAMPLES, "photos"), photos)
    captions = os.path.join(os.path.dirname(target), "captions.txt")
    with open(captions, "wb") as f:
        f.write(b"".join(cp(name) + b"~" + cp(text) + b"\r\n" for name, text in CAPTIONS.items()))
    os.makedirs(target, exist_ok=True)
    no_settings = os.path.join(os.path.dirname(target), "none.ini")  # an empty file: every default
    open(no_settings, "ab").close()
    args = [CLI, "build", "--quiet", "--settings", no_settings,
            "--captions", captions]
    for s in settings:
        args += ["--set", s]
    if password is not None:
        password_file = os.path.join(os.path.dirname(target), "heslo.txt")
        with open(password_file, "w", encoding="utf-8") as f:
            f.write(password + "\n")
        args += ["--admin-password-file", password_file]
    env = dict(os.environ, LUMADRIN_HOME=os.path.dirname(target), LC_ALL="cs_CZ.UTF-8")
    subprocess.run(args + [photos, target], check=True, env=env)


def discussion_name(name):
    """The discussion file of a photo: its derived name (A-Z lower-cased, windows-1250), every byte but a-z,
    0-9 and "-" as "_" and two hex digits; over 240 bytes cut to 200 and ended by "_" and its CRC-32."""
    derived = cp(name).translate(bytes.maketrans(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ", b"abcdefghijklmnopqrstuvwxyz"))
    encoded = "".join(chr(c) if chr(c).isascii() and (chr(c).isalnum() and not chr(c).isupper() or c == 45)
                      else "_%02x" % c for c in derived)
    return encoded if len(encoded) <= 240 else encoded[:200] + "_%08x" % zlib.crc32(derived)


def discussion_file(gallery, name):
    return os.path.join(gallery, "diskuse", discussion_name(name) + ".php").encode()


def discussion_text(data):
    """A discussion file without its first line: the counter line and the ratings."""
    assert data.startswith(PRIVATE_FIRST_LINE), data[:100]
    return data[len(PRIVATE_FIRST_LINE):]


class PhpGalleryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-php-")
        cls.gallery = os.path.join(cls.work, "galerie")
        build_gallery(cls.gallery, "php=1", "dalsi=1", "exif=1", "diskuse=1", "nahledypruchozi=1",
                      "email=majitel@example.cz", "nazev=" + TITLE)
        cls.plain = os.path.join(cls.work, "plain", "galerie")
        os.makedirs(os.path.dirname(cls.plain))
        build_gallery(cls.plain, "php=1", "dalsi=0", "diskuse=1", "nazevgalerie=0")
        cls.server = Server(cls.gallery, cls.work)
        cls.plain_server = Server(cls.plain, os.path.dirname(cls.plain))
        # A copy whose files a test may remove, on a server that puts PHP's messages into the responses.
        cls.shown = os.path.join(cls.work, "shown", "galerie")
        shutil.copytree(cls.gallery, cls.shown)
        cls.shown_server = Server(cls.shown, os.path.dirname(cls.shown), display_errors=True)
        cls.responses = []

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.plain_server.stop()
        cls.shown_server.stop()
        for body in cls.responses:
            assert not BAD_OUTPUT.search(body), body[:2000]
        for server in (cls.server, cls.plain_server, cls.shown_server):
            assert not PHP_MESSAGE.search(server.log_text()), server.log_text()[:2000]
        shutil.rmtree(cls.work, ignore_errors=True)

    def fetch(self, path, server=None, headers=None, status=200):
        got, response_headers, body = (server or self.server).get(path, headers)
        self.assertEqual(got, status, path)
        self.assertNotRegex(body, BAD_OUTPUT)
        type(self).responses.append(body)
        return response_headers, body

    def gallery_link(self, index, page="index.html", server=None):
        """The link of image `index` exactly as the built gallery page holds it."""
        gallery = (server or self.server).root
        with open(os.path.join(gallery, page), "rb") as f:
            html = f.read()
        links = re.findall(rb'<a href="\./(zobrazg\.php\?uk=(\d+)&[^"]*)">', html)
        for link, uk in links:
            if int(uk) == index:
                # As a browser sends it: bytes outside URL syntax percent-encoded, in the page's encoding.
                return urllib.parse.quote(link, safe="/?&=%;:+#,!~*()@$")
        self.fail("no link for image %d" % index)

    def counter(self, name, gallery=None):
        with open(discussion_file(gallery or self.gallery, name), "rb") as f:
            return discussion_text(f.read())

    def rate(self, uk, text, server=None, status=200, **kwargs):
        got, _, body = (server or self.server).rate(uk, text, **kwargs)
        self.assertEqual(got, status)
        self.assertNotRegex(body, BAD_OUTPUT)
        type(self).responses.append(body)
        return body

    # -- the viewer ----------------------------------------------------------------------------------------

    def test_viewer_of_first_middle_and_last_image(self):
        cases = [(0, False, True), (2, True, True), (5, True, False)]
        for index, has_previous, has_next in cases:
            headers, body = self.fetch(self.gallery_link(index))
            self.assertEqual(headers["Content-Type"], "text/html; charset=windows-1250")
            text = body.decode("cp1250")
            self.assertIn("<h2>Léto &amp; &quot;moře&quot; #1 + &lt;b&gt;</h2>", text)
            caption = CAPTIONS[ORDER[index]].replace("&", "&amp;").replace("'", "&#039;")
            self.assertIn("<h3>%s</h3>" % caption, text)
            self.assertEqual("předchozí</a>" in text, has_previous, index)
            self.assertEqual("další</a>" in text, has_next, index)
            self.assertIn("<a href='index.html'>zpět na přehled</a>", text)
            large = urllib.parse.quote(ORDER[index].lower().encode("utf-8"), safe="")
            self.assertIn("<img src='./original/%s' alt='%s'>" % (large, caption), text)
            thumbnails = re.findall(r"<img class='nahled' src='\./nahled/([^']*)' alt='[^']+'>", text)
            expected = [ORDER[i] for i in (index - 1, index + 1) if 0 <= i < len(ORDER)]
            self.assertEqual([urllib.parse.unquote(t) for t in thumbnails], [n.lower() for n in expected])
            # Every picture the page names is really there.
            for src in re.findall(r"src='\./([^']*)'", text):
                self.assertTrue(os.path.exists(os.path.join(self.gallery, urllib.parse.unquote(src))), src)
            exif = re.search(r"<span>([^<]*)</span>", text).group(1)
            if index == 0:  # a camera photo; the Kostel and Zahrada photos have no EXIF block
                self.assertRegex(exif, r"^Přístroj: Lumadrin Demo 1 Rozlišení:  1600 x 1067 Velikost:  \d+k "
                                       r"Čas:  1/250 sec Clona:  F8,0 ISO:  100 Blesk:  No $")
            if index == 2:
                self.assertEqual(exif, "")

    def test_neighbour_links_lead_to_the_neighbour_with_its_own_texts(self):
        _, body = self.fetch(self.gallery_link(0))
        text = body.decode("cp1250")
        next_link = re.search(r"<a href='/zobrazg\.php\?([^']*)'>další</a>", text).group(1)
        values = urllib.parse.parse_qs(next_link, encoding="cp1250")
        self.assertEqual(values["uk"], ["1"])
        self.assertFalse({"popis", "nadpis", "exif"} & set(values))
        _, body = self.fetch("zobrazg.php?" + next_link)
        self.assertIn("<h3>Hory: &#039;výhled&#039; &amp; mlha</h3>", body.decode("cp1250"))

    def test_the_viewer_shows_the_gallerys_texts_whatever_a_link_says(self):
        # A link of an earlier version (or anyone's) with texts of its own opens the photo with the gallery's.
        link = self.gallery_link(1) + "&popis=%s&nadpis=%s&exif=%s" % (q("Cizí popis"), q("Cizí nadpis"),
                                                                       q("Cizí;EXIF"))
        text = self.fetch(link)[1].decode("cp1250")
        self.assertIn("<h2>Léto &amp; &quot;moře&quot; #1 + &lt;b&gt;</h2>", text)
        self.assertIn("<h3>Hory: &#039;výhled&#039; &amp; mlha</h3>", text)
        self.assertIn("<img src='./original/hory%2001.jpg' alt='Hory: &#039;výhled&#039; &amp; mlha'>", text)
        self.assertNotIn("Cizí", text)

    def test_gallery_without_next_links_keeps_only_the_back_link(self):
        _, body = self.fetch(self.gallery_link(2, server=self.plain_server), server=self.plain_server)
        text = body.decode("cp1250")
        self.assertNotIn("předchozí", text)
        self.assertNotIn("další</a>", text)
        self.assertIn("<a href='index.html'>zpět na přehled</a>", text)
        self.assertIn("<h2></h2>", text)  # the title is switched off in that gallery

    def test_without_diskuse_nothing_is_counted(self):
        before = self.counter(ORDER[3])
        link = self.gallery_link(3).replace("&diskuse=1", "")
        _, body = self.fetch(link)
        self.assertNotIn(b"<form", body)
        self.assertTrue(body.rstrip().endswith(b"</html>"))
        self.assertEqual(self.counter(ORDER[3]), before)

    # -- counter, ratings, mail ------------------------------------------------------------------------------

    def test_a_view_counts_once_and_a_rating_is_one_line(self):
        name = ORDER[0]  # a Czech file name: the build's discussion file is the one the scripts use
        start = int(self.counter(name).split(b"\r\n")[0])
        _, body = self.fetch(self.gallery_link(0))
        self.assertIn(cp("zobrazeno%dx" % (start + 1)), body)
        agent = "Lumadrin-test/1.0"
        body = self.rate(0, "  Krásné\r\n místo \rmoc\n hezké ", nadpis=TITLE, popis="Dovolená",
                         headers={"User-Agent": agent}, source="127.0.9.1")
        self.assertIn(cp("Vaše hodnocení bylo odesláno"), body)
        lines = self.counter(name).split(b"\n")
        self.assertEqual(lines[0], cp("%d\r" % (start + 1)))  # a rating adds no view
        entry = lines[-2].split(b"~")
        # The line breaks as typed, kept as character references: one line, four fields.
        self.assertEqual(entry[0], cp("Krásné&#10; místo &#10;moc&#10; hezké"))
        self.assertRegex(entry[1].decode(), r"^\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d{1,2}$")
        self.assertEqual(entry[2:], [b"127.0.9.1", agent.encode()])
        self.assertEqual(lines[-1], b"")
        # The viewer shows its date and its lines, never the address or the browser.
        _, body = self.fetch(self.gallery_link(0))
        self.assertIn(cp("<div class='hr2'>Krásné<br>\n místo <br>\nmoc<br>\n hezké</div>"), body)
        self.assertIn(b"<div class='hr1'>" + entry[1] + b"</div>", body)
        self.assertNotIn(b"127.0.9.1", body)
        self.assertNotIn(agent.encode(), body)

    def test_a_request_that_does_not_count_shows_the_stored_count(self):
        for _ in range(2):
            self.fetch(self.gallery_link(3))
        count = int(self.counter(ORDER[3]).split(b"\r\n")[0])
        self.assertGreater(count, 1)
        # The return from the rating page, and a POST, count nothing and show the count as it stands.
        _, body = self.fetch(self.gallery_link(3) + "&zpet=1")
        self.assertIn(cp("zobrazeno%dx" % count), body)
        status, _, body = post_form(self.server.port, self.gallery_link(3), {})
        self.assertEqual(status, 200)
        self.assertIn(cp("zobrazeno%dx" % count), body)
        self.assertEqual(int(self.counter(ORDER[3]).split(b"\r\n")[0]), count)

    def test_a_rating_line_has_two_digit_minutes(self):
        # The line vlozit.php stores its date and time with, run on a fixed date: 21:05, never 21:5.
        with open(os.path.join(self.gallery, "vlozit.php"), "rb") as f:
            line = re.search(rb"(?m)^\$s=\$datum\[.*$", f.read()).group(0).strip()
        code = (b'$datum=array("mday"=>1,"mon"=>2,"year"=>2026,"hours"=>21,"minutes"=>5);'
                b'$REMOTE_ADDR="1.2.3.4";$HTTP_USER_AGENT="ua";' + line + b'echo $s;')
        run = subprocess.run(["php", "-r", code], capture_output=True, check=True)
        self.assertEqual(run.stdout, b"1.2.2026 21:05~1.2.3.4~ua")

    def test_empty_rating_stores_nothing_and_links_back(self):
        before = self.counter(ORDER[4])
        body = self.rate(4, "", navrat="strana1.html", nadpis=TITLE, status=400)
        text = body.decode("cp1250")
        self.assertIn("<h3>Hodnocení je prázdné.</h3>", text)
        link = re.search(r"<a href='(zobrazg\.php\?[^']*)'><img class='nahled' src='([^']*)'", text)
        self.assertIn("uk=4&navrat=strana1.html", link.group(1))
        self.assertEqual(urllib.parse.unquote(link.group(2)), "./nahled/" + ORDER[4].lower())
        self.assertEqual(self.counter(ORDER[4]), before)

    def test_mail_goes_out_only_with_a_real_address(self):
        self.rate(2, "Pěkné", nadpis="Titulek\r\nBcc: x@evil.test", popis="Cizí popis")
        mails = [m for m in self.server.mails() if cp("Pěkné") in m]
        self.assertEqual(len(mails), 1)
        mail = mails[0]
        headers, _, body = mail.partition(b"\r\n\r\n")
        self.assertIn(b"To: majitel@example.cz", headers)
        subject = re.search(rb"\r\nSubject: ([^\r\n]*(?:\r\n [^\r\n]*)*)\r\n", headers).group(1).decode("ascii")
        decoded = email.header.make_header(email.header.decode_header(subject))
        # The gallery's own title, caption and file name, whatever the post says.
        self.assertEqual(str(decoded), TITLE)
        self.assertNotIn(b"\nBcc:", headers)
        self.assertIn(b"from: mail@example.cz", headers)
        self.assertTrue(body.startswith(cp("Pěkné\n%s\nKostel\nKostel.jpg\n" % TITLE)), mail)
        self.rate(2, "tichá", server=self.plain_server)
        self.assertEqual(self.plain_server.mails(), [])
        with open(os.path.join(self.plain, "vlozit.php"), "rb") as f:
            self.assertNotIn(b"mail(", f.read())

    # -- hostile requests ------------------------------------------------------------------------------------

    def test_markup_in_every_parameter_comes_back_escaped(self):
        evil = q("<script>alert('x')</script>\"")
        params = "&".join("%s=%s" % (p, evil) for p in ("popis", "nadpis", "exif", "dalsi", "diskuse", "popisek"))
        fields = {p: "<script>alert('x')</script>\"" for p in ("popis", "nadpis", "exif", "dalsi", "diskuse",
                                                                "popisek")}
        for send in (lambda: self.fetch("zobrazg.php?uk=1&" + params)[1],
                     lambda: self.fetch("vlozit.php?uk=1&hodnoceni=" + evil + "&" + params, status=405)[1],
                     lambda: self.rate(1, "<script>alert('x')</script>\"", **fields)):
            body = send()
            self.assertNotIn(b"<script>alert", body)
            self.assertNotIn(b"alert('x')", body)
            self.assertIn(b"&lt;script&gt;alert(&#039;x&#039;)&lt;/script&gt;&quot;", body)

    def test_forged_values_fall_back(self):
        cases = [
            ("uk=../x", "<img src='./original/%s' alt=" % urllib.parse.quote(ORDER[0].lower().encode(), safe="")),
            ("uk=1%0A", "<img src='./original/%s' alt=" % urllib.parse.quote(ORDER[0].lower().encode(), safe="")),
            ("uk=2&nahled=/etc&original=/etc", "<img src='./original/kostel.jpg' alt="),
            ("uk=2&navrat=http://evil.test/", "<a href='index.html'>"),
            ("uk=2&navrat=index.html%0A", "<a href='index.html'>"),
            ("uk=2&navrat=strana12.html", "<a href='strana12.html'>"),
        ]
        # The rating script takes the same fallbacks: a forged index is image 0.
        for query in ("uk=../x&hodnoceni=", "uk=1%0A&hodnoceni="):
            _, body = self.fetch("vlozit.php?" + query, status=405)
            self.assertIn("uk=0&navrat=index.html", body.decode("cp1250"), query)
        self.fetch("vlozit.php?uk=99999999999999999999&hodnoceni=", status=405)  # too many digits: no fatal error
        for query, expected in cases:
            _, body = self.fetch("zobrazg.php?dalsi=1&" + query)
            self.assertIn(expected, body.decode("cp1250"), query)
            self.assertNotIn(b"/etc", body)
            self.assertNotIn(b"evil.test", body)

    def test_array_parameters_change_nothing(self):
        for query in ("zobrazg.php?uk[]=1&exif[]=x&diskuse=1&popis[]=a", "zobrazg.php?uk=1&navrat[]=x&nahled[a]=b",
                      "vlozit.php?uk=1&hodnoceni[]=x&nadpis[]=y&diskuse=1",
                      "vlozit.php?uk[]=1&hodnoceni=x&diskuse=1", "vlozit.php?uk[]=1&hodnoceni="):
            _, body = self.fetch(query, status=405 if query.startswith("vlozit") else 200)
            self.assertIn(b"</html>", body)
        status, _, body = post_form(self.server.port, "vlozit.php",
                                    {"uk[]": "1", "hodnoceni[]": "x", "podpis[]": "y", "cas[]": "1", "web[]": ""})
        self.assertEqual(status, 403)
        self.assertIn(b"</html>", body)

    def test_no_request_shows_a_php_message_or_a_server_path(self):
        """Hosts often run with display_errors on: whatever a visitor asks for, every script answers with a
        page of its own and nothing of PHP's, and a photo that is not there reads as a page without a photo."""
        server = self.shown_server
        folders = {self.work.encode(), os.path.realpath(self.work).encode()}
        views = "zobrazg.php?dalsi=1&diskuse=1&"

        def page(path):
            status, _, body = server.get(path)
            self.assertEqual(status, 405 if path.startswith("vlozit.php") else 200, path)
            for word in (b"Warning", b"Deprecated", b"Notice", b"Fatal"):
                self.assertNotIn(word, body, path)
            for folder in folders:
                self.assertNotIn(folder, body, path)
            self.assertIn(b"</table>" if path.startswith("zobraz.php") else b"</html>", body, path)
            return body.decode("cp1250")

        def shown_photo(text):
            found = re.findall(r"<img src='\./original/([^']*)' alt=", text)
            return urllib.parse.unquote(found[0]) if found else None

        def discussion_files():
            folder = pathlib.Path(self.shown, "diskuse")
            return {path.name: path.read_bytes() for path in folder.iterdir()}

        # Digits past the last of the six photos, however many: no photo, no next link, nothing counted.
        past_the_end = ["6", "7", "9223372036854775807", "9223372036854775808", "18446744073709551616", "9" * 40]
        for uk in past_the_end:
            before = discussion_files()
            text = page(views + "uk=" + uk)
            self.assertIsNone(shown_photo(text), uk)
            self.assertNotIn("další</a>", text, uk)
            self.assertIn("<a href='index.html'>zpět na přehled</a>", text, uk)
            self.assertIn("zobrazeno1x", text, uk)
            self.assertIn('<input type="hidden" name="uk" value="%s">' % uk, text, uk)
            self.assertNotIn("<div class='hr1'>", text, uk)
            text = page("zobraz.php?dalsi=1&uk=" + uk)
            self.assertIsNone(shown_photo(text), uk)
            text = server.rate(uk, "nikam")[2].decode("cp1250")
            self.assertIn("nebylo uloženo", text, uk)
            text = server.rate(uk, "")[2].decode("cp1250")
            self.assertIn("src='./nahled/'", text, uk)
            self.assertEqual(discussion_files(), before, uk)

        # Anything but digits falls back to the first photo, as does no index; leading zeros are ignored.
        photo_of_query = [("uk=-1", 0), ("uk=2%5E63", 0), ("uk=9.2233720368547758E%2B18", 0), ("uk=abc", 0),
                          ("uk%5B%5D=1", 0), ("uk=", 0), ("", 0), ("uk=000", 0), ("uk=01", 1), ("uk=0005", 5)]
        for query, index in photo_of_query:
            self.assertEqual(shown_photo(page(views + query)), ORDER[index].lower(), query)
        bare_requests = [("zobrazg.php", "<a href='index.html'>"), ("zobraz.php", "<a href='index.html'>"),
                         ("vlozit.php", "Hodnocení se posílá formulářem pod fotografií."),
                         ("vlozit.php?hodnoceni=x", "Hodnocení se posílá formulářem pod fotografií."),
                         ("vlozit.php?uk=01&hodnoceni=", "zobrazg.php?uk=1&navrat=index.html")]
        for path, expected in bare_requests:
            self.assertIn(expected, page(path), path)

        # A discussion file removed (or a photo uploaded without one): the first view makes it again and counts,
        # and a rating is stored in it.
        lost = discussion_file(self.shown, ORDER[2])
        os.remove(lost)
        text = page(views + "uk=2")
        self.assertEqual(shown_photo(text), ORDER[2].lower())
        self.assertIn("zobrazeno1x", text)
        with open(lost, "rb") as f:
            self.assertEqual(f.read(), PRIVATE_FIRST_LINE + b"1\r\n")
        os.remove(lost)
        self.assertIn("Vaše hodnocení bylo odesláno", server.rate(2, "nové")[2].decode("cp1250"))
        with open(lost, "rb") as f:
            self.assertTrue(f.read().startswith(PRIVATE_FIRST_LINE + cp("0\r\nnové")))

        # Without popisky.txt no line names a photo: the viewer shows none, links none and counts nothing.
        os.remove(os.path.join(self.shown, "popisky.txt"))
        before = discussion_files()
        for index in (0, 3, 5):
            text = page(views + "uk=%d" % index)
            self.assertIsNone(shown_photo(text), index)
            self.assertIn("zobrazeno1x", text, index)
            self.assertEqual(re.findall(r"<a href='/zobrazg\.php\?([^']*)'>", text), [], index)
            server.rate(index, "bez popisku")
        for uk in ("6", "9223372036854775808"):
            self.assertIsNone(shown_photo(page(views + "uk=" + uk)), uk)
        self.assertEqual(discussion_files(), before)

    def test_a_rating_cannot_forge_an_entry_or_a_field(self):
        """A line feed and "~" are stored as character references: the line keeps four fields, and the viewer
        shows the rating as typed, not as a date and address of its own."""
        name = ORDER[5]
        before = self.counter(name).count(b"\n")
        self.rate(5, "ahoj\n1.1.2000 1:00~6.6.6.6~forged")
        after = self.counter(name).split(b"\n")
        self.assertEqual(len(after) - 1, before + 1)
        self.assertEqual(len(after[-2].split(b"~")), 4)
        self.assertTrue(after[-2].startswith(b"ahoj&#10;1.1.2000 1:00&#126;6.6.6.6&#126;forged~"))
        _, body = self.fetch(self.gallery_link(5))
        self.assertIn(b"<div class='hr2'>ahoj<br>\n1.1.2000 1:00&#126;6.6.6.6&#126;forged</div>", body)
        self.assertNotIn(b"<div class='hr1'>1.1.2000 1:00", body)
        # Blanks only are no rating: refused, nothing stored, nothing mailed.
        mails = len(self.server.mails())
        body = self.rate(5, " \r\n\t ", status=400)
        self.assertIn(cp("<h3>Hodnocení je prázdné.</h3>"), body)
        self.assertEqual(self.counter(name).count(b"\n"), before + 1)
        self.assertEqual(len(self.server.mails()), mails)

    # -- parallel visitors -----------------------------------------------------------------------------------

    def test_parallel_views_and_ratings_lose_nothing(self):
        name = ORDER[2]
        start = int(self.counter(name).split(b"\r\n")[0])
        ratings_before = self.counter(name).count(b"\n") - 1
        view = self.gallery_link(2)
        requests = []
        for i in range(200):
            if i % 4 == 0:
                requests.append(lambda i=i: self.server.rate(2, "hodnocení číslo %03d konec" % i)[0])
            else:
                requests.append(lambda: self.server.get(view)[0])
        with concurrent.futures.ThreadPoolExecutor(max_workers=16) as pool:
            statuses = list(pool.map(lambda send: send(), requests))
        self.assertEqual(statuses, [200] * 200)
        data = self.counter(name)
        lines = data.split(b"\n")
        self.assertEqual(lines[0], b"%d\r" % (start + 150))  # the 150 views; a rating adds none
        ratings = [line for line in lines[1:] if line]
        self.assertEqual(len(ratings), ratings_before + 50)
        numbers = sorted(int(m.group(1)) for m in
                         (re.match(cp(r"hodnocení číslo (\d{3}) konec~[\d.]+ [\d:]+~127\.0\.\d+\.\d+~"), r)
                          for r in ratings) if m)
        self.assertEqual(numbers, list(range(0, 200, 4)))

    def test_counter_gaining_a_digit_keeps_the_ratings(self):
        name = ORDER[3]
        path = discussion_file(self.gallery, name)
        with open(path, "wb") as f:
            f.write(PRIVATE_FIRST_LINE + b"9\r\nfirst~1.1.2020 1:1~1.2.3.4~ua\nsecond~1.1.2020 1:2~1.2.3.4~ua\n")
        self.fetch(self.gallery_link(3))
        with open(path, "rb") as f:
            self.assertEqual(f.read(), PRIVATE_FIRST_LINE +
                             b"10\r\nfirst~1.1.2020 1:1~1.2.3.4~ua\nsecond~1.1.2020 1:2~1.2.3.4~ua\n")

    def test_czech_text_survives_the_round_trip(self):
        self.rate(1, "Žluťoučký kůň úpěl ďábelské ódy")
        headers, body = self.fetch("zobrazg.php?uk=1&diskuse=1&dalsi=1")
        self.assertEqual(headers["Content-Type"], "text/html; charset=windows-1250")
        text = body.decode("cp1250")
        self.assertIn("<h2>Léto &amp; &quot;moře&quot; #1 + &lt;b&gt;</h2>", text)
        self.assertIn("<div class='hr2'>Žluťoučký kůň úpěl ďábelské ódy</div>", text)


@contextlib.contextmanager
def locked(path):
    """Holds the file's lock (flock, exclusive) as another visitor's request would; yields the file's inode."""
    with open(path, "rb") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        try:
            yield os.fstat(f.fileno()).st_ino
        finally:
            fcntl.flock(f, fcntl.LOCK_UN)


def waiting_on_lock(inode):
    """Whether a process is queued for the lock of the file with this inode ("->" lines of /proc/locks)."""
    with open("/proc/locks") as f:
        fields = [line.split() for line in f]
    return any(len(words) > 6 and words[1] == "->" and words[6].rsplit(":", 1)[1] == str(inode) for words in fields)


def waits_for_the_lock(test, path, send):
    """Calls send() (a visitor's request) while holding the lock of the discussion file at `path`, and shows
    that the request neither completes nor changes the file until the lock is released. Decided by what the
    kernel reports (the request queued on the file's lock), not by how fast a request happens to be. Returns
    the file before, what send() returned, and the file after."""
    def content():
        with open(path, "rb") as f:
            return discussion_text(f.read())

    before = content()
    with concurrent.futures.ThreadPoolExecutor(max_workers=1) as pool:
        with locked(path) as inode:
            pending = pool.submit(send)
            deadline = time.monotonic() + 20
            while not waiting_on_lock(inode) and not pending.done() and time.monotonic() < deadline:
                time.sleep(0.01)
            # A request the kernel shows queued on the lock can neither complete nor write before the lock is
            # released: the checks need no pause; one that did not queue has ended or been given up on by now.
            test.assertFalse(pending.done(), "the request completed while the discussion file was locked: its "
                             "change is not made under the file's lock")
            test.assertTrue(waiting_on_lock(inode), "no process waits for the discussion file's lock")
            test.assertEqual(content(), before)
        result = pending.result(timeout=30)
    return before, result, content()


def assert_counted_once(test, before, after, rating=None):
    """`after` is `before` with the view counter one up or, for a rating, exactly one entry of it added (a
    rating adds no view)."""
    if rating is None:
        count, rest = before.split(b"\r\n", 1)
        test.assertEqual(after, b"%d\r\n" % (int(count) + 1) + rest)
        return
    test.assertTrue(after.startswith(before), after)
    test.assertRegex(after[len(before):],
                     b"^" + re.escape(cp(rating)) + rb"~[\d.]+ [\d:]+~127\.0\.\d+\.\d+~[^\n]*\n$")


class DiscussionLockTest(unittest.TestCase):
    """A view and a rating each change a photo's discussion file only under its lock: while another process
    holds the file locked, the request waits and the file stays as it is; once the lock is released the request
    completes and counts once."""

    PHOTO = 1  # Hory 01.JPG

    @classmethod
    def make_gallery(cls, target):
        build_gallery(target, "php=1", "dalsi=1", "diskuse=1")

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-php-lock-")
        cls.gallery = os.path.join(cls.work, "galerie")
        cls.make_gallery(cls.gallery)
        cls.server = Server(cls.gallery, cls.work)
        cls.path = discussion_file(cls.gallery, ORDER[cls.PHOTO])

    @classmethod
    def tearDownClass(cls):
        stop_and_check(cls.server, cls.work)

    def request(self, path):
        status, _, body = self.server.get(path)
        self.assertEqual(status, 200)
        self.assertNotRegex(body, BAD_OUTPUT)
        return body

    def test_a_view_waits_for_the_lock_and_counts_once(self):
        link = "zobrazg.php?uk=%d&dalsi=1&diskuse=1" % self.PHOTO
        before, body, after = waits_for_the_lock(self, self.path, lambda: self.request(link))
        self.assertIn(cp("zobrazeno%dx" % (int(before.split(b"\r\n")[0]) + 1)), body)
        assert_counted_once(self, before, after)

    def test_a_rating_waits_for_the_lock_and_is_stored_once(self):
        rating = "hodnocení pod zámkem"
        before, (status, _, body), after = waits_for_the_lock(self, self.path,
                                                              lambda: self.server.rate(self.PHOTO, rating))
        self.assertEqual(status, 200)
        self.assertIn(cp("Vaše hodnocení bylo odesláno"), body)
        assert_counted_once(self, before, after, rating)

if __name__ == "__main__":
    main()
