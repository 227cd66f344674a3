#!/usr/bin/env python3
"""Regenerates the 40-digit references of the pulse analysis's tests
(tests/calc/analysis_test.cpp: each case's peak current, its time, the charge
and the I2t over the span the peak search samples), with mpmath (Debian
python3-mpmath) at 50 digits.

The cases, their inputs and the initial texts they start from are read from
the test file itself, so a new case is covered as soon as it is written. The
inputs are taken as the decimal numbers written there, not as their long
double roundings; the regime of a discharge is decided on exact rationals.

The currents are written independently of the program's code:
- mains: while the mains drives (series resistance Rs = R + Ri) the current is
  the convolution (Um/L) * integral of e^(-Rs (t-u)/L) sin(w u) du, in its
  well-known closed form; with the mains off it decays through R with L/R; a
  third half-cycle adds a new driven response to the decay of what is left
  through Rs;
- capacitor bank: i = (UC/L) e^(-a t) sinh(b t)/b with a = Rt/(2L) and
  b^2 = a^2 - 1/(LC), one formula for all three regimes (b imaginary: sin;
  b = 0: t).
The peak is found by sampling every piece densely (linear and geometric
steps) and refining the best sample by a root of the derivative; the
integrals by tanh-sinh quadrature on each piece, split finely.

Usage:
  tools/pulse_references.py [TEST_FILE]          prints each case's Reference{...}
  tools/pulse_references.py --check [TEST_FILE]  compares them with those written;
                                                 exit status 1 when one differs
Default TEST_FILE: tests/calc/analysis_test.cpp beside this script's folder.
"""

import os
import re
import sys
from concurrent.futures import ProcessPoolExecutor
from fractions import Fraction

from mpmath import mp, mpf

mp.dps = int(os.environ.get("PULSE_REFERENCES_DIGITS", "40"))
# Subintervals of the quadrature: tanh-sinh converges fast on each smooth one.
QUAD_LINEAR = int(os.environ.get("PULSE_REFERENCES_LINEAR", "10"))
QUAD_PER_DECADE = 1

# How closely a written reference must agree: far below the tests' own
# tolerances (1e-9 to 1e-12), loose enough for a literal of 19 or 20 digits.
AGREEMENT = mpf("1e-18")

OMEGA = Fraction("314.15926")  # the program's mains angular frequency, rad/s
T1, T2, T3 = Fraction(1, 100), Fraction(2, 100), Fraction(3, 100)


def num(x):
    """An exact fraction as an mpf (rounded once to the working precision)."""
    return mpf(x.numerator) / x.denominator if isinstance(x, Fraction) else mpf(x)


def literal(text):
    """A C++ literal such as 1.85L, 1e-6L or 30 as an exact fraction."""
    return Fraction(text.strip().rstrip("Ll"))


def read_test_file(path):
    """The initial texts and the cases: (name, capacitor, inputs, regime, reference or None)."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    body = re.search(r"TPulseParams initial_params\(\)\s*\{(.*?)\n\}", source, re.S)
    initial = {name: literal(value) for name, value in
               re.findall(r"p\.(\w+)\s*=\s*([-+0-9.eE]+L?)\s*;", body.group(1) if body else "")}
    case = re.compile(
        r'\{\s*"(\w+)",\s*(true|false),\s*\{([^{}]*)\},\s*PulseRegime::(\w+),\s*'
        r"(?:Reference\{([^{}]*)\}|std::nullopt)", re.S)
    cases = []
    for name, capacitor, inputs, regime, reference in case.findall(source):
        given = {k: literal(v) for k, v in re.findall(r"\.(\w+)\s*=\s*([-+0-9.eE]+L?)", inputs)}
        written = [x.strip() for x in reference.split(",")] if reference else None
        cases.append((name, capacitor == "true", {**initial, **given}, regime, written))
    return cases


def mains_current(p):
    """The mains pulse's pieces: a list of (start, end, current function)."""
    R, L, Ri = num(p["R"]), num(p["L"]), num(p["Ri"])
    Rs = R + Ri
    w = num(OMEGA)
    Um = mp.sqrt(2) * num(p["Ed"])
    A = L * Um / (Rs**2 + (L * w) ** 2)

    def driven(s):
        return A * ((Rs / L) * mp.sin(w * s) - w * mp.cos(w * s) + w * mp.exp(-Rs * s / L))

    def decay(i0, t0):
        return lambda t: i0 * mp.exp(-R * (t - t0) / L)

    fastest = min(L / Rs, 1 / w)
    t1, t2, t3 = num(T1), num(T2), num(T3)
    span = mpf(10001) / 10000  # 10001 steps of 0.1 ms
    if p["TImp"] != 30:
        return [(0, t1, driven), (t1, span, decay(driven(t1), t1))], span, fastest
    i2 = decay(driven(t1), t1)(t2)

    def third(t):
        return i2 * mp.exp(-Rs * (t - t2) / L) + driven(t - t2)

    return [(0, t1, driven), (t1, t2, decay(driven(t1), t1)), (t2, t3, third),
            (t3, span, decay(third(t3), t3))], span, fastest


