// pik-calc's circuit options through its process: what each does in every
// mode, and each one's errors as usage errors of one line.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using pik_test::Outcome;
using pik_test::run_pik_calc;

// How a case's text is matched against stdout.
enum class Match { Whole, Contains, Lacks };

// A command line, its stdin, and what the run must print and exit with.
struct ModeCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string out;
    Match match = Match::Whole;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class CircuitOptionModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CircuitOptionModes, PrintsWhatTheCircuitGives) {
    const ModeCase& c = GetParam();
    std::vector<std::string> args{"--separator=."};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_pik_calc(args, c.input);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err, "");
    switch (c.match) {
        case Match::Whole:
            EXPECT_EQ(r.out, c.out);
            break;
        case Match::Contains:
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
            break;
        case Match::Lacks:
            EXPECT_EQ(r.out.find(c.out), std::string::npos) << r.out;
            break;
    }
}

const std::string kMains230 = "mains\t0.1\t0.001\t230\t0.25\t10\t1000\t300\t0.15\n";

INSTANTIATE_TEST_SUITE_P(
    Ranges, CircuitOptionModes,
    ::testing::Values(
        ModeCase{"SingleWindow",
                 {"--Ed=230"},
                 "",
                 1,
                 "\n\nВведите действующее напряжение сети <= 220 В\n"},
        ModeCase{"SingleWindowGiven",
                 {"--ranges=window", "--Ed=230"},
                 "",
                 1,
                 "\n\nВведите действующее напряжение сети <= 220 В\n"},
        ModeCase{"SingleOpen", {"--ranges=open", "--Ed=230"}, "", 0, "728.3\n7.1\nГотов ...\n"},
        ModeCase{"SingleOpenKeepsPhysicalChecks",
                 {"--ranges", "open", "--source=capacitor", "--C=0"},
                 "",
                 1,
                 "\n\nВведите емкость батареи > 0\n"},
        ModeCase{"BatchWindow",
                 {"--batch"},
                 kMains230,
                 0,
                 "check\t\t\tВведите действующее напряжение сети <= 220 В\n"},
        ModeCase{
            "BatchOpen", {"--batch", "--ranges=open"}, kMains230, 0, "ok\t728.3\t7.1\tГотов ...\n"},
        ModeCase{"SweepOpen",
                 {"--ranges=open", "--sweep=Ed=220:240:2"},
                 "",
                 0,
                 "Ed\toutcome\tI0\tTmax\tstatus\n220\tok\t696.6\t7.1\tГотов ...\n"
                 "240\tok\t760\t7.1\tГотов ...\n"},
        ModeCase{"SweepWindow",
                 {"--sweep=Ed=220:240:2"},
                 "",
                 0,
                 "Ed\toutcome\tI0\tTmax\tstatus\n220\tok\t696.6\t7.1\tГотов ...\n"
                 "240\tcheck\t\t\tВведите действующее напряжение сети <= 220 В\n"},
        // Half the band lies above 300 V: the window's checks leave it out, open ranges keep it.
        ModeCase{"ToleranceWindow",
                 {"--source=capacitor", "--tolerance=UC=10", "--samples=200"},
                 "",
                 0,
                 "Введите напряжение батареи <= 300 В",
                 Match::Contains},
        ModeCase{"ToleranceOpen",
                 {"--source=capacitor", "--tolerance=UC=10", "--samples=200", "--ranges=open"},
                 "",
                 0,
                 "Введите напряжение батареи <= 300 В",
                 Match::Lacks}),
    [](const auto& info) { return info.param.name; });

struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string message;  // the whole first line of stderr
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class CircuitOptionUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(CircuitOptionUsage, OneLineAndExit64) {
    const UsageCase& c = GetParam();
    const Outcome r = run_pik_calc(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "pik-calc: " + c.message + "\nTry 'pik-calc --help'.\n");
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, CircuitOptionUsage,
    ::testing::Values(
        UsageCase{"UnknownRanges", {"--ranges=closed"}, "unknown ranges 'closed' (window or open)"},
        UsageCase{"EmptyRanges", {"--ranges="}, "unknown ranges '' (window or open)"},
        UsageCase{"RangesWithoutValue", {"--ranges"}, "option '--ranges' needs a value"},
        UsageCase{"RangesInCapitals", {"--ranges=OPEN"}, "unknown ranges 'OPEN' (window or open)"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
