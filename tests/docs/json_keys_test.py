#!/usr/bin/env python3
"""The JSON reference and pik-calc's JSON agree both ways.

Runs a fixed set of pik-calc runs that between them reach every kind of
output (each source and switch, failed checks, faults, values beyond a
double, a batch, sweeps, tolerance studies with limits and failing samples and corners, a report made from
samples files),
collects every key path they write and checks that
  - every path appears in docs/reference/json.md,
  - every key the reference names appears in some run,
  - every output validates against its JSON Schema under docs/schema/.
Paths are dotted; an array's elements are "[]"; a reference key written with
a <placeholder> segment (tolerances.<NAME>.minus_pct) stands for a key built
from data, which may itself hold dots (a check message, a key path). A study's
"nominal" object is a run: its keys are checked against the run's table.

usage: json_keys_test.py PIK_CALC SOURCE_DIR
"""

import json
import os
import re
import subprocess
import sys
import tempfile

import jsonschema

BATCH = ("source\tR\tL\tEd\tRi\tTImp\tC\tUC\tRiC\n"
         "mains\t0.1\t0.001\t220\t0.25\t30\t1000\t300\t0.15\n"
         "capacitor\t0,1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
         "\n"
         "capacitor\t0.1\t0.001\t220\t0.25\t10\t5000\t300\t0.15\n"
         "mains\t0.1\t0.001\t220\t0.25\t20\t1000\t300\t0.15\n")

# (schema, arguments, stdin): each run's output is one JSON object, or JSON
# Lines of objects of the same schema.
RUNS = [
    ("single", ["--json"], None),
    ("single", ["--json", "--source=capacitor"], None),
    ("single", ["--json", "--source=capacitor", "--R=3"], None),
    ("single", ["--json", "--source=capacitor", "--R=1", "--RiC=1"], None),
    ("single", ["--json", "--source=capacitor", "--switch=thyristor"], None),
    ("single", ["--json", "--source=capacitor", "--switch=crowbar"], None),
    ("single", ["--json", "--source=capacitor", "--switch=crowbar", "--R=3"], None),
    ("single", ["--json", "--frequency=60", "--firing-angle=60", "--half-cycles=3",
                "--ranges=open", "--Ed=230"], None),
    # The coil's heating, of each source, and as a study's limit.
    ("single", ["--json", "--wire=copper", "--wire-area=1"], None),
    ("single", ["--json", "--source=capacitor", "--wire=aluminium", "--wire-area=0.1"], None),
    ("tolerance", ["--json", "--samples=100", "--tolerance=R=10", "--wire=copper",
                   "--wire-area=1", "--limit=coil_temperature_rise_K<=20"], None),
    # Failed checks of each source, and texts that are no number.
    ("single", ["--json", "--R=0"], None),
    ("single", ["--json", "--source=capacitor", "--C=5000"], None),
    ("single", ["--json", "--R=abc"], None),
    ("single", ["--json", "--source=capacitor", "--L=x"], None),
    ("single", ["--json", "--TImp=20"], None),
    # An arithmetic fault stops the calculation; values beyond a double, and
    # faults in the integrals, leave the run calculated with nulls.
    ("single", ["--json", "--R=1e-3000", "--Ri=1e-3000", "--L=1e-3000", "--ranges=open"], None),
    ("single", ["--json", "--ranges=open", "--Ed=1e4000"], None),
    ("single", ["--json", "--source=capacitor", "--ranges=open", "--UC=1e4000"], None),
    ("single", ["--json", "--source=capacitor", "--ranges=open", "--UC=1e200", "--L=1e-200"],
     None),
    ("single", ["--json", "--source=capacitor", "--ranges=open", "--C=1e-4000"], None),
    ("single", ["--batch", "--json"], BATCH),
    ("single", ["--json", "--sweep=R=0.1:1:3"], None),
    ("single", ["--json", "--source=capacitor", "--sweep=C=100:1000:3:log",
                "--sweep=UC=100:400:2"], None),
    ("single", ["--json", "--sweep=R=0.1:1:3", "--limit=exact_peak.current_A<=500",
                "--limit=span_s>=0"], None),
    ("single", ["--json", "--sweep=TImp=10:30:3", "--limit=i2t_A2s>=1"], None),
    ("tolerance", ["--json", "--samples=200", "--tolerance=R=10,L=5"], None),
    ("tolerance", ["--json", "--samples=100", "--tolerance=R=10",
                   "--limit=exact_peak.current_A<=700", "--limit=i2t_A2s>=1"], None),
    ("tolerance", ["--json", "--samples=100", "--Ed=215", "--tolerance=Ed=10",
                   "--limit=exact_peak.current_A<=700"], None),
    # A study split in two samples files, and its report made from them.
    (None, ["--samples=50", "--tolerance=R=10", "--limit=exact_peak.current_A<=700",
            "--samples-out={tmp}/a.tsv", "--sample-range=0:20"], None),
    (None, ["--samples=50", "--tolerance=R=10", "--limit=exact_peak.current_A<=700",
            "--samples-out={tmp}/b.tsv", "--sample-range=20:30"], None),
    ("tolerance", ["--json", "--tolerance-report", "{tmp}/b.tsv", "{tmp}/a.tsv"], None),
    ("tolerance", ["--json", "--samples=200", "--Ed=215", "--tolerance=Ed=10"], None),
    ("tolerance", ["--json", "--samples=20", "--Ed=250", "--tolerance=Ed=10"], None),
    ("tolerance", ["--json", "--samples=200", "--source=capacitor",
                   "--tolerance=C=-20/+80,UC=5", "--distribution=normal", "--seed=7"], None),
    ("tolerance", ["--json", "--samples=100", "--source=capacitor", "--switch=crowbar",
                   "--tolerance=C=10,RiC=20%"], None),
    # A goal seek's run on its answer, and the sensitivities of each source.
    ("single", ["--json", "--source=capacitor", "--solve=R=0.01:10", "--target=zeta=1"], None),
    ("single", ["--json", "--sensitivity"], None),
    ("single", ["--json", "--sensitivity", "--source=capacitor", "--switch=thyristor"], None),
]

