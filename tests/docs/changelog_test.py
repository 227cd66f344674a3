#!/usr/bin/env python3
"""The newest CHANGELOG.md entry, the AppStream metadata's newest release, the
Debian changelog's first entry and the project's version agree.

usage: changelog_test.py SOURCE_DIR PROJECT_VERSION"""

import re
import sys
import xml.etree.ElementTree as ET


def main():
    source, version = sys.argv[1], sys.argv[2]
    faults = []
    with open(source + "/CHANGELOG.md", encoding="utf-8") as f:
        m = re.search(r"^## (\S+) \((\d{4}-\d\d-\d\d)\)", f.read(), re.M)
    if not m:
        print("CHANGELOG.md has no '## VERSION (YYYY-MM-DD)' entry")
        return 1
    changelog_version, changelog_date = m.groups()
    release = ET.parse(source + "/packaging/org.example.pik.metainfo.xml").find("releases/release")
    with open(source + "/packaging/changelog", encoding="utf-8") as f:
        debian = re.match(r"pik \(([^-)]+)-\d+\)", f.readline())
    pairs = [
        ("project version", version),
        ("AppStream release", release.get("version")),
        ("Debian changelog", debian.group(1) if debian else None),
    ]
    for name, value in pairs:
        if value != changelog_version:
            faults.append("%s is %s, CHANGELOG.md's newest entry %s" % (name, value, changelog_version))
    if release.get("date") != changelog_date:
        faults.append("AppStream release date %s, CHANGELOG.md %s" % (release.get("date"), changelog_date))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
