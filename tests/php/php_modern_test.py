"""A PHP gallery of the modern look: the same scripts in UTF-8, udaje.php answering the modern viewer in JSON and
vlozit.php answering its posts in JSON, on PHP's built-in server and on Apache with mod_php set to
AddDefaultCharset UTF-8; and a gallery switched between the looks keeping every view and rating.

Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR (see php_gallery_test.py).
"""
import email
import email.header
import email.policy
import hashlib
import hmac
import http.client
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # the imports below leave nothing in the source tree
from php_gallery_test import (CAPTIONS, ORDER, PRIVATE_FIRST_LINE, Server, build_gallery, cp, discussion_file,
                              discussion_text, main, next_source, photo_of_line, post_form, signed_fields,
                              stop_and_check)
from php_hosting_test import AS_ROOT, SERVER_USER, ApacheServer, APACHE, apache_php_module, needs

TITLE = "Léto \"u moře\" & <hory> — ráno"
OWNER = "majitel@example.cz"
PASSWORD = "Heslo správce 1"
MODERN = ("php=1", "dalsi=1", "exif=1", "diskuse=1", "vzhled=moderni", "email=" + OWNER, "nazev=" + TITLE)
PHP_MESSAGE = re.compile(rb"PHP (Fatal error|Parse error|Warning|Notice|Deprecated)|Call to undefined")
STORED = "Vaše hodnocení bylo odesláno"
FOREIGN = "Hodnocení nepřišlo z formuláře této galerie, proto nebylo uloženo."


def password_hash():
    """The moderation password's hash as the program keeps it: of the password in Windows-1250."""
    return subprocess.run(["php", "-r", "echo password_hash(hex2bin('%s'), PASSWORD_BCRYPT);" % cp(PASSWORD).hex()],
                          check=True, capture_output=True).stdout.decode()


def call(server, method, path, fields=None, headers=None, source=None, encoding="utf-8"):
    """A request as the modern viewer sends it (a form posted by fetch, in UTF-8), from a visitor's own loopback
    address; (status, headers with lower-case names, body)."""
    body = urllib.parse.urlencode(fields, encoding=encoding) if fields is not None else None
    all_headers = dict(headers or {})
    if body is not None:
        all_headers.setdefault("Content-Type", "application/x-www-form-urlencoded")
    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30,
                                            source_address=(source or next_source(), 0))
    try:
        connection.request(method, "/" + path, body=body, headers=all_headers)
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
    finally:
        connection.close()


def rating_fields(gallery, uk, text, **values):
    """The fields the modern viewer posts: its rating form's time and signature (from udaje.php), the field
    people never fill, and udaje=1 for a JSON answer."""
    fields = dict(uk=str(uk), hodnoceni=text, udaje="1")
    fields.update(signed_fields(gallery, uk))
    fields.update(values)
    return fields


def counter_and_ratings(gallery, name):
    text = discussion_text(pathlib.Path(discussion_file(gallery, name).decode()).read_bytes())
    lines = text.split(b"\n")
    return int(lines[0].rstrip(b"\r")), [line for line in lines[1:] if line]