# Objects of one output that hold another output's keys.
EMBEDDED = {"tolerance": {"nominal": "single"}}

PLACEHOLDER = re.compile(r"<[^>]+>")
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
    """The keys of each section's tables: {section heading: set of keys}."""
    keys, section = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                section = line[3:].strip()
            m = KEY_CELL.match(line)
            if m and section is not None and m.group(1) != "Key":
                keys.setdefault(section, set()).add(m.group(1))
    return keys


def pattern_of(key):
    parts = PLACEHOLDER.split(key)
    return re.compile(".+".join(re.escape(p) for p in parts) + r"\Z")


def load_schemas(directory):
    store = {}
    for name in os.listdir(directory):
        if name.endswith(".schema.json"):
            with open(os.path.join(directory, name), encoding="utf-8") as f:
                store[name] = json.load(f)
    return store


def validator(store, name, directory):
    base = "file://" + os.path.abspath(directory) + "/"
    resolver = jsonschema.RefResolver(base + name, store[name],
                                      store={base + n: s for n, s in store.items()})
    cls = jsonschema.validators.validator_for(store[name])
    cls.check_schema(store[name])
    return cls(store[name], resolver=resolver)


def main():
    pik_calc, source = sys.argv[1], sys.argv[2]
    sections = reference_keys(os.path.join(source, "docs", "reference", "json.md"))
    # The sections' headings name the outputs: a run, a tolerance study.
    by_schema = {"single": None, "tolerance": None}
    for heading, keys in sections.items():
        kind = "tolerance" if "tolerance" in heading.lower() else "single"
        by_schema[kind] = (by_schema[kind] or set()) | keys
    failures = []
    if None in by_schema.values():
        print("docs/reference/json.md lacks a section of keys: %s" % by_schema)
        return 1
    patterns = {kind: [(key, pattern_of(key)) for key in keys] for kind, keys in by_schema.items()}
    schema_dir = os.path.join(source, "docs", "schema")
    store = load_schemas(schema_dir)
    validators = {}
    seen = {kind: set() for kind in by_schema}
    env = dict(os.environ, LC_ALL="C.UTF-8")
    tmp = tempfile.TemporaryDirectory()
    for schema, args, stdin in RUNS:
        args = [a.replace("{tmp}", tmp.name) for a in args]
        command = "pik-calc " + " ".join(args)
        done = subprocess.run([pik_calc] + args, input=(stdin or "").encode(), env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        lines = [l for l in done.stdout.decode().split("\n") if l]
        if schema is None:
            # A run that writes files for the runs after it.
            if done.returncode != 0 or lines:
                failures.append("%s: exit %d, %s" % (command, done.returncode,
                                                     done.stderr.decode().strip()))
            continue
        if not lines:
            failures.append("%s wrote no JSON (exit %d): %s" %
                            (command, done.returncode, done.stderr.decode().strip()))
            continue
        if schema not in validators:
            validators[schema] = validator(store, schema + ".schema.json", schema_dir)
        for line in lines:
            record = json.loads(line)
            for error in validators[schema].iter_errors(record):
                failures.append("%s: not valid against %s.schema.json: %s at %s" %
                                (command, schema, error.message, list(error.absolute_path)))
            for path in key_paths(record):
                kind = schema
                for prefix, inner in EMBEDDED.get(schema, {}).items():
                    if path.startswith(prefix + "."):
                        kind, path = inner, path[len(prefix) + 1:]
                seen[kind].add(path)
                if not any(p.match(path) for _, p in patterns[kind]):
                    failures.append("%s writes %s, which the reference does not name" %
                                    (command, path))
    for kind in patterns:
        for key, pattern in sorted(patterns[kind]):
            if not any(pattern.match(path) for path in seen[kind]):
                failures.append("the reference names %s, which no run writes" % key)
    for failure in sorted(set(failures)):
        print(failure)
    print("%d runs, %d key paths, %d reference keys, %d faults" %
          (len(RUNS), sum(len(s) for s in seen.values()),
           sum(len(k) for k in by_schema.values()), len(set(failures))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
