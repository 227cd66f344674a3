#!/usr/bin/env python3
"""The layer check refuses what reaches upward or sideways, however it is
spelled, and passes a tree that includes only below."""

import contextlib
import importlib.util
import io
import os
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else "scripts/check-layers.py"
_spec = importlib.util.spec_from_file_location("check_layers", CHECKER)
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)


def run(root):
    """The checker's exit status and everything it printed, run in-process."""
    report = io.StringIO()
    with contextlib.redirect_stdout(report), contextlib.redirect_stderr(report):
        status = check_layers.main(["check-layers.py", root])
    return status, report.getvalue()

# A small tree every case starts from: one header per layer, each including
# the layer below it, as the real libraries do.
BASE = {
    "calc/pulse.h": "#pragma once\n#include <cmath>\n",
    "command/calculate.h": '#pragma once\n#include "calc/pulse.h"\n',
    "locale/separator.h": '#pragma once\n#include <QLocale>\n#include "command/calculate.h"\n',
    "platform/threads.h": '#pragma once\n#include "command/calculate.h"\n',
    "study/engine.h": '#pragma once\n#include "platform/threads.h"\n#include "locale/separator.h"\n',
    "cli/options.h": '#pragma once\n#include "study/engine.h"\n',
    "ui/window.h": '#pragma once\n#include <QWidget>\n#include "study/engine.h"\n',
    "tests/anything_test.cpp": '#include "cli/options.h"\n#include "ui/window.h"\n',
}


def check(extra):
    with tempfile.TemporaryDirectory() as root:
        for name, text in {**BASE, **extra}.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        return run(root)


class LayerCheck(unittest.TestCase):
    CASES = [
        # name, files added to the base tree, exit status, a text the report must hold
        ("includes only below", {}, 0, "0 disallowed includes"),
        ("own header without prefix", {"calc/pulse.cpp": '#include "pulse.h"\n'}, 0,
         "0 disallowed includes"),
        ("calc includes study", {"calc/analysis.cpp": '#include <cmath>\n#include "study/engine.h"\n'},
         1, 'calc/analysis.cpp:2: "study/engine.h" is in study/, which calc/ may not include'),
        ("command includes cli", {"command/x.cpp": '#include "cli/options.h"\n'}, 1,
         'command/x.cpp:1: "cli/options.h" is in cli/'),
        ("upward through a relative path", {"calc/x.cpp": '#include "../study/engine.h"\n'}, 1,
         'calc/x.cpp:1: "../study/engine.h" is in study/'),
        ("cli includes ui", {"cli/x.cpp": '#include "ui/window.h"\n'}, 1,
         'cli/x.cpp:1: "ui/window.h" is in ui/, which cli/ may not include'),
        ("ui includes cli", {"ui/x.cpp": '#include "cli/options.h"\n'}, 1,
         'ui/x.cpp:1: "cli/options.h" is in cli/, which ui/ may not include'),
        ("locale and platform are siblings", {"locale/x.cpp": '#include "platform/threads.h"\n'}, 1,
         '"platform/threads.h" is in platform/, which locale/ may not include'),
        ("lower layer without its prefix", {"command/y.cpp": '#include "../calc/pulse.h"\n'}, 1,
         'reaches calc/ without its prefix; write "calc/pulse.h"'),
        ("include of a missing file", {"study/z.cpp": '#include "study/gone.h"\n'}, 1,
         '"study/gone.h" names no file in the source tree'),
        ("include outside every layer", {"cli/z.cpp": '#include "tests/anything_test.cpp"\n'}, 1,
         '"tests/anything_test.cpp" is outside every layer'),
        ("Qt in the calculation", {"calc/q.cpp": "#include <QString>\n"}, 1,
         "calc/q.cpp:1: <QString> is a Qt header"),
        ("Qt module header in study", {"study/q.cpp": "#include <QtCore/QThread>\n"}, 1,
         "<QtCore/QThread> is a Qt header; study/"),
        ("I/O in the calculation", {"calc/io.cpp": "#include <iostream>\n"}, 1,
         "calc/io.cpp:1: <iostream> does I/O"),
        ("I/O above the calculation", {"command/io.cpp": "#include <fstream>\n"}, 0,
         "0 disallowed includes"),
        ("spaced directive in a header", {"calc/s.h": '  #  include   "cli/options.h"\n'}, 1,
         'calc/s.h:1: "cli/options.h" is in cli/'),
        ("nested folder of a layer", {"command/parts/p.cpp": '#include "study/engine.h"\n'}, 1,
         'command/parts/p.cpp:1: "study/engine.h" is in study/'),
    ]

    def test_cases(self):
        for name, files, status, text in self.CASES:
            with self.subTest(name):
                code, report = check(files)
                self.assertEqual(code, status, report)
                self.assertIn(text, report)

    def test_empty_tree_fails(self):
        with tempfile.TemporaryDirectory() as root:
            status, report = run(root)
            self.assertEqual(status, 1)
            self.assertIn("no source file", report)


if __name__ == "__main__":
    unittest.main()
