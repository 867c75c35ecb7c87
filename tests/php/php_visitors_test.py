"""What a PHP gallery keeps for its visitors across rebuilds, on PHP's built-in server: every view and rating
stays with its photo, the viewer of index k always shows the photo of page cell k, whatever the names, the
build's locale and the leftovers of earlier builds, and galleries of an earlier version carry their ratings
over.

Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR (see php_gallery_test.py).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # the import below leaves nothing in the source tree
from php_gallery_test import CLI, SAMPLES, Server, cp, discussion_file, q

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
        found = re.findall(rb"<img src='\./original/([^']*)'>", body)
        return urllib.parse.unquote(found[0].decode()) if found else None

    def discussion_bytes(self, gallery):
        folder = os.path.join(gallery, "diskuse")
        files = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = f.read()
        return files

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
            body = "uk=%d&diskuse=1&hodnoceni=%s" % (uk, q("hodnocení %d" % uk))
            server.get("vlozit.php?" + body)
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
                self.assertEqual(f.read().split(b"\r\n")[0], b"1" if uk == 0 else b"%d" % (uk + 1), name)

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
            self.assertEqual(f.read(), earlier["kostel"])  # carried over, every byte
        self.assertFalse(os.path.exists(os.path.join(folder, "kostel")))
        with open(os.path.join(folder, "2024"), "rb") as f:
            self.assertEqual(f.read(), earlier["2024"])  # shared: left as it was, and named
        self.assertIn("diskuse/2024: 2024.07.01 Praha.jpg, 2024.08.15 Brno.jpg", result.stderr.decode())
        server = self.serve(gallery)
        server.get("vlozit.php?uk=0&diskuse=1&hodnoceni=" + q("jen Praha"))
        pages = {}
        for uk in range(3):
            _, _, pages[uk] = server.get("zobrazg.php?uk=%d&diskuse=1" % uk)
        self.assertIn(b"jen Praha", pages[0])
        self.assertNotIn(b"jen Praha", pages[1])
        self.assertIn(cp("staré"), pages[2])


if __name__ == "__main__":
    unittest.main()
