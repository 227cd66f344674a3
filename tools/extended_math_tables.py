#!/usr/bin/env python3
"""Regenerates the tables and split constants of calc/extended_math.cpp with
400-bit arithmetic (mpmath, Debian python3-mpmath).

Every value is rounded once, to nearest with ties to even, from a 400-bit
value: a double to 53 bits, a long double to 64, a table's short high part to
the bits its comment gives. A low part is the rounding of what its high part
left, so that hi + lo carries the next 53 bits.

Usage:
  tools/extended_math_tables.py            prints the C++ declarations
  tools/extended_math_tables.py --check F  compares them, value by value, with
                                           those written in F; exit status 1
                                           when one differs or is missing
"""

import re
import sys
from fractions import Fraction

from mpmath import mp, mpf

mp.prec = 400


def exact(x):
    """The mpf x as an exact fraction."""
    sign, man, exp, _ = mpf(x)._mpf_
    value = Fraction(int(man)) * Fraction(2) ** int(exp)
    return -value if sign else value


def round_bits(x, bits):
    """x rounded to `bits` significant bits, to nearest, ties to even."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    scale = Fraction(2) ** (bits - 1 - e)
    scaled = a * scale
    whole = scaled.numerator // scaled.denominator
    rest = scaled - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return sign * whole / scale


def double(x):
    return round_bits(x, 53)


def long_double(x):
    return round_bits(x, 64)


def split(x, hi_bits):
    """x as hi (hi_bits significant bits) + lo (the next 53)."""
    hi = round_bits(x, hi_bits)
    return hi, double(x - hi)


def double_literal(x):
    return "0.0" if x == 0 else float(x).hex()


def long_double_literal(x):
    """x as glibc's %La writes a long double: 0xh.hhhhhhhhhhhhhhhp+e, with the L suffix."""
    sign = "-" if x < 0 else ""
    a = abs(x)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    significand = a / Fraction(2) ** (e - 63)
    assert significand.denominator == 1, "not a 64-bit value"
    digits = f"{int(significand):016x}"
    fraction = digits[1:].rstrip("0")
    return f"{sign}0x{digits[0]}{'.' + fraction if fraction else ''}p{e - 3:+d}L"


def constants():
    """Name -> (C++ type, exact value), in the order of the source."""
    ln2 = mp.log(2)
    pi = mp.pi
    ln2_over_128 = exact(ln2 / 128)
    pi_over_64 = exact(pi / 64)
    ln2_hi = round_bits(ln2_over_128, 42)
    pi1 = round_bits(pi_over_64, 39)
    pi2 = round_bits(pi_over_64 - pi1, 39)
    pi3 = round_bits(pi_over_64 - pi1 - pi2, 39)
    f = Fraction
    return {
        "kInvLn2Over128": ("double", double(exact(128 / ln2))),
        "kLn2Hi": ("double", ln2_hi),
        "kLn2Lo": ("double", double(ln2_over_128 - ln2_hi)),
        "kExpC3": ("double", double(f(1, 6))),
        "kExpC4": ("double", double(f(1, 24))),
        "kExpC5": ("double", double(f(1, 120))),
        "kExpC6": ("double", double(f(1, 720))),
        "kInvPiOver64": ("double", double(exact(64 / pi))),
        "kPi1": ("double", pi1),
        "kPi2Long": ("long double", long_double(pi_over_64 - pi1)),
        "kPi2": ("double", pi2),
        "kPi3": ("double", pi3),
        "kPi4": ("long double", long_double(pi_over_64 - pi1 - pi2 - pi3)),
        "kSinS3": ("long double", long_double(f(-1, 6))),
        "kSinS5": ("double", double(f(1, 120))),
        "kSinS7": ("double", double(f(-1, 5040))),
        "kSinS9": ("double", double(f(1, 362880))),
        "kCosC2": ("double", double(f(-1, 2))),
        "kCosC4": ("double", double(f(1, 24))),
        "kCosC6": ("double", double(f(-1, 720))),
        "kCosC8": ("double", double(f(1, 40320))),
    }


