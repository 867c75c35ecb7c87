"""The templates of the PHP scripts (src/php/sablony/) are PHP a linter can read: each goes through `php -l`
with its placeholders filled by stand-ins, a part of a script (no "<" first) as the code of a script of its own.
The scripts the build writes from them go through every PHP release's syntax check in php_syntax.

Environment: LUMADRIN_SOURCE_DIR (the project).
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the import below leaves nothing in the source tree
from php_gallery_test import main

TEMPLATES = pathlib.Path(os.environ["LUMADRIN_SOURCE_DIR"], "src", "php", "sablony")


def lintable(template):
    """The template as PHP: optional-line marks dropped, a placeholder standing alone on its line (a part put
    in there: statements or markup) left out, any other (a value in an expression or a string) as array()."""
    text = re.sub(r"\{\{\?[^}]*\}\}", "", template)
    text = re.sub(r"(?m)^\{\{[^}?]*\}\}$", "", text)
    text = re.sub(r"\{\{[^}?]*\}\}", "array()", text)
    return text if text.startswith("<") else "<?php\n" + text


class TemplatesTest(unittest.TestCase):
    def test_every_template_is_php_without_a_syntax_error(self):
        templates = sorted(TEMPLATES.glob("*.php"))
        self.assertIn("zobrazg.php", [t.name for t in templates])
        with tempfile.TemporaryDirectory(prefix="lumadrin-templates-") as work:
            for template in templates:
                with self.subTest(template.name):
                    path = pathlib.Path(work, template.name)
                    path.write_text(lintable(template.read_text(encoding="utf-8")), encoding="utf-8")
                    run = subprocess.run(["php", "-l", str(path)], capture_output=True, text=True)
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_a_syntax_error_in_a_template_is_found(self):
        # The check itself: a template with one brace too many does not pass.
        with tempfile.TemporaryDirectory(prefix="lumadrin-templates-") as work:
            path = pathlib.Path(work, "chyba.php")
            text = (TEMPLATES / "funkce-ulozeni.php").read_text(encoding="utf-8")
            path.write_text(lintable(text.replace("{", "{{", 1)), encoding="utf-8")
            self.assertNotEqual(subprocess.run(["php", "-l", str(path)], capture_output=True).returncode, 0)


if __name__ == "__main__":
    main()
