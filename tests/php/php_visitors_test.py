"""What a PHP gallery keeps for its visitors across rebuilds, on PHP's built-in server: every view and rating
stays with its photo, the viewer of index k always shows the photo of page cell k, whatever the names, the
build's locale and the leftovers of earlier builds, and galleries of an earlier version carry their ratings
over.

Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR (see php_gallery_test.py).
"""
import http.client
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

sys.dont_write_bytecode = True  # the import below leaves nothing in the source tree
from php_gallery_test import (CLI, PRIVATE_FIRST_LINE, SAMPLES, Server, cp, discussion_file, discussion_text,
                              main, photo_of_line, post_form, signed_fields)

NAMES = ["Beta.jpg", "Čaj.jpg", "chata.jpg", "Dum.jpg", "hrad.jpg", "Zahrada.jpg", "Ábel.jpg", "Čáp.jpg"]


def build(photos, target, *settings, locale="cs_CZ.UTF-8", full=False):
    os.makedirs(target, exist_ok=True)
    empty = os.path.join(os.path.dirname(target), "none.ini")
    open(empty, "ab").close()
    args = [CLI, "build", "--quiet", "--settings", empty, "--set", "php=1", "--set", "diskuse=1",
            "--set", "dalsi=1", "--set", "radky=2", "--set", "sloupce=2"]
    for s in settings:
        args += ["--set", s]
    if full:
        args.append("--full")
    env = dict(os.environ, LUMADRIN_HOME=os.path.dirname(target), LC_ALL=locale, LANG=locale)
    return subprocess.run(args + [photos, target], check=True, env=env, capture_output=True)


def photo_folder(folder, names):
    """The sample photos under other names: each a real photo of its own (they cycle through the samples)."""
    os.makedirs(folder, exist_ok=True)
    samples = sorted(os.listdir(os.path.join(SAMPLES, "photos")))
    for i, name in enumerate(names):
        shutil.copy(os.path.join(SAMPLES, "photos", samples[i % len(samples)]), os.path.join(folder, name))


def cells(gallery):
    """(uk, thumbnail file) of every cell of the gallery's pages, in page order."""
    found = []
    for page in sorted(p for p in os.listdir(gallery) if p.endswith(".html")):
        with open(os.path.join(gallery, page), "rb") as f:
            for uk, thumbnail in re.findall(rb'<a href="\./zobrazg\.php\?uk=(\d+)&[^"]*"><img class="nahled" '
                                            rb'src="nahled/([^"]*)"', f.read()):
                found.append((int(uk), urllib.parse.unquote(thumbnail.decode("cp1250"))))
    return sorted(found)


class VisitorsDataTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="lumadrin-visitors-")
        self.servers = []

    def tearDown(self):
        for server in self.servers:
            server.stop()
        shutil.rmtree(self.work, ignore_errors=True)

    def serve(self, gallery):
        server = Server(gallery, self.work)
        self.servers.append(server)
        return server

    def shown(self, server, uk):
        status, _, body = server.get("zobrazg.php?uk=%d&diskuse=1&dalsi=1" % uk)
        self.assertEqual(status, 200)
        found = re.findall(rb"<img src='\./original/([^']*)' alt=", body)
        return urllib.parse.unquote(found[0].decode()) if found else None

    def discussion_bytes(self, gallery):
        folder = os.path.join(gallery, "diskuse")
        files = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
        return files

    def test_a_link_makes_no_discussion_in_a_gallery_built_without_one(self):
        photos = os.path.join(self.work, "fotky")
        photo_folder(photos, ["Kostel.jpg"])
        gallery = os.path.join(self.work, "galerie")
        build(photos, gallery, "diskuse=0")
        server = self.serve(gallery)
        self.assertEqual(server.get("zobrazg.php?uk=0&diskuse=1")[0], 200)
        fields = dict(uk="0", diskuse="1", hodnoceni="bez diskuse", fotka="kostel_2ejpg", cas=str(int(time.time())))
        self.assertEqual(post_form(server.port, "vlozit.php", fields)[0], 500)
        self.assertFalse(os.path.exists(os.path.join(gallery, "diskuse")))

    def test_a_rating_lands_on_the_photo_of_its_form_or_nowhere(self):
        photos = os.path.join(self.work, "fotky")
        photo_folder(photos, ["Beta.jpg", "Dum.jpg"])
        gallery = os.path.join(self.work, "galerie")
        build(photos, gallery)
        server = self.serve(gallery)
        form = signed_fields(gallery, 1)  # the form of Dum.jpg, loaded before the rebuild
        # A rebuild puts a photo before it: index 1 is now Beta.jpg.
        photo_folder(photos, ["Alfa.jpg"])
        build(photos, gallery)
        status, _, body = server.rate(1, "pro dům", **form)
        self.assertEqual(status, 200)
        self.assertIn(cp("Vaše hodnocení bylo odesláno"), body)
        for name, texts in (("Dum.jpg", [cp("pro dům")]), ("Beta.jpg", []), ("Alfa.jpg", [])):
            with open(discussion_file(gallery, name), "rb") as f:
                lines = discussion_text(f.read()).split(b"\n")[1:-1]
            self.assertEqual([line.split(b"~")[0] for line in lines], texts, name)
        # The way back leads to the photo rated.
        self.assertIn(b"name=\"uk\" value=\"2\"", body)
        # The photo gone from the gallery: the rating is refused, and stored nowhere.
        form = signed_fields(gallery, 2)
        os.remove(os.path.join(photos, "Dum.jpg"))
        build(photos, gallery)
        before = self.discussion_bytes(gallery)
        status, _, body = server.rate(2, "pro dům znovu", **form)
        self.assertEqual(status, 404)
        self.assertIn(cp("Fotografie, ke které hodnocení patří, už v galerii není, proto nebylo uloženo."), body)
        self.assertEqual(self.discussion_bytes(gallery), before)

    def test_the_viewer_shows_the_photo_of_its_cell_for_any_names_locale_and_leftovers(self):
        photos = os.path.join(self.work, "fotky")
        photo_folder(photos, NAMES)
        for locale in ("C", "cs_CZ.UTF-8"):
            gallery = os.path.join(self.work, "galerie-" + locale)
            build(photos, gallery, locale=locale)
            server = self.serve(gallery)
            for removed in (False, True):
                if removed:  # a photo gone: its leftovers must not shift the others
                    os.rename(os.path.join(photos, "chata.jpg"), os.path.join(self.work, "chata.jpg"))
                    build(photos, gallery, locale=locale)
                    os.rename(os.path.join(self.work, "chata.jpg"), os.path.join(photos, "chata.jpg"))
                page_cells = cells(gallery)
                self.assertEqual(len(page_cells), len(NAMES) - removed, (locale, removed))
                for uk, thumbnail in page_cells:
                    self.assertEqual(self.shown(server, uk), thumbnail, (locale, removed, uk))
                self.assertIsNone(self.shown(server, len(page_cells)))
            server.stop()
            self.servers.remove(server)

    def test_views_and_ratings_survive_every_rebuild_and_stay_with_their_photo(self):
        photos = os.path.join(self.work, "fotky")
        photo_folder(photos, ["Kostel.jpg", "Les.jpg", "Zahrada.jpg"])
        gallery = os.path.join(self.work, "galerie")
        build(photos, gallery)
        server = self.serve(gallery)
        for uk in range(3):
            for _ in range(uk + 1):
                server.get("zobrazg.php?uk=%d&diskuse=1" % uk)
            self.assertEqual(server.rate(uk, "hodnocení %d" % uk)[0], 200)
        before = self.discussion_bytes(gallery)
        for full in (False, True):
            build(photos, gallery, full=full)
            self.assertEqual(self.discussion_bytes(gallery), before, "full" if full else "incremental")
        # A photo added at the front moves every index; each rating stays with its photo.
        photo_folder(os.path.join(self.work, "nova"), ["Alej.jpg"])
        shutil.copy(os.path.join(self.work, "nova", "Alej.jpg"), photos)
        build(photos, gallery)
        for uk, name in enumerate(["Alej.jpg", "Kostel.jpg", "Les.jpg", "Zahrada.jpg"]):
            status, _, body = server.get("zobrazg.php?uk=%d&diskuse=1" % uk)
            ratings = re.findall(rb"<div class='hr2'>([^<]*)</div>", body)
            self.assertEqual(ratings, [] if uk == 0 else [cp("hodnocení %d" % (uk - 1))], name)
            with open(discussion_file(gallery, name), "rb") as f:
                counter = discussion_text(f.read()).split(b"\r\n")[0]
            self.assertEqual(counter, b"1" if uk == 0 else b"%d" % (uk + 1), name)

    def test_photos_sharing_an_earlier_name_keep_apart_and_earlier_galleries_carry_over(self):
        photos = os.path.join(self.work, "fotky")
        names = ["2024.07.01 Praha.jpg", "2024.08.15 Brno.jpg", "Kostel.jpg"]
        photo_folder(photos, names)
        gallery = os.path.join(self.work, "galerie")
        build(photos, gallery)
        # The gallery as an earlier version left it: files named up to the first dot, Praha and Brno sharing
        # one, with ratings in them.
        folder = os.path.join(gallery, "diskuse")
        for name in names:
            os.remove(discussion_file(gallery, name))
        earlier = {"kostel": b"7\r\nstar\xe9~1.1.2020 1:1~1.2.3.4~ua\n", "2024": b"3\r\nspolu~1.1.2020 1:2~1.2.3.4~ua\n"}
        for name, data in earlier.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        result = build(photos, gallery)
        with open(discussion_file(gallery, "Kostel.jpg"), "rb") as f:
            self.assertEqual(f.read(), PRIVATE_FIRST_LINE + earlier["kostel"])  # carried over, every byte
        self.assertFalse(os.path.exists(os.path.join(folder, "kostel")))
        # Shared: kept whole under a private name no photo has, and named for the owner.
        self.assertFalse(os.path.exists(os.path.join(folder, "2024")))
        with open(os.path.join(folder, "2024.drivejsi.php"), "rb") as f:
            self.assertEqual(f.read(), PRIVATE_FIRST_LINE + earlier["2024"])
        self.assertIn("diskuse/2024 -> diskuse/2024.drivejsi.php (2024.07.01 Praha.jpg, 2024.08.15 Brno.jpg)",
                      result.stderr.decode())
        server = self.serve(gallery)
        # The scripts carry an earlier file over by themselves, for a server whose diskuse/ was not uploaded.
        os.remove(discussion_file(gallery, "Kostel.jpg"))
        with open(os.path.join(folder, "kostel"), "wb") as f:
            f.write(earlier["kostel"])
        self.assertIn(b"zobrazeno8x", server.get("zobrazg.php?uk=2&diskuse=1")[2])
        with open(discussion_file(gallery, "Kostel.jpg"), "rb") as f:
            self.assertEqual(f.read(), PRIVATE_FIRST_LINE + earlier["kostel"].replace(b"7\r\n", b"8\r\n", 1))
        self.assertFalse(os.path.exists(os.path.join(folder, "kostel")))
        self.assertEqual(server.rate(0, "jen Praha")[0], 200)
        pages = {}
        for uk in range(3):
            _, _, pages[uk] = server.get("zobrazg.php?uk=%d&diskuse=1" % uk)
        self.assertIn(b"jen Praha", pages[0])
        self.assertNotIn(b"jen Praha", pages[1])
        self.assertIn(cp("staré"), pages[2])
        # On the server the scripts make every other file of the earlier naming private before they read the
        # folder: one shared, one of a photo that has its file, one of a photo no longer in the gallery.
        leftovers = {"2024": earlier["2024"], "kostel": earlier["kostel"], "hrad": b"1\r\nhrad~1.1.2020 1:3~1.2.3.4~ua\n"}
        for name, data in leftovers.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        server.get("zobrazg.php?uk=1&diskuse=1")
        for name, kept in (("2024", "2024.drivejsi-2.php"), ("kostel", "kostel.drivejsi.php"),
                           ("hrad", "hrad.drivejsi.php")):
            self.assertFalse(os.path.exists(os.path.join(folder, name)), name)
            with open(os.path.join(folder, kept), "rb") as f:
                self.assertEqual(f.read(), PRIVATE_FIRST_LINE + leftovers[name], name)
        # A rebuild finds nothing of the earlier naming left, and names nothing.
        self.assertNotIn("drivejsi", build(photos, gallery).stderr.decode())



