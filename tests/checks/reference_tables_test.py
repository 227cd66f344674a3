#!/usr/bin/env python3
"""The scripts that regenerate the reference tables refuse a table that is not
theirs: one wrong bit of a constant or a table entry, a wrong digit of a
pulse reference, a wrong regime, a missing table."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = sys.argv.pop(1) if len(sys.argv) > 1 else "tools"
SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else "."


def run(tool, arguments, text):
    """The tool run with `arguments` and the path of `text` written to a file:
    its status and report."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "table.cpp")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        done = subprocess.run([sys.executable, os.path.join(TOOLS, tool + ".py"), *arguments, path],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return done.returncode, done.stdout.decode()


def read(path):
    with open(os.path.join(SOURCE, path), encoding="utf-8") as f:
        return f.read()


# Cases as the analysis tests write them: each but the first is wrong in one way.
PULSE_CASES = """
TPulseParams initial_params() {
    TPulseParams p;
    p.R = 0.1L;
    p.L = 0.001L;
    p.Ed = 220;
    p.Ri = 0.25L;
    p.TImp = 10;
    p.UC = 300;
    p.RiC = 0.15L;
    p.C = 0.001L;
    p.Um = std::sqrt(2.0L) * p.Ed;
    return p;
}
const PulseCase kPulseCases[] = {
    {"Right",
     true,
     {.R = 3.75L, .L = 0.004L, .RiC = 0.25L},
     PulseRegime::CriticallyDamped,
     Reference{55.1819161757163482393285655242L, 0.002L, 0.3L, 11.25L}},
    {"PeakCurrentOffInThe17thDigit",
     false,
     {},
     PulseRegime::Mains,
     Reference{696.68078480054453542L, 0.007133167206371036466L, 8.91077249652908372L,
               3502.9680737463524145L}},
    {"ChargeOff",
     true,
     {.R = 3.75L, .L = 0.004L, .RiC = 0.25L},
     PulseRegime::CriticallyDamped,
     Reference{55.1819161757163482393285655242L, 0.002L, 0.3000000000001L, 11.25L}},
    {"WrongRegime",
     true,
     {.R = 3.75L, .L = 0.004L, .RiC = 0.25L},
     PulseRegime::Overdamped,
     Reference{55.1819161757163482393285655242L, 0.002L, 0.3L, 11.25L}},
    {"InputChangedUnderItsReference",
     true,
     {.R = 3.74L, .L = 0.004L, .RiC = 0.25L},
     PulseRegime::CriticallyDamped,
     Reference{55.1819161757163482393285655242L, 0.002L, 0.3L, 11.25L}},
};
"""

# Each tool with its --check arguments, the text it checks (a committed file, or
# the cases above) and the cases: a name, the text replaced and its replacement
# ("" for the text as it is), the exit status, texts the report must hold and
# texts it must not.
TABLES = [
    ("extended_math_tables", ["--check"], lambda: read("calc/extended_math.cpp"), [
        ("as committed", "", "", 0, ["0 differ"], []),
        ("last bit of a table's high part", "{0x1.0163da9fb3335p+0,", "{0x1.0163da9fb3336p+0,", 1,
         ["kExp2Table[1]:"], []),
        ("sign of a table's low part", "{0x1.ff621e3800000p-1, -0x1.a4a08715ef0b9p-35}",
         "{0x1.ff621e3800000p-1, 0x1.a4a08715ef0b9p-35}", 1, ["kSinTable[31]:"], []),
        ("last bit of a split constant", "kPi3 = 0x1.8a2e037074p-86", "kPi3 = 0x1.8a2e037075p-86", 1,
         ["kPi3: 0x1.8a2e037075p-86 written"], []),
        ("last bit of a long double constant", "kPi4 = -0xb.b5bf6c7ddd660cep-130L",
         "kPi4 = -0xb.b5bf6c7ddd660cfp-130L", 1, ["kPi4:"], []),
        ("a constant gone", "constexpr double kLn2Lo", "constexpr double kLn2Low", 1,
         ["kLn2Lo: no 'constexpr double kLn2Lo'"], []),
    ]),
    ("log_erfc_tables", ["--check", "log"], lambda: read("calc/log_table.inc"), [
        ("as committed", "", "", 0, ["97 entries compared, 0 differ"], []),
        ("last bit of a low part", "{-0x1.1bf99635a6b95p-2, 0x1.12aeb84249223p-57}",
         "{-0x1.1bf99635a6b95p-2, 0x1.12aeb84249224p-57}", 1, ["entry 1:"], []),
    ]),
    ("log_erfc_tables", ["--check", "erfc"], lambda: read("calc/erfc_table.inc"), [
        ("as committed", "", "", 0, ["113 entries compared, 0 differ"], []),
        ("an entry gone", "    {{0x1.", "    // {{0x1.", 1, ["entries compared"], ["0 differ"]),
    ]),
    ("pulse_references", ["--check"], lambda: PULSE_CASES, [
        ("each wrong case reported", "", "", 1,
         ["PeakCurrentOffInThe17thDigit: current 696.68078480054453542L written",
          "ChargeOff: charge 0.3000000000001L written",
          "WrongRegime: regime Overdamped written, CriticallyDamped computed",
          "InputChangedUnderItsReference: regime CriticallyDamped written, Oscillatory",
          "5 cases read, 5 references compared, 4 cases differ"],
         ["Right:", "PeakCurrentOffInThe17thDigit: time"]),
    ]),
    ("pulse_references", ["--check"], lambda: "TPulseParams initial_params() {\n}\n", [
        ("no case read", "", "", 1, [], []),
    ]),
]


class ReferenceTables(unittest.TestCase):
    def test_tables(self):
        for tool, arguments, text, cases in TABLES:
            source = text()
            for name, old, new, status, present, absent in cases:
                with self.subTest(tool=tool, case=name):
                    self.assertTrue(old in source, f"{old!r} is not in {tool}'s text")
                    code, report = run(tool, arguments, source.replace(old, new, 1))
                    self.assertEqual(code, status, report)
                    for t in present:
                        self.assertIn(t, report)
                    for t in absent:
                        self.assertNotIn(t, report)


if __name__ == "__main__":
    unittest.main()
