#!/usr/bin/env python3
"""Runs every shell example of the documentation and diffs its output.

An example is a code block (fenced, or indented by four spaces in Markdown; a
.nf/.fi block in a manual page's roff or help2man source) holding lines that
start with "$ ". Each such line is run with bash from a view of the checkout in
which build/ is the build folder under test, and what it prints (stdout and
stderr) must equal the lines after it, up to the next "$ " line or the block's
end, byte for byte with tabs kept. A command whose output is not shown must be
marked: the line before the block in Markdown is "<!-- not run -->", in roff a
comment line '.\\" not run'. Documents whose name ends in .ru.md (or that sit in
a ru/ folder) run under ru_RU.UTF-8, the rest under C.UTF-8.

usage: check-doc-examples.py SOURCE_DIR BUILD_DIR [FILE...]
Without FILEs it checks the READMEs, every Markdown file under docs/ and the
manual pages' sources under packaging/ (*.h2m, and roff pages *.1 and *.1.in).
"""

import os
import re
import subprocess
import sys
import tempfile

NOT_RUN = "<!-- not run -->"
ROFF_NOT_RUN = '.\\" not run'


class Example:
    def __init__(self, path, line, command, expected, run=True):
        self.path, self.line, self.command, self.expected, self.run = path, line, command, expected, run


def split_block(path, first_line, lines, run):
    """The examples of one block: each "$ " line and the output after it."""
    examples = []
    current = None
    continued = False
    for offset, text in enumerate(lines):
        if continued:
            # A command ending in a backslash goes on on the next line.
            current.command += "\n" + text
            continued = text.endswith("\\")
        elif text.startswith("$ "):
            current = Example(path, first_line + offset, text[2:], [], run)
            examples.append(current)
            continued = text.endswith("\\")
        elif current is not None:
            current.expected.append(text)
    return examples


def markdown_examples(path, text):
    examples = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        marked = i > 0 and lines[i - 1].strip() == NOT_RUN
        if lines[i].startswith("```"):
            start = i + 1
            j = start
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            examples += split_block(path, start + 1, lines[start:j], not marked)
            i = j + 1
            continue
        if lines[i].startswith("    ") and (i == 0 or lines[i - 1].strip() in ("", NOT_RUN)):
            start = i
            j = i
            while j < len(lines) and (lines[j].startswith("    ") or lines[j] == ""):
                # A blank line ends the block unless the block goes on after it.
                if lines[j] == "" and not (j + 1 < len(lines) and lines[j + 1].startswith("    ")):
                    break
                j += 1
            block = [l[4:] for l in lines[start:j]]
            examples += split_block(path, start + 1, block, not marked)
            i = j
            continue
        i += 1
    return examples


ROFF_ESCAPES = [
    ("\\-", "-"), ("\\(aq", "'"), ("\\(rs", "\\"), ("\\(dq", '"'), ("\\e", "\\"),
    ("\\(em", "\u2014"), ("\\(en", "\u2013"), ("\\&", ""), ("\\ ", " "), ("\\t", "\t"),
]


def unroff(line):
    out = []
    i = 0
    while i < len(line):
        for escape, plain in ROFF_ESCAPES:
            if line.startswith(escape, i):
                out.append(plain)
                i += len(escape)
                break
        else:
            out.append(line[i])
            i += 1
    return "".join(out)


def roff_examples(path, text):
    examples = []
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        if lines[i].strip() == ".nf":
            marked = any(lines[k].strip() == ROFF_NOT_RUN for k in range(max(0, i - 3), i))
            start = i + 1
            j = start
            while j < len(lines) and lines[j].strip() != ".fi":
                j += 1
            block = [unroff(l) for l in lines[start:j] if not l.startswith(".")]
            examples += split_block(path, start + 1, block, not marked)
            i = j + 1
            continue
        i += 1
    return examples


def checkout_view(source, build, folder):
    """A folder whose entries are the checkout's, with build/ the build under test."""
    for name in os.listdir(source):
        if name in ("build", ".git"):
            continue
        os.symlink(os.path.join(source, name), os.path.join(folder, name))
    os.symlink(os.path.abspath(build), os.path.join(folder, "build"))


def documents(source):
    import glob
    found = sorted(glob.glob(os.path.join(source, "README*.md")))
    found += sorted(glob.glob(os.path.join(source, "docs", "**", "*.md"), recursive=True))
    for pattern in ("*.h2m", "*.1", "*.1.in", "**/*.h2m", "**/*.1.in"):
        found += sorted(glob.glob(os.path.join(source, "packaging", pattern), recursive=True))
    return sorted(set(found))


def russian(path):
    return path.endswith(".ru.md") or "/ru/" in path or path.endswith(".ru.h2m")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, build, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    if not files:
        files = documents(source)
    examples = []
    for path in files:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if path.endswith(".md"):
            examples += markdown_examples(path, text)
        else:
            examples += roff_examples(path, text)
    failures = 0
    ran = 0
    with tempfile.TemporaryDirectory() as view:
        checkout_view(source, build, view)
        env = dict(os.environ)
        env["PATH"] = os.pathsep.join([os.path.join(view, "build", "cli"), os.path.join(view, "build", "ui"),
                                       env.get("PATH", "")])
        for e in examples:
            where = "%s:%d" % (os.path.relpath(e.path, source), e.line)
            if not e.run:
                continue
            if not e.expected:
                print("%s: '%s' shows no output and is not marked as not run" % (where, e.command))
                failures += 1
                continue
            env["LC_ALL"] = "ru_RU.UTF-8" if russian(e.path) else "C.UTF-8"
            done = subprocess.run(["bash", "-c", e.command], cwd=view, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            got = done.stdout.decode("utf-8", "replace").split("\n")
            if got and got[-1] == "":
                got.pop()
            ran += 1
            if got != e.expected:
                failures += 1
                print("%s: '%s' printed something else:" % (where, e.command))
                for line in difflib_lines(e.expected, got):
                    print("    " + line)
    print("%d examples run, %d failed" % (ran, failures))
    return 1 if failures else 0


def difflib_lines(expected, got):
    import difflib
    return list(difflib.unified_diff(expected, got, "shown", "printed", lineterm="", n=1))


if __name__ == "__main__":
    sys.exit(main())
