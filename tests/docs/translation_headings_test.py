#!/usr/bin/env python3
"""Each Russian document under docs/ and its English twin have the same headings at the
same levels, so that neither loses a section the other has.

usage: translation_headings_test.py SOURCE_DIR"""

import glob
import os
import re
import sys

FENCE = re.compile(r"^```")
HEADING = re.compile(r"^(#+) ")


def heading_levels(path):
    levels = []
    fenced = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if FENCE.match(line):
                fenced = not fenced
                continue
            m = None if fenced else HEADING.match(line)
            if m:
                levels.append(len(m.group(1)))
    return levels


def main():
    source = sys.argv[1]
    # The guides and FAQs are translations section by section; the READMEs are
    # each written short for their readers and need not match.
    russian = glob.glob(os.path.join(source, "docs", "**", "*.ru.md"), recursive=True)
    failures = 0
    for ru in sorted(russian):
        en = ru[: -len(".ru.md")] + ".md"
        name = os.path.relpath(ru, source)
        if not os.path.exists(en):
            print("%s has no English twin %s" % (name, os.path.relpath(en, source)))
            failures += 1
            continue
        a, b = heading_levels(ru), heading_levels(en)
        if a != b:
            print("%s: heading levels %s, %s: %s" % (name, a, os.path.relpath(en, source), b))
            failures += 1
    if not russian:
        print("no Russian documents found under %s" % source)
        failures += 1
    print("%d pairs checked, %d differ" % (len(russian), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
