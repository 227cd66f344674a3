#!/usr/bin/env python3
"""pik-calc.exe under Wine against the Linux build's pik-calc, byte for byte.

Every mode and option is run by both programs with the same arguments, input and
locale: single runs (the three lines, --json, --waveform, --ranges=open), linear,
two-input and :log sweeps, uniform and normal tolerance studies, --batch on
docs/loads.tsv and on random lines at --jobs=1 and 8 (tab-separated and JSON),
usage errors, --help and --version; part of them also under ru_RU.UTF-8 with no
--separator, where the decimal comma comes from the locale on both systems.
Standard output, standard error and the exit status must be the same.

usage: golden_test.py LINUX_PIK_CALC WINDOWS_LAUNCHER SOURCE_DIR
The launcher runs pik-calc.exe under Wine with its arguments.
"""

import concurrent.futures
import os
import random
import subprocess
import sys


def random_number(rng):
    """A decimal text as people and programs write them, sometimes not a number."""
    kind = rng.random()
    if kind < 0.05:
        return rng.choice(["", "abc", "1e", "--1", "1.2.3", "inf", "nan", "0x10", " 7 ", "1e99999"])
    magnitude = 10 ** rng.uniform(-6, 6)
    if kind < 0.4:
        text = "%.*g" % (rng.randint(1, 20), magnitude)
    elif kind < 0.7:
        text = "%.*f" % (rng.randint(0, 8), magnitude)
    else:
        text = "%.*e" % (rng.randint(0, 19), magnitude)
    if rng.random() < 0.05:
        text = "-" + text
    return text


def random_batch(rng, count):
    lines = ["source\tR\tL\tEd\tRi\tTImp\tC\tUC\tRiC"]
    for _ in range(count):
        if rng.random() < 0.01:
            lines.append("")
            continue
        source = rng.choice(["mains", "capacitor"])
        fields = [random_number(rng) for _ in range(8)]
        # Realistic circuits most of the time, so that most lines calculate.
        if rng.random() < 0.8:
            fields[0] = "%.4g" % rng.uniform(0.001, 5)
            fields[1] = "%.4g" % (10 ** rng.uniform(-5, 0))
            fields[2] = "%.4g" % rng.uniform(1, 220)
            fields[3] = "%.4g" % rng.uniform(0, 2)
            fields[4] = rng.choice(["10", "30"])
            fields[5] = "%.4g" % rng.uniform(100, 1000)
            fields[6] = "%.4g" % rng.uniform(1, 300)
            fields[7] = "%.4g" % rng.uniform(0, 2)
        lines.append("\t".join([source] + fields))
    return ("\n".join(lines) + "\n").encode()


