// pik-calc --batch --jobs=N writes byte for byte what one shared state gives
// when the lines run one after another, whatever N.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cli/text_escape.h"
#include "command/messages.h"
#include "process.h"
#include "study/batch_press.h"

namespace {

using pik_test::Outcome;
using pik_test::run_pik_calc;

struct Line {
    std::string source;
    pik::InputTexts texts;
};

std::string field_line(const Line& l) {
    const pik::InputTexts& t = l.texts;
    return l.source + '\t' + t.R + '\t' + t.L + '\t' + t.Ed + '\t' + t.Ri + '\t' + t.TImp + '\t' +
           t.C + '\t' + t.UC + '\t' + t.RiC;
}

// A deterministic mix: calculations of both sources over a spread of values,
// failed checks, texts that are not numbers (with control characters), faults
// before and after the checked scan has moved the peak, underflowing
// voltages, empty lines and CRLF ends.
std::vector<std::string> mixed_input(int count) {
    std::mt19937 random(20261222);
    const std::vector<Line> special = {
        {"capacitor",
         {"7e-126", "1e1652", "0.3e-3961", "0.3e-1024", "30", "644", "0.3e-487", "2.5e851"}},
        {"capacitor",
         {"9.9e855", "7e1663", "1e-3962", "2.5e-4809", "10", "604", "7e-1192", "9.9e-2476"}},
        {"capacitor",
         {"0.3e4495", "9.9e-3613", "9.9e-3958", "1e-1734", "30", "692", "9.9e-3026", "9.9e2177"}},
        {"mains", {"1e3000", "0.001", "220", "0.25", "10", "1000", "300", "0.15"}},
        {"mains", {"0.1", "0.001", "1e-4940", "0.25", "30", "1000", "300", "0.15"}},
        {"capacitor", {"0.1", "0.001", "220", "0.25", "10", "1000", "1e-4940", "0.15"}},
        {"mains", {"0.1", "0.001", "230", "0.25", "10", "1000", "300", "0.15"}},
        {"capacitor", {"0.1", "0.001", "220", "0.25", "10", "50", "300", "0.15"}},
        {"mains", {"x\x1B[1m", "0.001", "220", "0.25", "10", "1000", "300", "0.15"}},
        {"capacitor",
         {"0.1",
          std::string("1\0"
                      "2",
                      3),
          "220", "0.25", "10", "1000", "300", "0.15"}},
        {"mains", {"0.1", "0.001", "220", "0.25", "20", "1000", "300", "0.15"}},
    };
    const char* mantissas[] = {"1", "2.5", "0.33", "4.7", "6.8", "9.1"};
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const unsigned kind = random() % 16;
        if (kind == 0) {
            lines.push_back("");
        } else if (kind <= 3) {
            lines.push_back(field_line(special[random() % special.size()]));
        } else {
            auto value = [&](int lowest, int highest) {
                const int e = lowest + static_cast<int>(random() % (highest - lowest + 1));
                return std::string(mantissas[random() % 6]) + "e" + std::to_string(e);
            };
            Line l{random() % 2 ? "mains" : "capacitor",
                   {value(-3, 2), value(-5, -1), std::to_string(1 + random() % 220), value(-3, 0),
                    random() % 2 ? "10" : "30", std::to_string(100 + random() % 901),
                    std::to_string(1 + random() % 300), value(-3, 0)}};
            lines.push_back(field_line(l));
        }
        if (random() % 8 == 0) lines.back() += '\r';
    }
    return lines;
}

// pik-calc hands its workers chunks of 128 lines, at most two a thread in
// flight. 800 lines are six full chunks and a short seventh: with 2 threads
// new chunks are produced as old ones are written, with 7 every thread has
// one, with 16 some have none; six boundaries between chunks in every run.
constexpr int kLines = 800;

std::string joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text.append(lines[i]).push_back('\n');
    return text;
}

// The batch as a plain loop: one PulseState, the lines in order, an error
// leaving the boxes as they were.
std::vector<std::string> sequential_reference(const std::vector<std::string>& lines) {
    pik::PulseState state;
    pik::OutputTexts shown{"", "", pik::messages::kReady};
    std::vector<std::string> out;
    for (std::string line : lines) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) {
            out.push_back("");
            continue;
        }
        std::vector<std::string> f;
        for (std::size_t start = 0;;) {
            const std::size_t tab = line.find('\t', start);
            f.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        const pik::InputTexts texts{f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
        const pik::study::Press press =
            pik::study::press_calculate(state, texts, f[0] == "capacitor", ".");
        std::string status;
        const char* outcome = "error";
        if (press.kind == pik::study::Press::Kind::Error) {
            status = pik::cli::escape_text(press.error);
        } else {
            shown = press.texts;
            status = shown.Ready;
            outcome = press.kind == pik::study::Press::Kind::CheckFailed ? "check" : "ok";
        }
        out.push_back(std::string(outcome) + '\t' + shown.I0 + '\t' + shown.Tmax + '\t' + status);
    }
    return out;
}

TEST(PikCalcBatchJobs, EveryThreadCountWritesTheSequentialOutput) {
    const std::vector<std::string> lines = mixed_input(kLines);
    const std::string input = joined(lines, lines.size());
    const std::string expected = joined(sequential_reference(lines), lines.size());
    for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=7", "--jobs=16"}) {
        Outcome r = run_pik_calc({"--batch", "--separator=.", jobs}, input);
        EXPECT_EQ(r.status, 0) << jobs;
        EXPECT_EQ(r.err, "") << jobs;
        EXPECT_TRUE(r.out == expected) << jobs << ": output differs from the sequential run";
    }
}

TEST(PikCalcBatchJobs, JsonLinesAreTheSameForEveryThreadCount) {
    const std::vector<std::string> lines = mixed_input(kLines);
    const std::string input = joined(lines, lines.size());
    const Outcome one = run_pik_calc({"--batch", "--json", "--separator=.", "--jobs=1"}, input);
    EXPECT_EQ(one.status, 0);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'),
              static_cast<std::ptrdiff_t>(lines.size()));
    for (const char* jobs : {"--jobs=3", "--jobs=8"}) {
        const Outcome r = run_pik_calc({"--batch", "--json", "--separator=.", jobs}, input);
        EXPECT_EQ(r.status, 0) << jobs;
        EXPECT_TRUE(r.out == one.out) << jobs << ": JSON lines differ from --jobs=1";
    }
}

TEST(PikCalcBatchJobs, MalformedLineStopsAfterExactlyTheLinesBeforeIt) {
    std::vector<std::string> lines = mixed_input(kLines);
    const std::size_t bad = 533;  // inside the fifth chunk
    lines[bad] = "mains\t1\t2";
    const std::string input = joined(lines, lines.size());
    const std::vector<std::string> before(lines.begin(), lines.begin() + bad);
    const std::string expected = joined(sequential_reference(before), bad);
    for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
        Outcome r = run_pik_calc({"--batch", "--separator=.", jobs}, input);
        EXPECT_EQ(r.status, 65) << jobs;
        EXPECT_TRUE(r.out == expected) << jobs << ": output differs from the lines before the stop";
        EXPECT_EQ(r.err, "pik-calc: line 534: expected 9 tab-separated fields, found 3\n") << jobs;
    }
}

}  // namespace