class ModernGalleryTests:
    """What a modern PHP gallery answers; run on each server by the classes below (`server`, `prefix`)."""

    prefix = ""

    def url(self, path):
        return self.prefix + path

    def data(self, uk, query="", method="GET", status=200):
        got, headers, body = call(self.server, method, self.url("udaje.php?uk=%s%s" % (uk, query)))
        self.assertEqual(got, status, body[:300])
        self.assertEqual(headers["content-type"], "application/json; charset=utf-8")
        self.assertEqual(headers["cache-control"], "no-store")
        self.assertEqual(headers["x-content-type-options"], "nosniff")
        self.assertNotRegex(body, PHP_MESSAGE)
        return headers, body, json.loads(body) if body else None

    def post(self, fields, headers=None, source=None, path="vlozit.php"):
        status, response_headers, body = call(self.server, "POST", self.url(path), fields, headers, source)
        self.assertNotRegex(body, PHP_MESSAGE)
        return status, response_headers, body

    def test_a_view_counts_once_per_get_and_the_answer_signs_a_form(self):
        views, ratings = counter_and_ratings(self.gallery, ORDER[1])
        _, _, answer = self.data(1)
        self.assertEqual(answer["uk"], 1)
        self.assertEqual((answer["zobrazeno"], answer["zapsano"]), (views + 1, True))
        self.assertEqual(len(answer["hodnoceni"]), len(ratings))
        photo = photo_of_line(self.gallery, 1)
        self.assertEqual(answer["pole"], {"fotka": photo})  # the form names its photo
        key = pathlib.Path(self.gallery, "diskuse", "klic.php").read_bytes()[len(PRIVATE_FIRST_LINE):].strip()
        self.assertEqual(answer["podpis"],
                         hmac.new(key, b"%s|%d" % (photo.encode(), answer["cas"]), hashlib.sha256).hexdigest())
        self.assertLessEqual(abs(answer["cas"] - time.time()), 60)
        # The return after a rating shows the stored count and counts nothing; neither does any other method.
        self.assertEqual(self.data(1, "&zpet=1")[2]["zobrazeno"], views + 1)
        for method in ("HEAD", "POST"):
            headers, _, _ = self.data(1, method=method, status=405)
            self.assertEqual(headers["allow"], "GET")
        self.assertEqual(counter_and_ratings(self.gallery, ORDER[1])[0], views + 1)

    def test_a_rating_is_stored_in_utf8_and_answered_as_typed(self):
        typed = "  Pěkné <b>\"výhled\"</b> & 'ráno' ~ 1.1.2000 1:00\r\ndruhý řádek  "
        status, _, body = self.post(rating_fields(self.gallery, 0, typed), {"User-Agent": "Lumadrin-test/1.0"},
                                    source="127.0.7.7")
        self.assertEqual((status, json.loads(body)), (200, {"ok": True, "zprava": "Vaše hodnocení bylo odesláno"}))
        _, ratings = counter_and_ratings(self.gallery, ORDER[0])
        fields = ratings[-1].split(b"~")
        self.assertEqual(fields[0], "Pěkné &lt;b&gt;&quot;výhled&quot;&lt;/b&gt; &amp; &#039;ráno&#039; &#126; "
                                    "1.1.2000 1:00&#10;druhý řádek".encode())
        self.assertEqual(fields[2:], [b"127.0.7.7", b"Lumadrin-test/1.0"])
        _, body, answer = self.data(0, "&zpet=1")
        self.assertEqual(answer["hodnoceni"][-1], {"datum": fields[1].decode(),
                                                   "text": typed.strip().replace("\r\n", "\n")})
        # Nothing in the answer is markup, an address or a browser.
        for text in (b"<", b">", b"&", b"'", b"127.0.7.7", b"Lumadrin-test"):
            self.assertNotIn(text, body)
        # The viewer page of old links shows it too, in UTF-8.
        _, headers, page = call(self.server, "GET", self.url("zobrazg.php?uk=0&diskuse=1&zpet=1"))
        self.assertEqual(headers["content-type"], "text/html; charset=utf-8")
        self.assertIn("<div class='hr2'>Pěkné &lt;b&gt;&quot;výhled&quot;&lt;/b&gt; &amp; &#039;ráno&#039; &#126; "
                      "1.1.2000 1:00<br>\ndruhý řádek</div>", page.decode("utf-8"))

    def test_refusals_are_answered_in_json(self):
        name = ORDER[2]
        before = counter_and_ratings(self.gallery, name)
        old = int(time.time()) - 13 * 3600
        cases = [
            ("a link", "GET", "vlozit.php?uk=2&udaje=1&hodnoceni=x", None, None, 405,
             "Hodnocení se posílá formulářem pod fotografií."),
            ("another site", "POST", "vlozit.php", rating_fields(self.gallery, 2, "cizí"),
             {"Origin": "http://evil.test"}, 403, FOREIGN),
            ("a forged signature", "POST", "vlozit.php", rating_fields(self.gallery, 2, "x", podpis="0" * 64), None,
             403, FOREIGN),
            ("another photo's signature", "POST", "vlozit.php",
             dict(rating_fields(self.gallery, 3, "x"), fotka=photo_of_line(self.gallery, 2)), None, 403, FOREIGN),
            ("an expired form", "POST", "vlozit.php",
             rating_fields(self.gallery, 2, "x", **signed_fields(self.gallery, 2, old)), None, 403, FOREIGN),
            ("the field people never fill", "POST", "vlozit.php", rating_fields(self.gallery, 2, "x", web="a"), None,
             403, FOREIGN),
            ("blanks only", "POST", "vlozit.php", rating_fields(self.gallery, 2, " \r\n\t "), None, 400,
             "Hodnocení je prázdné."),
            ("a photo no longer in the gallery", "POST", "vlozit.php",
             rating_fields(self.gallery, 5, "nikam", **signed_fields(self.gallery, 5, fotka="zmizela_2ejpg")), None,
             404, "Fotografie, ke které hodnocení patří, už v galerii není, proto nebylo uloženo."),
            ("past the last photo", "POST", "vlozit.php", rating_fields(self.gallery, 6, "nikam"), None, 403,
             FOREIGN),
        ]
        for what, method, path, fields, headers, status, message in cases:
            got, response_headers, body = call(self.server, method, self.url(path), fields, headers)
            self.assertEqual(got, status, (what, body[:300]))
            self.assertEqual(response_headers["content-type"], "application/json; charset=utf-8", what)
            self.assertEqual(json.loads(body), {"ok": False, "zprava": message}, what)
        self.assertEqual(counter_and_ratings(self.gallery, name), before)
        # An address may rate a few times a minute; then it is told to wait.
        source = next_source()
        answers = [self.post(rating_fields(self.gallery, 2, "číslo %d" % i), source=source) for i in range(6)]
        self.assertEqual([status for status, _, _ in answers], [200] * 5 + [429])
        self.assertEqual(json.loads(answers[-1][2]),
                         {"ok": False, "zprava": "Příliš mnoho hodnocení, zkuste to později."})
        self.assertEqual(len(counter_and_ratings(self.gallery, name)[1]), len(before[1]) + 5)

    def test_past_the_last_photo_is_404_and_makes_no_file(self):
        folder = pathlib.Path(self.gallery, "diskuse")
        before = {path.name: path.read_bytes() for path in folder.iterdir()}
        for uk, shown in (("6", 6), ("9" * 40, "9" * 40)):
            _, _, answer = self.data(uk, status=404)
            self.assertEqual(answer, {"uk": shown, "chyba": "Taková fotografie v galerii není."})
        self.assertEqual({path.name: path.read_bytes() for path in folder.iterdir()}, before)

    def test_czech_names_and_captions_on_the_viewer_page(self):
        # Old links of the Windows-1250 gallery and links of its own UTF-8 pages show the same.
        for encoding in ("cp1250", "utf-8"):
            query = urllib.parse.urlencode({"uk": "4", "dalsi": "1", "diskuse": "1", "popis": CAPTIONS[ORDER[4]],
                                            "nadpis": TITLE}, encoding=encoding)
            status, headers, page = call(self.server, "GET", self.url("zobrazg.php?" + query))
            self.assertEqual((status, headers["content-type"]), (200, "text/html; charset=utf-8"))
            text = page.decode("utf-8")
            self.assertIn('<meta http-equiv="Content-Type" content="text/html; charset=utf-8">', text)
            self.assertIn("<h2>Léto &quot;u moře&quot; &amp; &lt;hory&gt; — ráno</h2>", text)
            self.assertIn("<h3>Večer na náměstí</h3>", text)
            photo = re.search(r"<img src='\./original/([^']*)' alt=", text).group(1)
            self.assertEqual(urllib.parse.unquote(photo), ORDER[4].lower())
            status, headers, image = call(self.server, "GET", self.url("original/" + photo))
            self.assertEqual((status, image[:2]), (200, b"\xff\xd8"), photo)
            # The previous photo's link leads to it, which shows its caption from popisky.txt, in UTF-8.
            previous = re.search(r"<a href='[^']*zobrazg\.php\?([^']*)'>předchozí</a>", text).group(1)
            self.assertEqual(urllib.parse.parse_qs(previous)["uk"], ["3"])
            text = call(self.server, "GET", self.url("zobrazg.php?" + previous))[2].decode("utf-8")
            self.assertIn("<h3>%s</h3>" % CAPTIONS[ORDER[3]], text)
        # The mail of a rating the modern viewer posted (without title or caption) names both, in UTF-8.
        mails = len(self.server.mails())
        self.assertEqual(self.post(rating_fields(self.gallery, 4, "Krásný večer"))[0], 200)
        raw = self.server.mails()[mails]
        message = email.message_from_bytes(raw, policy=email.policy.compat32)
        self.assertEqual(message["Content-Type"], "text/plain; charset=utf-8")
        self.assertRegex(message["Subject"], r"^=\?utf-8\?B\?")
        self.assertEqual(str(email.header.make_header(email.header.decode_header(message["Subject"]))), TITLE)
        body = message.get_payload(decode=True).decode("utf-8").split("\n")
        self.assertEqual(body[:3], ["Krásný večer", TITLE, CAPTIONS[ORDER[4]]])