def sin_of_multiple_of_pi_over_64(j):
    """sin(j pi/64), exact where it is 0 or +-1."""
    j %= 128
    if j % 64 == 0:
        return Fraction(0)
    if j % 64 == 32:
        return Fraction(1 if j == 32 else -1)
    return exact(mp.sin(j * mp.pi / 64))


def tables():
    """Name -> list of (hi, lo) pairs."""
    return {
        # 2^(j/128): hi to 53 bits.
        "kExp2Table": [split(exact(mp.power(2, mpf(j) / 128)), 53) for j in range(128)],
        # sin(j pi/64): hi to 32 bits, so that its product with a 32-bit remainder is exact.
        "kSinTable": [split(sin_of_multiple_of_pi_over_64(j), 32) for j in range(128)],
    }


def declarations():
    lines = []
    for name, (kind, value) in constants().items():
        literal = long_double_literal(value) if kind == "long double" else double_literal(value)
        lines.append(f"constexpr {kind} {name} = {literal};")
    for name, entries in tables().items():
        lines.append(f"constexpr TableEntry {name}[{len(entries)}] = {{")
        lines += [f"    {{{double_literal(hi)}, {double_literal(lo)}}}," for hi, lo in entries]
        lines.append("};")
    return "\n".join(lines) + "\n"


def literal_value(text):
    """The exact value of a C++ floating literal (decimal or hexadecimal)."""
    text = text.strip().rstrip("Ll")
    sign = 1
    if text.startswith("-"):
        sign, text = -1, text[1:]
    hexadecimal = re.fullmatch(r"0[xX]([0-9a-fA-F]*)\.?([0-9a-fA-F]*)[pP]([+-]?\d+)", text)
    if hexadecimal:
        whole, fraction, exponent = hexadecimal.groups()
        digits = int((whole + fraction) or "0", 16)
        return sign * Fraction(digits) * Fraction(2) ** (int(exponent) - 4 * len(fraction))
    return sign * Fraction(text)


def check(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    failures = []
    for name, (kind, value) in constants().items():
        found = re.search(rf"constexpr\s+{kind}\s+{name}\s*=\s*([^;]+);", source)
        if not found:
            failures.append(f"{name}: no 'constexpr {kind} {name}' in {path}")
        elif literal_value(found.group(1)) != value:
            failures.append(f"{name}: {found.group(1).strip()} written, {float(value)!r} computed")
    for name, entries in tables().items():
        found = re.search(rf"constexpr\s+TableEntry\s+{name}\[(\d+)\]\s*=\s*\{{(.*?)\}};", source, re.S)
        if not found:
            failures.append(f"{name}: no table {name} in {path}")
            continue
        written = re.findall(r"\{\s*([^,{}]+),\s*([^,{}]+)\}", found.group(2))
        if int(found.group(1)) != len(entries) or len(written) != len(entries):
            failures.append(f"{name}: {len(written)} entries written, {len(entries)} computed")
            continue
        for j, ((hi_text, lo_text), (hi, lo)) in enumerate(zip(written, entries)):
            if literal_value(hi_text) != hi or literal_value(lo_text) != lo:
                failures.append(f"{name}[{j}]: {{{hi_text.strip()}, {lo_text.strip()}}} written, "
                                f"{{{double_literal(hi)}, {double_literal(lo)}}} computed")
    for failure in failures:
        print(failure)
    count = len(constants()) + sum(len(e) for e in tables().values())
    print(f"extended_math_tables: {count} values compared, {len(failures)} differ")
    return 1 if failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        return check(argv[2])
    if len(argv) == 1:
        sys.stdout.write(declarations())
        return 0
    print("usage: extended_math_tables.py [--check FILE]", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