def ulp64(x):
    """The spacing of 64-bit-significand numbers at the positive fraction x."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    return Fraction(2) ** (e - 63)


def capacitor_current(p):
    """The discharge's one piece, its span and its regime."""
    L, C, UC = p["L"], p["C"], p["UC"]
    Rt = p["R"] + p["RiC"]
    a = Rt / (2 * L)
    d = a * a - 1 / (L * C)  # exact: the regime is not a rounding's choice
    regime = "Overdamped" if d > 0 else "Oscillatory" if d < 0 else "CriticallyDamped"
    # The program's rule: within 16 ulps (64-bit significand) of 4 L, Rt^2 C = 4 L
    # is critical, and the critically damped formula runs.
    if abs(Rt * Rt * C - 4 * L) <= 16 * ulp64(4 * L):
        regime = "CriticallyDamped"
    a, k = num(a), num(UC) / num(L)
    if d > 0:
        b = mp.sqrt(num(d))
        shape = lambda t: mp.sinh(b * t) / b
    elif d < 0:
        b = mp.sqrt(-num(d))
        shape = lambda t: mp.sin(b * t) / b
    else:
        shape = lambda t: t
    # 5001 steps of a hundredth of the undamped period, 62.831852 standing for 20 pi.
    span = 5001 * (mp.sqrt(num(L) * num(C)) * mpf("62.831852")) * mpf("0.001")
    fastest = 1 / (a + mp.sqrt(abs(num(d))))
    return [(0, span, lambda t: k * mp.exp(-a * t) * shape(t))], span, regime, fastest


def subdivision(start, end, linear, per_decade, fastest):
    """Points that resolve a piece: linear steps, and geometric ones towards its
    start, where a transient as fast as the time constant `fastest` lives."""
    start, end = mpf(start), mpf(end)
    width = end - start
    points = {start + width * j / linear for j in range(linear + 1)}
    step = mpf(10) ** (-mpf(1) / per_decade)
    offset = width * step
    while offset > fastest / 100:
        points.add(start + offset)
        offset *= step
    return sorted(points)


def peak(pieces, fastest):
    """The largest current on the pieces and its time."""
    best = (mpf("-inf"), mpf(0))
    for start, end, f in pieces:
        points = subdivision(start, end, 400, 8, fastest)
        values = [f(t) for t in points]
        j = max(range(len(points)), key=lambda n: values[n])
        candidate = (values[j], points[j])
        if 0 < j < len(points) - 1:
            slope = lambda t: mp.diff(f, t)
            lo, hi = points[j - 1], points[j + 1]
            if slope(lo) > 0 > slope(hi):
                t = mp.findroot(slope, (lo, hi), solver="anderson")
                candidate = max(candidate, (f(t), t))
        best = max(best, candidate)
    return best


def integral(pieces, power, fastest):
    return sum(mp.quad(lambda t: f(t) ** power,
                       subdivision(start, end, QUAD_LINEAR, QUAD_PER_DECADE, fastest))
               for start, end, f in pieces)


def references(case):
    _, capacitor, p, _, _ = case
    if capacitor:
        pieces, span, regime, fastest = capacitor_current(p)
    else:
        (pieces, span, fastest), regime = mains_current(p), "Mains"
    current, time = peak(pieces, fastest)
    return regime, [current, time, integral(pieces, 1, fastest), integral(pieces, 2, fastest)]


def main(argv):
    args = argv[1:]
    checking = bool(args) and args[0] == "--check"
    if checking:
        args = args[1:]
    if len(args) > 1:
        print("usage: pulse_references.py [--check] [TEST_FILE]", file=sys.stderr)
        return 2
    path = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                             "tests", "calc", "analysis_test.cpp")
    cases = read_test_file(path)
    if not cases:
        print(f"pulse_references: no case read from {path}")
        return 1
    failures = 0
    compared = 0
    # One process a case: the cases are independent and the quadratures slow.
    with ProcessPoolExecutor() as pool:
        computed = list(pool.map(references, cases))
    for (name, _, _, regime, written), (computed_regime, values) in zip(cases, computed):
        text = ", ".join(mp.nstr(v, 20, min_fixed=-4, max_fixed=6) + "L" for v in values)
        if not checking:
            print(f"{name}: PulseRegime::{computed_regime}, Reference{{{text}}}")
            continue
        problems = []
        if computed_regime != regime:
            problems.append(f"regime {regime} written, {computed_regime} computed")
        if written is not None:
            compared += 1
            for label, w, v in zip(("current", "time", "charge", "i2t"), written, values):
                if abs(num(literal(w)) - v) > AGREEMENT * abs(v):
                    problems.append(f"{label} {w} written, {mp.nstr(v, 20)} computed")
        for problem in problems:
            print(f"{name}: {problem}")
        failures += bool(problems)
    if checking:
        print(f"pulse_references: {len(cases)} cases read, {compared} references compared, "
              f"{failures} cases differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
