"""A PHP gallery built from a folder tree (alba=1) in both looks, served by PHP's built-in server and by Apache
with mod_php: every album keeps its own views and ratings, even of a photo whose file name another album has
too; each album's viewer shows its own photos; the one moderation page, at the top, lists and deletes the
ratings of every album; no private file of any album is served.

Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR (see php_gallery_test.py).
"""
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # the imports below leave nothing in the source tree
from php_gallery_test import (CLI, PRIVATE_FIRST_LINE, SAMPLES, Server, cp, discussion_file, discussion_text,
                              next_source, main, post_form, signed_fields, stop_and_check)
from php_hosting_test import AS_ROOT, APACHE, SERVER_USER, ApacheServer, apache_php_module, needs
from php_modern_test import call

PASSWORD = "Heslo správce 1"
PHP_MESSAGE = re.compile(rb"PHP (Fatal error|Parse error|Warning|Notice|Deprecated)|Call to undefined")
SHARED = "Kostel.jpg"  # a photo of that name in every album
# Album path below the top -> its photos in gallery order (Czech collation: "Čaj" before "Kostel").
ALBUMS = {
    "": ["Kostel.jpg", "Les.jpg"],
    "Léto u moře": ["Kostel.jpg", "Zahrada.jpg"],
    "Léto u moře/Večerní Žďár": ["Čaj.jpg", "Kostel.jpg"],
}
LOOKS = {"klasicky": "cp1250", "moderni": "utf-8"}


def title(album):
    return album.split("/")[-1] if album else "fotky"


def build_tree(source, target, look):
    os.makedirs(target, exist_ok=True)
    work = os.path.dirname(source)
    empty = os.path.join(work, "none.ini")
    open(empty, "ab").close()
    password_file = os.path.join(work, "heslo.txt")
    with open(password_file, "w", encoding="utf-8") as f:
        f.write(PASSWORD + "\n")
    args = [CLI, "build", "--quiet", "--settings", empty, "--admin-password-file", password_file]
    for s in ("alba=1", "php=1", "diskuse=1", "dalsi=1", "vzhled=" + look):
        args += ["--set", s]
    env = dict(os.environ, LUMADRIN_HOME=work, LC_ALL="cs_CZ.UTF-8", LANG="cs_CZ.UTF-8")
    subprocess.run(args + [source, target], check=True, env=env, capture_output=True)


def make_source(source):
    samples = sorted(os.listdir(os.path.join(SAMPLES, "photos")))
    n = 0
    for album, names in ALBUMS.items():
        os.makedirs(os.path.join(source, album), exist_ok=True)
        for name in names:
            shutil.copy(os.path.join(SAMPLES, "photos", samples[n % len(samples)]),
                        os.path.join(source, album, name))
            n += 1


def url(look, album, page):
    return urllib.parse.quote("/".join(p for p in (look, album, page) if p), safe="/?=&")


def derived(name):
    """A photo's file name in the gallery: A-Z lower-cased."""
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in name)


def rating(look, album):
    return "Hodnocení alba „%s“ <%s>" % (title(album), look)


def rate(server, www, look, album, uk, text):
    """A rating posted by the album's viewer form, from a visitor's own address."""
    gallery = os.path.join(www, look, album)
    fields = dict(uk=str(uk), diskuse="1", navrat="index.html", hodnoceni=text, **signed_fields(gallery, uk))
    return call(server, "POST", url(look, album, "vlozit.php"), fields, encoding=LOOKS[look])[0]


