#!/usr/bin/env python3
"""The example checker finds what it is there to find: a wrong output, an
unmarked example without output, a torn tab; and passes what is right."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/check-doc-examples.py"


def check(files):
    with tempfile.TemporaryDirectory() as root:
        build = os.path.join(root, "build")
        os.mkdir(build)
        paths = []
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            paths.append(path)
        done = subprocess.run([sys.executable, CHECKER, root, build] + paths,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return done.returncode, done.stdout.decode()


class ExampleChecker(unittest.TestCase):
    CASES = [
        # name, files, exit status, a text the report must hold
        ("indented block right", {"README.md": "Text\n\n    $ printf 'a\\tb\\n'\n    a\tb\n"}, 0, "1 examples run, 0 failed"),
        ("fenced block right", {"README.md": "```\n$ echo x\nx\n$ echo y\ny\n```\n"}, 0, "2 examples run, 0 failed"),
        ("tab shown as spaces", {"README.md": "    $ printf 'a\\tb\\n'\n    a       b\n"}, 1, "printed something else"),
        ("wrong output", {"README.md": "```\n$ echo 1\n2\n```\n"}, 1, "README.md:2: 'echo 1'"),
        ("no output unmarked", {"README.md": "    $ true\n"}, 1, "shows no output and is not marked"),
        ("no output marked", {"README.md": "<!-- not run -->\n    $ true\n"}, 0, "0 examples run, 0 failed"),
        ("build folder is the build under test", {"README.md": "    $ test -d build && echo yes\n    yes\n"}, 0, "1 examples run"),
        ("roff escapes and continuation", {"page.h2m": ".nf\n$ printf \\(aq%s\\(rsn\\(aq \\e\n    a\\-b\na-b\n.fi\n"}, 0, "1 examples run, 0 failed"),
        ("roff marked", {"page.h2m": ".\\\" not run\n.nf\n$ true\n.fi\n"}, 0, "0 examples run"),
        ("stderr is part of the output", {"README.md": "    $ echo oops >&2\n    oops\n"}, 0, "1 examples run, 0 failed"),
    ]

    def test_cases(self):
        for name, files, status, text in self.CASES:
            with self.subTest(name):
                got_status, report = check(files)
                self.assertEqual(got_status, status, report)
                self.assertIn(text, report)


if __name__ == "__main__":
    unittest.main()
