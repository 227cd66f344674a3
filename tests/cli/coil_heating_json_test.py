#!/usr/bin/env python3
"""pik-calc --json's coil heating against the formula computed apart.

For a table of materials, cross-sections and circuits, the whole pulse's
I2t is integrated with mpmath from the current's closed forms as
tools/pulse_references.py writes them (sharing nothing with the program's
integrals), and the adiabatic rise from 20 C,
    dT = (exp(alpha rho20 I2t / (gamma c A^2)) - 1) / alpha,
and the hot resistance R (1 + alpha dT) are computed from the materials'
constants as their standards give them (annealed copper of IEC 60028,
hard-drawn aluminium of IEC 60889, handbook specific heats). A sweep with a
limit on the rise shows the key reaching the studies: each point passes
exactly when its own rise meets the limit.

usage: coil_heating_json_test.py PIK_CALC SOURCE_DIR
"""

import json
import os
import subprocess
import sys
from fractions import Fraction

SOURCE_DIR = sys.argv[2]
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
os.environ.setdefault("PULSE_REFERENCES_DIGITS", "30")
import pulse_references as ref  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

mp.dps = 30

# rho20 (ohm m), alpha (1/K), density (kg/m^3), specific heat (J/(kg K)).
MATERIALS = {
    "copper": (mpf(1) / 58 * mpf("1e-6"), mpf("0.00393"), mpf(8890), mpf(385)),
    "aluminium": (mpf("0.028264e-6"), mpf("0.00403"), mpf(2703), mpf(897)),
}

WINDOW = {"R": "0.1", "L": "0.001", "Ed": "220", "Ri": "0.25", "TImp": "10",
          "C": "1000", "UC": "300", "RiC": "0.15"}

# name, source, inputs beyond the window's, material, area as typed, separator
CASES = [
    ("copper on the window's mains", "mains", {}, "copper", "1", "."),
    ("aluminium, 30 ms", "mains", {"TImp": "30"}, "aluminium", "0.75", "."),
    ("copper, slow load, comma", "mains", {"R": "0,5", "L": "0,02"}, "copper", "0,25", ","),
    ("aluminium on a ringing bank", "capacitor", {}, "aluminium", "0.1", "."),
    ("copper on an overdamped bank", "capacitor", {"R": "3"}, "copper", "0.02", "."),
]


def pik_calc(args):
    r = subprocess.run([sys.argv[1]] + args, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"pik-calc {' '.join(args)}: exit {r.returncode}: {r.stderr}")
    return r.stdout


def whole_i2t(source, texts):
    p = {k: Fraction(v.replace(",", ".")) for k, v in texts.items()}
    p["C"] = p["C"] / 1000000  # typed in microfarads
    if source == "capacitor":
        pieces, _, _, fastest = ref.capacitor_current(p)
    else:
        pieces, _, fastest = ref.mains_current(p)
    return ref.integral(pieces, 2, fastest)


def expected(material, area_mm2, i2t, r_cold):
    rho, alpha, gamma, c = MATERIALS[material]
    area = area_mm2 * mpf("1e-6")
    rise = (mp.exp(alpha * rho * i2t / (gamma * c * area**2)) - 1) / alpha
    return rise, r_cold * (1 + alpha * rise)


def close(got, want, tolerance=mpf("1e-9")):
    return got is not None and abs(mpf(got) / want - 1) <= tolerance


def main():
    failures = []
    for name, source, given, material, area, sep in CASES:
        texts = {k: v.replace(".", sep) for k, v in WINDOW.items()}
        texts.update(given)
        args = [f"--separator={sep}", f"--source={source}", "--json", f"--wire={material}",
                f"--wire-area={area}"] + [f"--{k}={v}" for k, v in given.items()]
        j = json.loads(pik_calc(args))
        if not j["span"]["complete"]:
            failures.append(f"{name}: the span does not hold the whole pulse")
            continue
        i2t = whole_i2t(source, texts)
        rise, hot = expected(material, mpf(area.replace(",", ".")),
                             i2t, mpf(texts["R"].replace(",", ".")))
        got_rise, got_hot = j["coil_temperature_rise_K"], j["coil_resistance_hot_ohm"]
        print(f"{name}: rise {got_rise} K (reference {mp.nstr(rise, 17)}), "
              f"hot {got_hot} ohm (reference {mp.nstr(hot, 17)})")
        if not close(got_rise, rise) or not close(got_hot, hot):
            failures.append(f"{name}: {got_rise} K, {got_hot} ohm against "
                            f"{mp.nstr(rise, 17)} K, {mp.nstr(hot, 17)} ohm")
        if rise < 1:
            failures.append(f"{name}: a rise of {mp.nstr(rise, 5)} K tests little")
        if "coil_temperature_rise_K" in j["unavailable"]:
            failures.append(f"{name}: a reason beside a number")

    # Without a wire both keys are null with the one reason.
    j = json.loads(pik_calc(["--separator=.", "--json"]))
    for key in ("coil_temperature_rise_K", "coil_resistance_hot_ohm"):
        if j[key] is not None or j["unavailable"].get(key) != "no coil wire given":
            failures.append(f"no wire: {key} is {j[key]!r}, {j['unavailable'].get(key)!r}")

    # A limit on the rise in a sweep: each point's pass is its own rise's.
    limit = 20
    lines = pik_calc(["--separator=.", "--json", "--wire=copper", "--wire-area=0.75",
                      "--sweep=R=0.05:0.5:7", f"--limit=coil_temperature_rise_K<={limit}"])
    passes = set()
    for line in lines.splitlines():
        point = json.loads(line)
        rise = point["coil_temperature_rise_K"]
        if point["pass"] != (rise <= limit):
            failures.append(f"sweep R={point['inputs']['R']}: rise {rise} K, pass {point['pass']}")
        passes.add(point["pass"])
    if passes != {True, False}:
        failures.append(f"the sweep's points all came out {passes}: the limit tests little")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