def cases(source_dir):
    with open(os.path.join(source_dir, "docs", "loads.tsv"), "rb") as f:
        loads = f.read()
    rng = random.Random(20261222)
    batch = random_batch(rng, 6000)
    c = "C.UTF-8"
    ru = "ru_RU.UTF-8"
    dot = ["--separator=."]
    bank = ["--source=capacitor", "--C=470", "--UC=250", "--RiC=0.05"]
    yield "help", ["--help"], b"", c
    yield "version", ["--version"], b"", c
    yield "unknown option", ["--frobnicate"], b"", c
    yield "bad jobs", ["--jobs=0", "--batch"], b"", c
    yield "single defaults", dot, b"", c
    for name, args in [
        ("single mains", ["--R=0.1", "--L=0.001", "--Ed=220", "--Ri=0.25", "--TImp=30"]),
        ("single mains 10 ms", ["--R=2", "--L=0.5", "--TImp=10"]),
        ("single capacitor", bank + ["--R=0.1", "--L=0.001"]),
        ("single capacitor underdamped", bank + ["--R=0.001", "--L=0.01", "--RiC=0"]),
        ("single not a number", ["--R=abc"]),
        ("single out of range", ["--Ed=400"]),
        ("single open ranges", ["--ranges=open", "--Ed=400", "--R=0.01", "--L=1e-5"]),
        ("single extreme inputs", ["--R=1e-300", "--L=1e4000", "--Ri=0"]),
        ("single tiny inductance", bank + ["--L=1e-12", "--R=1e-9", "--RiC=1e-9"]),
    ]:
        yield name, dot + args, b"", c
        yield name + " --json", dot + args + ["--json"], b"", c
    for name, args in [
        ("waveform mains 30 ms", ["--R=0.1", "--L=0.001", "--TImp=30"]),
        ("waveform mains 10 ms", ["--R=1", "--L=0.01"]),
        ("waveform capacitor", bank + ["--R=0.01", "--L=0.0001"]),
    ]:
        yield name, dot + args + ["--waveform"], b"", c
    yield "sweep linear", dot + ["--sweep=R=0.05:2:40", "--L=0.01"], b"", c
    yield "sweep two inputs", dot + ["--sweep=R=0.05:2:5", "--sweep=TImp=10:30:2"], b"", c
    yield "sweep log", dot + ["--sweep=L=1e-6:1:300:log"], b"", c
    yield "sweep log capacitor", dot + bank + ["--sweep=C=100:1000:200:log", "--sweep=R=0.001:1:7:log"], b"", c
    yield "sweep json", dot + ["--sweep=Ed=10:220:50", "--json"], b"", c
    yield "sweep bad text", dot + ["--sweep=R=1:2"], b"", c
    for jobs in ["--jobs=1", "--jobs=8"]:
        yield "tolerance uniform mains " + jobs, dot + [jobs, "--tolerance=R=10,L=5,Ed=10,Ri=20", "--Ed=200", "--samples=200000"], b"", c
        yield "tolerance normal capacitor " + jobs, dot + bank + [jobs, "--tolerance=C=10,L=5,UC=10,R=10", "--distribution=normal", "--samples=200000", "--seed=7"], b"", c
    yield "tolerance asymmetric json", dot + bank + ["--tolerance=C=-20/+80,L=10,UC=5", "--json", "--samples=50000"], b"", c
    yield "tolerance normal mains json", dot + ["--tolerance=R=5,L=5", "--distribution=normal", "--json", "--samples=50000", "--seed=3"], b"", c
    for jobs in ["--jobs=1", "--jobs=8"]:
        yield "batch loads.tsv " + jobs, dot + ["--batch", jobs], loads, c
        yield "batch loads.tsv json " + jobs, dot + ["--batch", "--json", jobs], loads, c
        yield "batch random " + jobs, dot + ["--batch", jobs], batch, c
        yield "batch random json " + jobs, dot + ["--batch", "--json", jobs], batch, c
    yield "batch bad line", dot + ["--batch"], b"mains\t1\n", c
    yield "batch utf-16", dot + ["--batch"], b"\xff\xfes\x00o\x00\n\x00", c
    yield "batch UTF-8 separator", ["--batch", "--separator=\u00b7"], loads.replace(b"0.", "0\u00b7".encode()), c
    # The separator from the locale: a comma under ru_RU on both systems.
    yield "ru single", ["--R=0,1", "--L=0,001"], b"", ru
    yield "ru single json", ["--R=0,1", "--L=0,001", "--json"], b"", ru
    yield "ru single dot is no number", ["--R=0.1"], b"", ru
    yield "ru sweep", ["--sweep=R=0,05:2:9", "--sweep=L=0,001:1:4:log"], b"", ru
    yield "ru tolerance", bank + ["--tolerance=C=10,UC=5", "--samples=20000"], b"", ru
    yield "ru batch loads.tsv", ["--batch"], loads, ru
    yield "ru batch random", ["--batch", "--jobs=8"], batch.replace(b".", b","), ru


def run(command, args, stdin, locale):
    env = dict(os.environ)
    env["LC_ALL"] = locale
    done = subprocess.run(command + args, input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, env=env, timeout=300)
    return done.returncode, done.stdout, done.stderr


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return i
    return min(len(a), len(b))


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    linux, launcher, source_dir = [sys.argv[1]], [sys.argv[2]], sys.argv[3]
    if not os.access(linux[0], os.X_OK):
        print("no Linux build at %s (configure with -DPIK_LINUX_PIK_CALC=...)" % linux[0])
        return 1
    # Each case runs on a thread of its own: a Wine process takes seconds to start
    # and end, which would otherwise add up.
    def compare(case):
        name, args, stdin, locale = case
        want = run(linux, args, stdin, locale)
        got = run(launcher, args, stdin, locale)
        for what, w, g in zip(("exit status", "stdout", "stderr"), want, got):
            if w == g:
                continue
            if what == "exit status":
                return "%s [%s]: exit status differs: Linux %d, Windows %d" % (name, locale, w, g)
            i = first_difference(w, g)
            return ("%s [%s]: %s differs at byte %d of %d/%d: Linux %r, Windows %r"
                    % (name, locale, what, i, len(w), len(g), w[max(0, i - 40):i + 40],
                       g[max(0, i - 40):i + 40]))
        return None

    all_cases = list(cases(source_dir))
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        faults = [f for f in pool.map(compare, all_cases) if f]
    for fault in faults:
        print(fault)
    total, failures = len(all_cases), len(faults)
    print("%d passed, %d failed" % (total - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
