#!/usr/bin/env python3
"""The Russian manual pages show the English pages' examples as they are.

docs_examples runs the examples of the English pages' sources; a Russian
catalogue that changed an example's command or output would show one that no
test ran. So every entry of packaging/man-ru/*.po whose text starts with "$ "
(an example block: the command and what it prints) must be translated as
itself, byte for byte.

usage: man_po_examples_test.py SOURCE_DIR
"""

import glob
import os
import re
import sys

ENTRY = re.compile(r'^msgid ((?:".*"\n)+)msgstr ((?:".*"\n)+)', re.M)


def text(quoted):
    return "".join(re.findall(r'^"(.*)"$', quoted, re.M))


def main():
    source = sys.argv[1]
    catalogues = sorted(glob.glob(os.path.join(source, "packaging", "man-ru", "*.po")))
    faults, examples = 0, 0
    for path in catalogues:
        with open(path, encoding="utf-8") as f:
            for m in ENTRY.finditer(f.read()):
                msgid, msgstr = text(m.group(1)), text(m.group(2))
                if not msgid.startswith("$ "):
                    continue
                examples += 1
                if msgstr != msgid:
                    faults += 1
                    print("%s: the example '%s' is translated as something else" %
                          (os.path.relpath(path, source), msgid.split("\\n")[0]))
    if not catalogues or not examples:
        print("no catalogue or no example found under packaging/man-ru")
        faults += 1
    print("%d examples checked, %d differ" % (examples, faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