class AlbumTreeTests:
    """Run on each server by the classes at the end of the file; `www` holds a tree gallery of each look."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="lumadrin-albums-")
        try:
            cls.serve_galleries()
        except Exception:
            shutil.rmtree(cls.work, ignore_errors=True)
            raise

    @classmethod
    def serve_galleries(cls):
        os.chmod(cls.work, 0o755)  # the server's user reads the galleries
        source = os.path.join(cls.work, "fotky")
        make_source(source)
        cls.www = os.path.join(cls.work, "www")
        for look in LOOKS:
            build_tree(source, os.path.join(cls.www, look), look)
        for folder, _, _ in os.walk(cls.www):
            os.chmod(folder, 0o755)
            if AS_ROOT and os.path.basename(folder) == "diskuse":
                for path in [folder, *pathlib.Path(folder).iterdir()]:
                    shutil.chown(path, SERVER_USER, SERVER_USER)
        cls.server = cls.start_server()
        # The n-th album's photo SHARED viewed n times and rated once, in each look.
        for look, encoding in LOOKS.items():
            for n, (album, names) in enumerate(ALBUMS.items(), 1):
                uk = names.index(SHARED)
                for _ in range(n):
                    call(cls.server, "GET", url(look, album, "zobrazg.php?diskuse=1&uk=%d" % uk))
                rate(cls.server, cls.www, look, album, uk, rating(look, album))

    @classmethod
    def tearDownClass(cls):
        stop_and_check(cls.server, cls.work, PHP_MESSAGE)

    def get(self, look, album, page):
        status, _, body = call(self.server, "GET", url(look, album, page))
        self.assertNotRegex(body, PHP_MESSAGE)
        return status, body

    def discussion(self, look, album, name=SHARED):
        return pathlib.Path(discussion_file(os.path.join(self.www, look, album), name).decode()).read_bytes()

    def login(self, look):
        source = next_source()
        status, headers, _ = call(self.server, "POST", url(look, "", "sprava.php"), {"heslo": PASSWORD},
                                  source=source, encoding=LOOKS[look])
        self.assertEqual(status, 200)
        cookie = headers["set-cookie"].split(";")[0]
        return lambda fields=None: call(self.server, "POST" if fields else "GET", url(look, "", "sprava.php"),
                                        fields, {"Cookie": cookie}, source)[2]

    def sections(self, page, look):
        """The moderation page's part of each album, by its heading's title."""
        parts = re.split(rb"<h2 class='album'>", page)[1:]
        return {part.split(b" <span")[0].split(b"</h2>")[0].decode(LOOKS[look]): part for part in parts}

    def test_views_and_ratings_stay_in_their_album(self):
        for look, encoding in LOOKS.items():
            for n, (album, names) in enumerate(ALBUMS.items(), 1):
                with self.subTest(look=look, album=album):
                    lines = discussion_text(self.discussion(look, album)).split(b"\n")
                    self.assertEqual(int(lines[0]), n)
                    ratings = [line for line in lines[1:] if line]
                    self.assertTrue(ratings)
                    uk = names.index(SHARED)
                    _, page = self.get(look, album, "zobrazg.php?diskuse=1&zpet=1&uk=%d" % uk)
                    for other in ALBUMS:
                        escaped = rating(look, other).replace("<", "&lt;").replace(">", "&gt;")
                        self.assertEqual(escaped.encode(encoding) in page, other == album, other)
                        for line in ratings:
                            self.assertEqual(title(other).encode(encoding) in line, other == album, other)
                    if look == "moderni":
                        _, data = self.get(look, album, "udaje.php?zpet=1&uk=%d" % uk)
                        answer = json.loads(data)
                        self.assertEqual(answer["zobrazeno"], n)
                        self.assertEqual([r["text"] for r in answer["hodnoceni"]], [rating(look, album)])

    def test_each_album_viewer_shows_its_own_photos(self):
        for look in LOOKS:
            for album, names in ALBUMS.items():
                for uk in range(len(names) + 1):
                    with self.subTest(look=look, album=album, uk=uk):
                        _, page = self.get(look, album, "zobrazg.php?zpet=1&uk=%d" % uk)
                        shown = re.findall(rb"<img src='\./original/([^']*)' alt=", page)
                        if uk == len(names):
                            self.assertEqual(shown, [])
                            continue
                        names_shown = [urllib.parse.unquote(s.decode()) for s in shown]
                        self.assertEqual(names_shown, [derived(names[uk])])
                        status, image = self.get(look, album, "original/" + names_shown[0])
                        self.assertEqual(status, 200)
                        self.assertEqual(image, pathlib.Path(self.www, look, album, "original",
                                                             names_shown[0]).read_bytes())

    def test_the_top_moderation_page_lists_and_deletes_the_ratings_of_any_album(self):
        nested = "Léto u moře/Večerní Žďár"
        for look, encoding in LOOKS.items():
            with self.subTest(look=look):
                for album in ALBUMS:
                    if album:
                        self.assertFalse(os.path.exists(os.path.join(self.www, look, album, "sprava.php")))
                        self.assertEqual(self.get(look, album, "sprava.php")[0], 404, album)
                before = {album: self.discussion(look, album) for album in ALBUMS}
                extra = "Smazat: %s %s" % (title(nested), look)
                uk = ALBUMS[nested].index(SHARED)
                self.assertEqual(rate(self.server, self.www, look, nested, uk, extra), 200)
                added = self.discussion(look, nested)
                moderation = self.login(look)
                sections = self.sections(moderation(), look)
                self.assertEqual(sorted(sections), sorted(title(a) for a in ALBUMS))
                for album in ALBUMS:
                    for other in ALBUMS:
                        escaped = rating(look, other).replace("<", "&lt;").replace(">", "&gt;")
                        self.assertEqual(escaped.encode(encoding) in sections[title(album)], other == album,
                                         (album, other))
                # The extra rating's form; aimed at another album or at a folder not in the list, it deletes
                # nothing.
                lines = discussion_text(added).split(b"\n")
                forms = re.findall(rb"<form method='post' action='sprava.php'>(.*?)</form>",
                                   sections[title(nested)])
                fields = [dict(re.findall(rb"name='([a-z]+)' value='([^']*)'", form)) for form in forms]
                values = [{k.decode(): v.decode() for k, v in f.items()} for f in fields
                          if f.get(b"akce") == b"smazat" and extra.encode(encoding) in lines[int(f[b"radek"])]]
                self.assertEqual(len(values), 1)
                values = values[0]
                self.assertEqual(bytes.fromhex(values["album"]).decode(), nested)
                for elsewhere in ("", "Léto u moře", "Léto u moře/../Léto u moře/Večerní Žďár", "..", "diskuse"):
                    page = moderation(dict(values, album=elsewhere.encode().hex()))
                    self.assertIn("Hodnocení se nepodařilo smazat".encode(encoding), page, elsewhere)
                self.assertEqual({album: self.discussion(look, album) for album in ALBUMS},
                                 dict(before, **{nested: added}))
                self.assertIn("Hodnocení bylo smazáno.".encode(encoding), moderation(values))
                after = {album: self.discussion(look, album) for album in ALBUMS}
                self.assertEqual(after, dict(before, **{nested: after[nested]}))
                self.assertEqual(after[nested], b"\n".join(line for line in added.split(b"\n")
                                                           if extra.encode(encoding) not in line))

    def test_nothing_private_of_any_album_is_served(self):
        for look in LOOKS:
            root = pathlib.Path(self.www, look)
            private = [root / ".lumadrin-alba.php"]
            for album in ALBUMS:
                private += [root / album / ".lumadrin-zaznam.php", *(root / album / "diskuse").glob("*.php")]
            self.assertIn(root / "diskuse" / "stav.php", private)
            for path in private:
                with self.subTest(path=str(path.relative_to(self.www))):
                    self.assertTrue(path.is_file())
                    status, body = self.get(look, "", str(path.relative_to(root)))
                    self.assertIn(status, (403, 404))
                    # Its content (a counter alone is too short to tell).
                    content = path.read_bytes()[len(PRIVATE_FIRST_LINE):].strip()
                    if len(content) > 8:
                        self.assertNotIn(content[:40], body)


class BuiltInServerTest(AlbumTreeTests, unittest.TestCase):
    @classmethod
    def start_server(cls):
        return Server(cls.www, cls.work)


@needs(APACHE and apache_php_module(), "apache2 with mod_php (Debian: apache2, libapache2-mod-php)")
class ApacheTest(AlbumTreeTests, unittest.TestCase):
    @classmethod
    def start_server(cls):
        server = ApacheServer(os.path.join(cls.work, "apache"), cls.www)
        # The moderation page's sessions in a folder of the server's user, as a host keeps them.
        sessions = os.path.join(server.work, "sessions")
        os.makedirs(sessions)
        if AS_ROOT:
            shutil.chown(sessions, SERVER_USER, SERVER_USER)
        with open(os.path.join(server.ini_dir, "php.ini"), "a") as f:
            f.write("session.save_path=%s\n" % sessions)
        server.start()
        return server


class OwnersUploadTest(unittest.TestCase):
    """The owner's road with the upload advice: the whole gallery uploaded once, then an album added, the tree
    rebuilt and everything but the diskuse/ folders uploaded over it. On a host whose PHP may write the
    gallery's folders, as the owner's uploads are (php -S as the uploading user, showing PHP's messages)."""

    def test_a_new_album_works_after_uploading_everything_but_diskuse(self):
        work = tempfile.mkdtemp(prefix="lumadrin-albums-upload-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        source = os.path.join(work, "fotky")
        make_source(source)
        new = "Léto u moře/Večerní Žďár"
        aside = os.path.join(work, "nove-album")
        shutil.move(os.path.join(source, new), aside)
        local = os.path.join(work, "galerie")
        build_tree(source, local, "klasicky")
        www = os.path.join(work, "www")
        shutil.copytree(local, www)
        server = Server(www, work, display_errors=True)
        self.addCleanup(stop_and_check, server, work, PHP_MESSAGE)
        # A visitor's rating of the top, which the next upload must keep.
        fields = dict(uk="0", diskuse="1", hodnoceni="na serveru", **signed_fields(www, 0))
        self.assertEqual(post_form(server.port, "vlozit.php", fields)[0], 200)
        top = pathlib.Path(discussion_file(www, "Kostel.jpg").decode()).read_bytes()

        shutil.move(aside, os.path.join(source, new))
        build_tree(source, local, "klasicky")
        shutil.copytree(local, www, dirs_exist_ok=True, ignore=shutil.ignore_patterns("diskuse"))
        album = os.path.join(www, new)
        self.assertFalse(os.path.exists(os.path.join(album, "diskuse")))

        path = urllib.parse.quote(new, safe="/") + "/"
        status, _, page = server.get(path + "zobrazg.php?uk=1&diskuse=1")
        self.assertEqual(status, 200)
        self.assertNotRegex(page, PHP_MESSAGE)
        self.assertIn("zobrazeno1x".encode(), page)
        podpis = re.search(rb'name="podpis" value="([0-9a-f]{64})"', page)
        self.assertIsNotNone(podpis, page[-1500:])
        diskuse = pathlib.Path(album, "diskuse")
        self.assertEqual((diskuse / ".htaccess").read_bytes(), b"Require all denied\r\n")
        self.assertEqual((diskuse / "index.html").read_bytes(), b"")
        self.assertRegex((diskuse / "klic.php").read_bytes(), re.escape(PRIVATE_FIRST_LINE) + rb"[0-9a-f]{64}\n$")
        fields = dict(uk="1", diskuse="1", hodnoceni="nové album", **signed_fields(album, 1))
        status, _, page = post_form(server.port, path + "vlozit.php", fields)
        self.assertEqual(status, 200)
        self.assertIn(cp("Vaše hodnocení bylo odesláno"), page)
        self.assertIn(cp("nové album~"), pathlib.Path(discussion_file(album, "Kostel.jpg").decode()).read_bytes())
        self.assertEqual(pathlib.Path(discussion_file(www, "Kostel.jpg").decode()).read_bytes(), top)


class TreeRebuildTest(unittest.TestCase):
    def test_a_rebuild_removes_the_moderation_page_an_album_had_of_its_own(self):
        work = tempfile.mkdtemp(prefix="lumadrin-albums-rebuild-")
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        source = os.path.join(work, "fotky")
        make_source(source)
        target = os.path.join(work, "galerie")
        build_tree(source, target, "klasicky")
        pages = sorted(str(p.relative_to(target)) for p in pathlib.Path(target).rglob("sprava.php"))
        self.assertEqual(pages, ["sprava.php"])
        for album in filter(None, ALBUMS):  # as a build that gave every album its own page left them
            shutil.copy(os.path.join(target, "sprava.php"), os.path.join(target, album, "sprava.php"))
        build_tree(source, target, "klasicky")
        pages = sorted(str(p.relative_to(target)) for p in pathlib.Path(target).rglob("sprava.php"))
        self.assertEqual(pages, ["sprava.php"])


if __name__ == "__main__":
    main()