class BuiltInServerTest(ModernGalleryTests, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-modern-")
        cls.gallery = os.path.join(cls.work, "galerie")
        build_gallery(cls.gallery, *MODERN)
        cls.server = Server(cls.gallery, cls.work)

    @classmethod
    def tearDownClass(cls):
        stop_and_check(cls.server, cls.work, PHP_MESSAGE)

    def test_a_long_rating_is_cut_on_a_character_and_mailed_in_whole_characters(self):
        for text in ("ž" * 2200, "a" + "€" * 2100):
            mails = len(self.server.mails())
            self.assertEqual(self.post(rating_fields(self.gallery, 5, text))[0], 200)
            self.assertEqual(counter_and_ratings(self.gallery, ORDER[5])[1][-1].split(b"~")[0],
                             text[:2000].encode())
            raw = self.server.mails()[mails]
            body = raw.partition(b"\r\n\r\n")[2].replace(b"\r\n", b"\n").split(b"\n")
            self.assertTrue(all(len(line) <= 998 for line in body))
            self.assertTrue(b"".join(body).decode("utf-8").startswith(text[:2000]))


class LookSwitchTest(unittest.TestCase):
    """One gallery rebuilt classic, modern and classic again, on one server: every photo keeps its discussion file,
    its views and its ratings, each shown right in the look of the moment, and the owner's moderation works."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="lumadrin-switch-")
        self.gallery = os.path.join(self.work, "galerie")
        self.hash = password_hash()
        self.server = None

    def tearDown(self):
        if self.server:
            self.server.stop()
            log = self.server.log_text()
            self.assertNotRegex(log, PHP_MESSAGE)
        shutil.rmtree(self.work, ignore_errors=True)

    def build(self, *settings):
        build_gallery(self.gallery, "php=1", "diskuse=1", "spravaheslo=" + self.hash, *settings)
        if not self.server:
            self.server = Server(self.gallery, self.work)

    def page(self, query, encoding):
        status, headers, page = call(self.server, "GET", "zobrazg.php?diskuse=1&" + query)
        self.assertEqual((status, headers["content-type"]), (200, "text/html; charset=" + encoding))
        return page.decode("cp1250" if encoding == "windows-1250" else "utf-8")

    def moderation(self, encoding):
        source = next_source()
        status, headers, _ = call(self.server, "POST", "sprava.php", {"heslo": PASSWORD}, source=source,
                                  encoding=encoding)
        self.assertEqual(status, 200)
        cookie = headers["set-cookie"].split(";")[0]
        _, _, page = call(self.server, "GET", "sprava.php", headers={"Cookie": cookie}, source=source)
        return page.decode("cp1250" if encoding == "cp1250" else "utf-8")

    def test_switching_looks_keeps_views_and_ratings(self):
        self.build("vzhled=klasicky")
        name = ORDER[0]  # "Dovolená u moře.jpg": a Czech name, whose file name is made from its Windows-1250 form
        path = discussion_file(self.gallery, name)
        status, _, body = post_form(self.server.port, "vlozit.php",
                                    dict(uk="0", diskuse="1", hodnoceni="Krásné místo", **signed_fields(self.gallery, 0)))
        self.assertIn(cp(STORED), body)
        self.page("uk=0", "windows-1250")
        classic = pathlib.Path(path.decode()).read_bytes()
        self.assertIn(cp("Krásné místo~"), classic)

        self.build("vzhled=moderni")
        self.assertEqual(pathlib.Path(path.decode()).read_bytes(), classic)  # the same file, untouched
        answer = json.loads(call(self.server, "GET", "udaje.php?uk=0")[2])
        self.assertEqual(answer["zobrazeno"], 2)
        self.assertEqual([r["text"] for r in answer["hodnoceni"]], ["Krásné místo"])
        status, _, body = call(self.server, "POST", "vlozit.php",
                               rating_fields(self.gallery, 0, "Žluťoučký kůň → úpěl"))
        self.assertEqual((status, json.loads(body)), (200, {"ok": True, "zprava": "Vaše hodnocení bylo odesláno"}))
        self.assertIn("Žluťoučký kůň → úpěl~".encode(), pathlib.Path(path.decode()).read_bytes())
        text = self.page("uk=0&zpet=1", "utf-8")
        self.assertIn("<div class='hr2'>Krásné místo</div>", text)
        self.assertIn("<div class='hr2'>Žluťoučký kůň → úpěl</div>", text)
        text = self.moderation("utf-8")
        self.assertIn("zobrazeno 2x", text)
        self.assertIn("<div class='hr2'>Krásné místo</div>", text)
        self.assertIn("<div class='hr2'>Žluťoučký kůň → úpěl</div>", text)

        self.build("vzhled=klasicky")
        text = self.page("uk=0", "windows-1250")
        self.assertIn("zobrazeno3x", text)
        self.assertIn("<div class='hr2'>Krásné místo</div>", text)
        # A character Windows-1250 lacks shows as "?".
        self.assertIn("<div class='hr2'>Žluťoučký kůň ? úpěl</div>", text)
        text = self.moderation("cp1250")
        self.assertIn("<div class='hr2'>Žluťoučký kůň ? úpěl</div>", text)


class AddDefaultCharsetServer(ApacheServer):
    """Apache with mod_php where the host sends charset=UTF-8 with every text answer that names none."""

    name = "Apache, AddDefaultCharset UTF-8"

    def config(self):
        return ApacheServer.config(self) + "AddDefaultCharset UTF-8\n"


@needs(APACHE and apache_php_module(), "apache2 with mod_php (Debian: apache2, libapache2-mod-php)")
class ApacheTest(ModernGalleryTests, unittest.TestCase):
    prefix = "galerie/"

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-modern-apache-")
        os.chmod(cls.work, 0o755)  # the server's user reads the gallery
        built = os.path.join(cls.work, "built", "galerie")
        os.makedirs(os.path.dirname(built))
        build_gallery(built, *MODERN)
        www = os.path.join(cls.work, "www")
        cls.gallery = os.path.join(www, "galerie")
        shutil.copytree(built, cls.gallery)
        for folder, _, _ in os.walk(www):
            os.chmod(folder, 0o755)
        if AS_ROOT:
            diskuse = pathlib.Path(cls.gallery, "diskuse")
            for path in [diskuse, *diskuse.iterdir()]:
                shutil.chown(path, SERVER_USER, SERVER_USER)
        cls.server = AddDefaultCharsetServer(os.path.join(cls.work, "server"), www)
        try:
            cls.server.start()
        except Exception:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise

    @classmethod
    def tearDownClass(cls):
        stop_and_check(cls.server, cls.work, PHP_MESSAGE)

    def test_static_files_are_utf8_as_the_host_labels_them(self):
        for path, kind in (("index.html", "text/html"), ("popisky.txt", "text/plain")):
            status, headers, body = call(self.server, "GET", self.url(path))
            self.assertEqual(status, 200, path)
            self.assertEqual(headers["content-type"].lower(), kind + "; charset=utf-8", path)
            self.assertIn(CAPTIONS[ORDER[4]].encode(), body, path)

    def test_nothing_private_is_served(self):
        self.post(rating_fields(self.gallery, 3, "soukromé"), {"User-Agent": "Lumadrin-test/1.0"},
                  source="127.0.3.3")
        private = sorted(str(p.relative_to(self.gallery)) for p in
                         [*pathlib.Path(self.gallery, "diskuse").glob("*.php"),
                          pathlib.Path(self.gallery, ".lumadrin-zaznam.php")])
        self.assertIn("diskuse/stav.php", private)
        for relative in private:
            status, _, body = call(self.server, "GET", self.url(urllib.parse.quote(relative)))
            self.assertIn(status, (403, 404), relative)
            self.assertNotIn(b"127.0.3.3", body, relative)
        for relative in ("udaje.php?uk=3", "udaje.php?uk=3&zpet=1", "zobrazg.php?uk=3&diskuse=1", "popisky.txt",
                         "nastaveni.ini", "fotografie.js"):
            _, _, body = call(self.server, "GET", self.url(relative))
            for text in (b"127.0.3.3", b"Lumadrin-test", OWNER.encode()):
                self.assertNotIn(text, body, relative)


if __name__ == "__main__":
    main()
