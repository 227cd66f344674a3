#!/usr/bin/env python3
"""The inputs table of docs/reference/inputs.md is what pik-calc checks.

For each row, each bound of its range (under --ranges=window and
--ranges=open) runs at its limit and one step of the limit's last typed digit
past it: an inclusive bound (<=, >=) accepts the limit and rejects the step
outward, an exclusive one (<, >) rejects the limit and accepts the step inward;
"10 or 30" accepts each value and rejects one step either side of it; "whole"
rejects a half. A rejection must give the table's message for that bound: as
a single run's status line (exit status 1), or for an option's usage message
on stderr (exit status 64); a sweep point of the same value must give the
status line's message, the Russian one, where the table gives one. Accepting means no message of that
bound (another input's check may still fail).

usage: inputs_test.py PIK_CALC SOURCE_DIR
"""

import decimal
import json
import os
import re
import subprocess
import sys

ENV = dict(os.environ, LC_ALL="C.UTF-8")
BOUND = re.compile(r"^(>|<|≥|≤) (-?[0-9.]+)$")


def table(path):
    """The rows of the ranges table, each with the usage message its option
    has in the table of window labels (the table whose rows have 4 cells)."""
    rows, usage = [], {}
    with open(path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f if l.startswith("| `--")]
    for line in lines:
        cells = [c.strip() for c in line.strip("|").split("|")]
        if len(cells) == 4:
            usage[cells[0].strip("`")] = cells[3]
            continue
        option, _name, _unit, _to_si, _default, window, open_, messages, source = cells
        rows.append({"option": option.strip("`"), "window": window, "open": open_,
                     "messages": messages, "source": source})
    for row in rows:
        row["messages"] += " " + usage.get(row["option"], "")
    return rows


def bounds(cell):
    return [b.strip() for b in cell.split(",")]


def messages(cell):
    """The Russian messages, in the order of the window's bounds, and the
    usage message of an option that has one."""
    usage = re.search(r"`([^`]+)`", cell)
    return re.findall(r"«([^»]+)»", cell), usage.group(1) if usage else None


def step(text, direction):
    value = decimal.Decimal(text)
    unit = decimal.Decimal(1).scaleb(value.as_tuple().exponent)
    return str(value + direction * unit)


def name_of(option):
    return option[2:].replace("-", "_")


def run_single(pik_calc, row, ranges, text, usage):
    args = [pik_calc, "--json", "--separator=.", "--ranges=" + ranges,
            "--source=" + ("capacitor" if row["source"] == "capacitor" else "mains"),
            row["option"] + "=" + text]
    if usage:
        # An option's value is checked as it is read; R = 0 then stops the run
        # before a calculation (10000 half-cycles take long).
        args.append("--R=0")
    done = subprocess.run(args, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode == 64:
        return ("usage", done.stderr.decode().split("\n")[0])
    record = json.loads(done.stdout.decode())
    status = record["texts"]["status"] if record["outcome"] == "check" else None
    return ("check", status, done.returncode)


def run_sweep(pik_calc, row, ranges, text):
    args = [pik_calc, "--json", "--separator=.", "--ranges=" + ranges,
            "--source=" + ("capacitor" if row["source"] == "capacitor" else "mains"),
            "--sweep=%s=%s:%s:2" % (name_of(row["option"]), text, text)]
    done = subprocess.run(args, env=ENV, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        return "exit %d: %s" % (done.returncode, done.stderr.decode().strip())
    record = json.loads(done.stdout.decode().split("\n")[0])
    return record["texts"]["status"] if record["outcome"] == "check" else None


def check_row(pik_calc, row, ranges, failures):
    russian, usage = messages(row["messages"])
    window_bounds = bounds(row["window"])
    cases = []  # (text, message of the bound, rejected?, run as a sweep point too?)
    for bound in bounds(row[ranges]):
        if not russian:
            message = None
        elif len(russian) == 1:
            message = russian[0]
        else:
            message = russian[window_bounds.index(bound)]
        m = BOUND.match(bound)
        if m:
            op, limit = m.groups()
            outward = 1 if op in ("≤", "<") else -1
            if op in ("≤", "≥"):
                cases += [(limit, message, False, True), (step(limit, outward), message, True, True)]
            else:
                cases += [(limit, message, True, True), (step(limit, -outward), message, False, True)]
        elif " or " in bound:
            for limit in bound.split(" or "):
                cases += [(limit, message, False, True), (step(limit, 1), message, True, True),
                          (step(limit, -1), message, True, True)]
        elif bound == "whole":
            cases += [("1.5", message, True, True), ("2", message, False, True)]
        elif bound == "finite":
            # No text reads as infinity: one beyond the arithmetic's range is
            # refused as an option's value; as a sweep point it is an error.
            if usage:
                cases += [("1e5000", message, True, False)]
        else:
            failures.append("%s: a range the test cannot read: %s" % (row["option"], bound))
    for text, message, rejected, swept_too in cases:
        what = "%s=%s --ranges=%s" % (row["option"], text, ranges)
        single = run_single(pik_calc, row, ranges, text, usage)
        if usage:
            expected = "pik-calc: %s: '%s'" % (usage, text)
            got = single[1] if single[0] == "usage" else None
            if rejected and got != expected:
                failures.append("%s: expected %r on stderr, got %r" % (what, expected, single))
            if not rejected and got is not None:
                failures.append("%s: accepted by the table, but %r" % (what, got))
        else:
            if rejected and single != ("check", message, 1):
                failures.append("%s: expected «%s» and exit 1, got %r" % (what, message, single))
            if not rejected and single[1] == message:
                failures.append("%s: accepted by the table, but «%s»" % (what, message))
        if message is None or not swept_too:
            continue  # no sweep or study reaches the value: its option only
        swept = run_sweep(pik_calc, row, ranges, text)
        if "whole" in window_bounds:
            # A sweep steps a whole-number input in whole numbers and refuses a
            # value out of its range as bad usage, before any point runs.
            refused = swept is not None and swept.startswith("exit 64:")
            if refused != rejected:
                failures.append("%s as a sweep point: expected %s, got %r" %
                                (what, "bad usage" if rejected else "no message", swept))
            continue
        if rejected and swept != message:
            failures.append("%s as a sweep point: expected «%s», got %r" % (what, message, swept))
        if not rejected and swept == message:
            failures.append("%s as a sweep point: accepted by the table, but «%s»" % (what, swept))
    return len(cases)


def main():
    pik_calc, source = sys.argv[1], sys.argv[2]
    rows = table(os.path.join(source, "docs", "reference", "inputs.md"))
    failures = []
    cases = 0
    for row in rows:
        for ranges in ("window", "open"):
            cases += check_row(pik_calc, row, ranges, failures)
    for failure in failures:
        print(failure)
    print("%d rows, %d cases, %d faults" % (len(rows), cases, len(failures)))
    return 1 if failures or not rows else 0


if __name__ == "__main__":
    sys.exit(main())
