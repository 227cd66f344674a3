#!/usr/bin/env python3
"""pik-calc's options, both ways.

Every option of `pik-calc --help` appears in the manual page help2man makes
from it with packaging/pik-calc.h2m, in docs/reference/options.md and in the
bash completion; and every pik-calc option the documents (README*.md and
docs/**/*.md) name exists in --help. A document names an option in a code
span or a code block line: the options after "pik-calc" on it (up to a pipe,
";" or "&&"), or every option of a span that starts with one ("--wire").
Options of other programs (cmake --build, man --warnings) are not read.
Each README's synopsis, the code block after a line "<!-- synopsis -->",
equals the usage lines that --help opens with ("Usage: " and "  or:  " cut).

usage: options_test.py PIK_CALC SOURCE_DIR [STALE...]
A STALE option is one a document names that --help lacks and that is known
and being mended: it is reported, and fails the test once a document no
longer names it (so that the exception cannot outlive the fault).
"""

import glob
import os
import re
import subprocess
import sys
import tempfile

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9-]*)")
HELP_LINE = re.compile(r"^  (-[^ ].*?)(?:  |$)")
CODE_SPAN = re.compile(r"`([^`\n]+)`")


def help_options(pik_calc):
    text = subprocess.run([pik_calc, "--help"], check=True, stdout=subprocess.PIPE).stdout.decode()
    options = set()
    for line in text.split("\n"):
        m = HELP_LINE.match(line)
        if m:
            options |= set(OPTION.findall(m.group(1)))
    return options


def usage_lines(help_text):
    """The synopsis --help opens with: its "Usage:" line and the "or:" lines after it."""
    lines = help_text.split("\n")
    if not lines or not lines[0].startswith("Usage: "):
        return []
    usage = [lines[0][len("Usage: "):]]
    for line in lines[1:]:
        if not line.startswith("  or:  "):
            break
        usage.append(line[len("  or:  "):])
    return usage


def synopsis(path):
    """The lines of the code block after the synopsis marker, or None."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if line.strip() == "<!-- synopsis -->" and i + 1 < len(lines) and lines[i + 1] == "```":
            end = lines.index("```", i + 2) if "```" in lines[i + 2:] else len(lines)
            return lines[i + 2:end]
    return None


def manual_page(pik_calc, source):
    with tempfile.TemporaryDirectory() as tmp:
        page = os.path.join(tmp, "pik-calc.1")
        subprocess.run(["help2man", "-N", "-L", "C.UTF-8", "--version-string=0",
                        "--include=" + os.path.join(source, "packaging", "pik-calc.h2m"),
                        "--output=" + page, pik_calc], check=True)
        with open(page, encoding="utf-8") as f:
            return re.sub(r"\\f[BIRP]", "", f.read()).replace("\\-", "-")


def named_options(code):
    """The pik-calc options one code span or code line names: long ones, and
    -h (the window's own single-dash Qt options are no pik-calc's)."""
    found = set()
    if code.lstrip().startswith("--") or code.strip() == "-h":
        found = set(OPTION.findall(code))
    for m in re.finditer(r"pik-calc\b", code):
        found |= set(OPTION.findall(re.split(r"\||;|&&", code[m.end():])[0]))
    return {o for o in found if o.startswith("--") or o == "-h"}


def document_options(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    options = {}
    in_block = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            in_block = not in_block
            continue
        pieces = [line] if in_block or line.startswith("    ") else CODE_SPAN.findall(line)
        for piece in pieces:
            for option in named_options(piece):
                options.setdefault(option, number)
    return options


def main():
    pik_calc, source, stale = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    options = help_options(pik_calc)
    failures = []
    if len(options) < 2:
        failures.append("no options read from --help")
    with open(os.path.join(source, "docs", "reference", "options.md"), encoding="utf-8") as f:
        reference = set()
        for line in f:
            if line.startswith("| `-"):
                reference |= set(OPTION.findall(line.split("|")[1]))
    with open(os.path.join(source, "packaging", "pik-calc.bash-completion"), encoding="utf-8") as f:
        completion = set(OPTION.findall(f.read()))
    page = set(OPTION.findall(manual_page(pik_calc, source)))
    for option in sorted(options):
        for name, found in [("the manual page", page), ("docs/reference/options.md", reference),
                            ("packaging/pik-calc.bash-completion", completion)]:
            if option not in found:
                failures.append("%s of --help is not in %s" % (option, name))
    for option in sorted(reference - options):
        failures.append("docs/reference/options.md names %s, which --help lacks" % option)
    help_text = subprocess.run([pik_calc, "--help"], check=True,
                               stdout=subprocess.PIPE).stdout.decode()
    usage = usage_lines(help_text)
    if not usage:
        failures.append("--help opens with no 'Usage:' line")
    for path in sorted(glob.glob(os.path.join(source, "README*.md"))):
        name = os.path.relpath(path, source)
        shown = synopsis(path)
        if shown is None:
            failures.append("%s has no synopsis (a code block after <!-- synopsis -->)" % name)
        elif shown != usage:
            failures.append("%s's synopsis is not --help's usage lines:\n  %s\nagainst\n  %s" %
                            (name, "\n  ".join(shown), "\n  ".join(usage)))
    documents = glob.glob(os.path.join(source, "README*.md"))
    documents += glob.glob(os.path.join(source, "docs", "**", "*.md"), recursive=True)
    still_stale = set()
    for path in sorted(documents):
        for option, line in sorted(document_options(path).items()):
            if option in options:
                continue
            where = "%s:%d names %s, which --help lacks" % (os.path.relpath(path, source), line,
                                                          option)
            if option in stale:
                still_stale.add(option)
                print("known, being mended: " + where)
            else:
                failures.append(where)
    for option in sorted(stale - still_stale):
        failures.append("%s is passed as stale but no document names it: drop it" % option)
    for failure in failures:
        print(failure)
    print("%d options, %d documents, %d faults" % (len(options), len(documents), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
