#!/usr/bin/env python3
"""The JSON reference and pik-calc's JSON agree both ways.

Runs a fixed set of pik-calc runs that between them reach every kind of
output (each source and switch, failed checks, faults, a batch, sweeps,
studies with limits and failing samples), collects every key path they write
and checks that
  - every path appears in docs/reference/json.md,
  - every key the reference names appears in some run,
  - every output validates against its JSON Schema under docs/schema/.
Paths are dotted; an array's elements are "[]"; a reference key written with
a <placeholder> segment (tolerances.<NAME>.minus_pct) stands for a key built
from data and matches any one segment.

usage: json_keys_test.py PIK_CALC SOURCE_DIR
"""

import json
import os
import re
import subprocess
import sys

import jsonschema

# (schema, arguments, stdin): each run's output is one JSON object, or JSON
# Lines of objects of the same schema.
RUNS = [
    ("single", ["--json"], None),
    ("single", ["--json", "--source=capacitor"], None),
    ("single", ["--json", "--source=capacitor", "--R=3"], None),
    ("single", ["--json", "--source=capacitor", "--switch=thyristor"], None),
    ("single", ["--json", "--source=capacitor", "--switch=crowbar"], None),
    ("single", ["--json", "--source=capacitor", "--switch=crowbar", "--R=3"], None),
    ("single", ["--json", "--frequency=60", "--firing-angle=60", "--half-cycles=3",
                "--ranges=open", "--Ed=230"], None),
    ("single", ["--json", "--R=0"], None),
    ("single", ["--json", "--R=abc"], None),
    ("single", ["--json", "--R=1e-3000", "--Ri=1e-3000", "--L=1e-3000"], None),
    ("single", ["--json", "--R=0,1"], None),
    ("single", ["--json", "--source=capacitor", "--wire=copper", "--wire-area=2.5"], None),
    ("single", ["--json", "--source=capacitor", "--solve=C=100:1000", "--target=exact_peak.current_A=200"], None),
    ("sensitivity", ["--json", "--source=capacitor", "--sensitivity"], None),
    ("single", ["--batch", "--json"], "mains\t0.1\t0.001\t220\t0.25\t30\t1000\t300\t0.15\n"
                                      "capacitor\t0,1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
                                      "capacitor\t0.1\t0.001\t220\t0.25\t10\t5000\t300\t0.15\n"),
    ("single", ["--json", "--sweep=R=0.1:1:3", "--limit=exact_peak.current_A<=500"], None),
    ("tolerance", ["--json", "--samples=200", "--tolerance=R=10,L=5"], None),
    ("tolerance", ["--json", "--samples=200", "--Ed=215", "--tolerance=Ed=10",
                   "--limit=exact_peak.current_A<=700", "--limit=i2t_10ms_A2s>=1"], None),
    ("tolerance", ["--json", "--samples=200", "--source=capacitor", "--tolerance=C=-20/+80,UC=5",
                   "--distribution=normal"], None),
]

PLACEHOLDER = re.compile(r"^<[^>]+>$")
KEY_CELL = re.compile(r"^\|\s*`([^`]+)`")


def key_paths(value, prefix=""):
    paths = set()
    if isinstance(value, dict):
        for key, item in value.items():
            path = prefix + "." + key if prefix else key
            paths.add(path)
            paths |= key_paths(item, path)
    elif isinstance(value, list):
        for item in value:
            paths |= key_paths(item, prefix + "[]")
    return paths


def reference_keys(path):
    keys = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = KEY_CELL.match(line)
            if m:
                keys.add(m.group(1))
    return keys


def matches(pattern, path):
    a, b = pattern.replace("[]", ".[]").split("."), path.replace("[]", ".[]").split(".")
    return len(a) == len(b) and all(x == y or PLACEHOLDER.match(x) for x, y in zip(a, b))


def main():
    pik_calc, source = sys.argv[1], sys.argv[2]
    reference = reference_keys(os.path.join(source, "docs", "reference", "json.md"))
    schemas = {}
    failures = []
    seen = set()
    env = dict(os.environ, LC_ALL="C.UTF-8")
    for schema, args, stdin in RUNS:
        done = subprocess.run([pik_calc] + args, input=(stdin or "").encode(), env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        lines = [l for l in done.stdout.decode().split("\n") if l]
        if not lines:
            failures.append("pik-calc %s wrote no JSON (exit %d): %s" %
                            (" ".join(args), done.returncode, done.stderr.decode().strip()))
            continue
        if schema not in schemas:
            with open(os.path.join(source, "docs", "schema", schema + ".schema.json")) as f:
                schemas[schema] = json.load(f)
        for line in lines:
            record = json.loads(line)
            try:
                jsonschema.validate(record, schemas[schema])
            except jsonschema.ValidationError as e:
                failures.append("pik-calc %s: not valid against %s.schema.json: %s at %s" %
                                (" ".join(args), schema, e.message, list(e.absolute_path)))
            for path in key_paths(record):
                seen.add(path)
                if not any(matches(key, path) for key in reference):
                    failures.append("pik-calc %s writes %s, which the reference does not name" %
                                    (" ".join(args), path))
    for key in sorted(reference):
        if not any(matches(key, path) for path in seen):
            failures.append("the reference names %s, which no run writes" % key)
    for failure in sorted(set(failures)):
        print(failure)
    print("%d runs, %d key paths, %d reference keys, %d faults" %
          (len(RUNS), len(seen), len(reference), len(set(failures))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