class RatingsFromTheFormOnlyTest(unittest.TestCase):
    """Only the viewer's own form stores a rating, each address may rate a few times, and the owner's mail is
    limited: on PHP's built-in server, with mail kept as files."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-abuse-")
        photos = os.path.join(cls.work, "fotky")
        photo_folder(photos, ["Kostel.jpg", "Les.jpg", "Zahrada.jpg"])
        cls.gallery = os.path.join(cls.work, "galerie")
        build(photos, cls.gallery, "email=majitel@example.cz")
        cls.server = Server(cls.gallery, cls.work)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def ratings(self, uk=1):
        with open(discussion_file(self.gallery, ["Kostel.jpg", "Les.jpg", "Zahrada.jpg"][uk]), "rb") as f:
            return discussion_text(f.read()).split(b"\n")[1:-1]

    def test_a_rating_not_from_the_form_stores_and_mails_nothing(self):
        before, mails = self.ratings(), len(self.server.mails())
        stale = str(int(time.time()) - 13 * 3600)
        refused = [
            ("a GET", lambda: self.server.get("vlozit.php?uk=1&diskuse=1&hodnoceni=spam")),
            ("no signature", lambda: self.server.rate(1, "spam", cas="", podpis="")),
            ("a wrong signature", lambda: self.server.rate(1, "spam", podpis="0" * 64)),
            ("another photo's signature", lambda: self.server.rate(
                1, "spam", **dict(signed_fields(self.gallery, 2), fotka=photo_of_line(self.gallery, 1)))),
            ("an expired form", lambda: self.server.rate(1, "spam", **signed_fields(self.gallery, 1, stale))),
            ("the hidden field filled", lambda: self.server.rate(1, "spam", web="http://spam.test")),
            ("a foreign Origin", lambda: self.server.rate(1, "spam", headers={"Origin": "http://evil.test"})),
            ("a foreign Referer", lambda: self.server.rate(
                1, "spam", headers={"Referer": "http://evil.test/page.html"})),
            ("a page opened from disk", lambda: self.server.rate(1, "spam", headers={"Origin": "null"})),
        ]
        for what, send in refused:
            status, _, body = send()
            self.assertEqual(status, 405 if what == "a GET" else 403, what)
            self.assertNotIn(cp("bylo odesláno"), body, what)
        self.assertEqual(self.ratings(), before)
        self.assertEqual(len(self.server.mails()), mails)
        # The form of this gallery, from its own page, is taken.
        status, _, body = self.server.rate(
            1, "z formuláře", headers={"Origin": "http://127.0.0.1:%d" % self.server.port,
                                      "Referer": "http://127.0.0.1:%d/zobrazg.php?uk=1" % self.server.port})
        self.assertIn(cp("Vaše hodnocení bylo odesláno"), body)
        self.assertEqual(len(self.ratings()), len(before) + 1)
        # A forged index stores nothing and mails nothing.
        mails = len(self.server.mails())
        status, _, body = self.server.rate(12345, "nikam")
        self.assertIn(cp("nebylo uloženo"), body)
        self.assertEqual(len(self.server.mails()), mails)

    def test_an_address_may_rate_a_few_times_a_minute(self):
        source = "127.0.77.1"
        for i in range(5):
            self.assertIn(cp("bylo odesláno"), self.server.rate(0, "moje %d" % i, source=source)[2], i)
        status, _, body = self.server.rate(0, "šesté", source=source)
        self.assertIn(cp("Příliš mnoho hodnocení, zkuste to později."), body)
        self.assertNotIn(cp("šesté"), b"\n".join(self.ratings(0)))
        self.assertIn(cp("bylo odesláno"), self.server.rate(0, "jiná adresa", source="127.0.77.2")[2])

    def test_mail_goes_out_for_at_most_twenty_ratings_an_hour_and_the_next_counts_the_rest(self):
        def mails_of(word):
            return [m for m in self.server.mails() if cp(word) in m]
        # The mails of the other tests are forgotten: this test counts from none.
        state = os.path.join(self.gallery, "diskuse", "stav.php")
        if os.path.exists(state):
            with open(state, "rb") as f:
                data = f.read()
            with open(state, "wb") as f:
                f.write(re.sub(rb"(?m)^[mn] \d+\n", b"", data))
        for i in range(21):
            self.server.rate(2, "záplava %02d" % i)
        self.assertEqual(len(mails_of("záplava")), 20)
        self.assertEqual(mails_of("záplava 20"), [])
        # An hour later (the mails' times moved back), the next rating is mailed and says what came without.
        with open(state, "rb") as f:
            data = f.read()
        aged = re.sub(rb"(?m)^m (\d+)$", lambda m: b"m %d" % (int(m.group(1)) - 3700), data)
        with open(state, "wb") as f:
            f.write(aged)
        self.server.rate(2, "po hodině")
        later = mails_of("po hodině")
        self.assertEqual(len(later), 1)
        self.assertIn(cp("dalších 1 hodnocení"), later[0])


class ModerationTest(unittest.TestCase):
    """sprava.php: written only with a password, whose hash alone it holds; a login limited per address; a
    rating deleted leaves every other byte of its file."""

    PASSWORD = "Heslo správce 1"

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-moderation-")
        photos = os.path.join(cls.work, "fotky")
        photo_folder(photos, ["Kostel.jpg", "Les.jpg"])
        cls.plain = os.path.join(cls.work, "bez-hesla")
        build(photos, cls.plain)
        password_file = os.path.join(cls.work, "heslo.txt")
        with open(password_file, "w", encoding="utf-8") as f:
            f.write(cls.PASSWORD + "\n")
        cls.gallery = os.path.join(cls.work, "galerie")
        os.makedirs(cls.gallery)
        empty = os.path.join(cls.work, "none.ini")
        open(empty, "ab").close()
        subprocess.run([CLI, "build", "--quiet", "--settings", empty, "--admin-password-file", password_file,
                        "--set", "php=1", "--set", "diskuse=1", photos, cls.gallery], check=True,
                       env=dict(os.environ, LUMADRIN_HOME=cls.work))
        cls.server = Server(cls.gallery, cls.work)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def request(self, method, path, fields=None, cookie=None, source="127.0.88.1"):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=30,
                                                source_address=(source, 0))
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        if cookie:
            headers["Cookie"] = cookie
        body = urllib.parse.urlencode(fields or {}, encoding="cp1250") if method == "POST" else None
        try:
            connection.request(method, "/" + path, body=body, headers=headers)
            response = connection.getresponse()
            return response.status, response.getheader("Set-Cookie"), response.read()
        finally:
            connection.close()

    def login(self, password, source="127.0.88.1"):
        return self.request("POST", "sprava.php", {"heslo": password}, source=source)

    def test_a_page_whose_password_is_cleared_goes_with_the_next_build(self):
        photos = os.path.join(self.work, "fotky")
        gallery = os.path.join(self.work, "bez-spravy")
        shutil.copytree(self.gallery, gallery)
        empty = os.path.join(self.work, "none.ini")
        subprocess.run([CLI, "build", "--quiet", "--settings", empty, "--set", "php=1", "--set", "diskuse=1",
                        photos, gallery], check=True, env=dict(os.environ, LUMADRIN_HOME=self.work))
        self.assertFalse(os.path.exists(os.path.join(gallery, "sprava.php")))
        self.assertTrue(os.path.exists(os.path.join(gallery, "zobrazg.php")))

    def test_the_page_is_written_only_with_a_password_and_holds_only_its_hash(self):
        self.assertFalse(os.path.exists(os.path.join(self.plain, "sprava.php")))
        with open(os.path.join(self.gallery, "sprava.php"), "rb") as f:
            page = f.read()
        self.assertNotIn(cp(self.PASSWORD), page)
        self.assertRegex(page, rb"\$HESLO='\$2y\$10\$[./A-Za-z0-9]{53}';")
        for name in ("nastaveni.ini", "popisky.txt"):
            with open(os.path.join(self.gallery, name), "rb") as f:
                self.assertNotIn(b"$2y$", f.read(), name)

    def test_a_wrong_password_is_refused_and_attempts_are_limited(self):
        source = "127.0.88.9"
        for _ in range(5):
            status, cookie, body = self.login("špatné", source)
            self.assertIn(cp("Heslo nesouhlasí."), body)
        status, cookie, body = self.login(self.PASSWORD, source)
        self.assertIn(cp("Příliš mnoho neúspěšných pokusů"), body)
        self.assertNotIn(b"smazat", body)
        # Another address still logs in.
        status, cookie, body = self.login(self.PASSWORD, "127.0.88.10")
        self.assertIn(b"odhl", body)

    def test_the_page_lists_the_discussion_files_of_an_earlier_version(self):
        with open(os.path.join(self.gallery, "diskuse", "stara"), "wb") as f:
            f.write(b"2\r\nstar\xe1~1.1.2020 1:01~1.2.3.4~ua\n")
        status, _, page = self.login(self.PASSWORD, "127.0.88.20")
        self.assertIn(cp("Soubory diskuse z dřívější verze programu"), page)
        self.assertIn(b"<div class='hr1'>diskuse/stara.drivejsi.php</div>", page)

    def test_logins_are_limited_per_ipv6_network_and_for_the_whole_gallery(self):
        # A test server cannot take requests from addresses of the test's choice, IPv6 networks least of all:
        # the page runs on PHP's command line in a copy of the gallery, given the address and the password.
        gallery = os.path.join(self.work, "limity")
        shutil.copytree(self.gallery, gallery)
        pathlib.Path(gallery, "diskuse", "stav.php").unlink(missing_ok=True)  # no failure of the other tests
        sessions = os.path.join(self.work, "limity-sessions")
        os.makedirs(sessions)

        def login(address, password):
            code = ('$_SERVER["REMOTE_ADDR"]=getenv("ADRESA");$_SERVER["REQUEST_METHOD"]="POST";'
                    '$_SERVER["SCRIPT_NAME"]="/sprava.php";$_POST=array("heslo"=>getenv("HESLO"));'
                    'include "sprava.php";')
            env = dict(os.environb, ADRESA=address.encode(), HESLO=cp(password))
            run = subprocess.run(["php", "-d", "session.save_path=" + sessions, "-d", "display_errors=1",
                                  "-r", code], cwd=gallery, env=env, capture_output=True, check=True)
            self.assertNotRegex(run.stdout, rb"Warning|Notice|Deprecated|Fatal")
            return run.stdout

        wrong, refused, logged_in = cp("Heslo nesouhlasí."), cp("Příliš mnoho neúspěšných pokusů"), cp("odhlásit")
        # One visitor holds a whole /64: five failures from five of its addresses close it.
        for i in range(5):
            self.assertIn(wrong, login("2001:db8:1:2::%x" % (i + 1), "špatné"), i)
        self.assertIn(refused, login("2001:db8:1:2:ffff::1", self.PASSWORD))
        self.assertIn(logged_in, login("2001:db8:1:3::1", self.PASSWORD))  # the next network is another's
        # Fifty failures in a quarter of an hour, from however many networks, close the page to everyone.
        for i in range(45):
            self.assertIn(wrong, login("2001:db8:%x::1" % (0x100 + i), "špatné"), i)
        for address in ("198.51.100.7", "2001:db8:ffff::1"):
            self.assertIn(refused, login(address, self.PASSWORD), address)

    def test_a_deleted_rating_leaves_the_others_and_the_counter_byte_for_byte(self):
        for i, source in enumerate(("127.0.89.1", "127.0.89.2", "127.0.89.3")):
            self.server.rate(0, "hodnocení %d" % i, source=source)
        # No page shows an address without a login.
        for page in ("sprava.php", "zobrazg.php?uk=0&diskuse=1"):
            self.assertNotIn(b"127.0.89.2", self.server.get(page)[2], page)
        path = discussion_file(self.gallery, "Kostel.jpg")
        with open(path, "rb") as f:
            before = f.read()
        status, cookie, body = self.login(self.PASSWORD)
        self.assertRegex(cookie, r"(?i)lumadrin_sprava_[0-9a-f]{16}=[^;]+;.*httponly")
        self.assertRegex(cookie, r"(?i)samesite=strict")
        session = cookie.split(";")[0]
        status, _, page = self.request("GET", "sprava.php", cookie=session)
        self.assertIn(b"127.0.89.2", page)  # the owner sees addresses and browsers
        forms = re.findall(rb"<form method='post' action='sprava.php'>(.*?)</form>", page)
        fields = [dict(re.findall(rb"name='([a-z]+)' value='([^']*)'", form)) for form in forms]
        target = [f for f in fields if f.get(b"akce") == b"smazat" and
                  b"hodnocen\xed 1~" in before.split(b"\n")[int(f[b"radek"]) + 1]]
        self.assertEqual(len(target), 1)
        values = {k.decode(): v.decode() for k, v in target[0].items()}
        # A post without the session's token deletes nothing, nor does a stale one: the line it names is no
        # longer the line the page showed (the file changed since), so its fingerprint differs.
        other = [f for f in fields if f.get(b"akce") == b"smazat" and f is not target[0]][0]
        for forged in (dict(values, token="x"), dict(values, otisk=other[b"otisk"].decode())):
            self.request("POST", "sprava.php", forged, cookie=session)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), before)
        status, _, page = self.request("POST", "sprava.php", values, cookie=session)
        self.assertIn(cp("Hodnocení bylo smazáno."), page)
        with open(path, "rb") as f:
            after = f.read()
        lines = before.split(b"\n")
        removed = [line for line in lines if b"hodnocen\xed 1~" in line]
        self.assertEqual(after, b"\n".join(line for line in lines if line not in removed))


if __name__ == "__main__":
    main()
