#!/usr/bin/env python3
"""Lists the undefined symbols of static libraries with nm and fails on any
transcendental function of the platform's maths library: every figure the
program computes comes from the project's own exp, expm1, log, log1p, sin,
cos, atan2 and erfc, the same bits on every platform. sqrt is allowed (IEEE
754 makes it correctly rounded everywhere), and so are the non-transcendental
helpers (fabs, floor, nextafter, ...).

Usage: check-maths-symbols.py NM LIBRARY...
Exit status 1, with one line "LIBRARY: SYMBOL" per use, when one is found.
"""

import os
import subprocess
import sys

TRANSCENDENTAL = [
    "exp", "exp2", "exp10", "expm1", "log", "log2", "log10", "log1p", "logb",
    "sin", "cos", "tan", "sincos", "asin", "acos", "atan", "atan2",
    "sinh", "cosh", "tanh", "asinh", "acosh", "atanh",
    "erf", "erfc", "pow", "cbrt", "hypot", "tgamma", "lgamma",
]


def forbidden_names():
    names = set()
    for base in TRANSCENDENTAL:
        for variant in (base, base + "f", base + "l"):
            # The C names, glibc's -ffinite-math-only entry points, and the
            # x87 helpers MinGW-w64's runtime exports for some of them.
            names.update({variant, "__%s_finite" % variant, "__mingw_%s" % variant})
    return names


def undefined_symbols(nm, library):
    out = subprocess.run([nm, "--undefined-only", library], check=True,
                         stdout=subprocess.PIPE, text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[-2] == "U":
            yield fields[-1].split("@")[0]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    nm, libraries = sys.argv[1], sys.argv[2:]
    forbidden = forbidden_names()
    found = 0
    for library in libraries:
        symbols = set(undefined_symbols(nm, library))
        print("%s: %d undefined symbols" % (os.path.basename(library), len(symbols)))
        for symbol in sorted(symbols & forbidden):
            print("%s: %s" % (os.path.basename(library), symbol))
            found += 1
    if found:
        print("%d uses of the platform's transcendental functions" % found)
        sys.exit(1)
    print("no transcendental function of the platform's maths library")


if __name__ == "__main__":
    main()
