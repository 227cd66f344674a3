#!/usr/bin/env python3
"""Reads every #include of the layered libraries against the table of allowed
layers and fails when a file reaches upward or sideways.

The libraries depend one way: calc < command < locale, platform < study < cli, ui.
A file may include its own layer and the layers below it, nothing else. Every
library exports the source root as its include path, so the compiler cannot
refuse an upward include by itself; this check is what refuses it. Quoted
includes are resolved as the compiler resolves them (the including file's
folder first, then the source root), so "../study/x.h" is caught as well as
"study/x.h". Qt headers are allowed only in the layers built on Qt, and the
calculation (calc/) does no I/O.

tests/, bench/, fuzz/ and tools/ may include any layer and are not read.

Usage: scripts/check-layers.py [SOURCE_ROOT]   (default: the repository root)
Exit status 0 when every include is allowed, 1 when one is not, 2 on a usage error.
"""

import os
import re
import sys

# layer: the layers its files may include (its own included).
ALLOWED = {
    "calc": {"calc"},
    "command": {"calc", "command"},
    "locale": {"calc", "command", "locale"},
    "platform": {"calc", "command", "platform"},
    "study": {"calc", "command", "locale", "platform", "study"},
    "cli": {"calc", "command", "locale", "platform", "study", "cli"},
    "ui": {"calc", "command", "locale", "platform", "study", "ui"},
}
# The layers linked against Qt; everywhere else a Qt header is a fault.
QT_LAYERS = {"locale", "ui"}
# The calculation neither reads nor writes: no stream or file headers there.
NO_IO_LAYERS = {"calc"}
IO_HEADERS = {"iostream", "istream", "ostream", "fstream", "sstream", "cstdio", "stdio.h",
              "filesystem", "print", "format"}
SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp", ".cc", ".cxx")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9]*|qt[a-z]*)(/|$)")


def layer_of(root, path):
    """The layer a file under root belongs to, or None outside every layer."""
    relative = os.path.relpath(path, root)
    top = relative.split(os.sep, 1)[0]
    return top if top in ALLOWED and top != relative else None


def resolve(root, including, name):
    """The file a quoted include names, as the compiler finds it, or None."""
    for base in (os.path.dirname(including), root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def check_file(root, path, layer):
    """The findings of one file, each 'file:line: text'."""
    findings = []
    shown = os.path.relpath(path, root)
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{shown}:{number}"
            if kind == "<":
                if QT_HEADER.match(name) and layer not in QT_LAYERS:
                    findings.append(f"{where}: <{name}> is a Qt header; {layer}/ is not built on Qt")
                elif name in IO_HEADERS and layer in NO_IO_LAYERS:
                    findings.append(f"{where}: <{name}> does I/O; {layer}/ neither reads nor writes")
                continue
            target = resolve(root, path, name)
            if target is None:
                findings.append(f'{where}: "{name}" names no file in the source tree')
                continue
            target_layer = layer_of(root, target)
            if target_layer is None:
                findings.append(f'{where}: "{name}" is outside every layer')
            elif target_layer not in ALLOWED[layer]:
                findings.append(f'{where}: "{name}" is in {target_layer}/, which {layer}/ may not '
                                f"include (allowed: {', '.join(sorted(ALLOWED[layer]))})")
            elif target_layer != layer and not name.startswith(target_layer + "/"):
                findings.append(f'{where}: "{name}" reaches {target_layer}/ without its prefix; '
                                f'write "{os.path.relpath(target, root)}"')
    return findings


def main(argv):
    if len(argv) > 2:
        print("usage: check-layers.py [SOURCE_ROOT]", file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(__file__), ".."))
    findings = []
    files = 0
    for layer in sorted(ALLOWED):
        top = os.path.join(root, layer)
        for folder, subfolders, names in os.walk(top):
            subfolders.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    files += 1
                    findings += check_file(root, os.path.join(folder, name), layer)
    if files == 0:
        # A check that reads nothing proves nothing.
        print(f"check-layers: no source file under {root}", file=sys.stderr)
        return 1
    for finding in findings:
        print(finding)
    print(f"check-layers: {files} files read, {len(findings)} disallowed includes")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
