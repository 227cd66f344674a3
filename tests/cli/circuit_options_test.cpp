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
    // Stdin for the batch cases; the others leave it empty.
    std::string input;
    // A failed check gives 1 in a single run but 0 in a batch or a sweep, where it is just one row
    // among others.
    int status;
    // Read according to match: the whole of stdout, a part that must occur, or a part that must
    // not.
    std::string out;
    // Exact comparison unless a case asks otherwise. The tolerance and JSON cases look for one
    // part, so they do not depend on the rest of a long output.
    Match match = Match::Whole;
    // GoogleTest finds this function by argument-dependent lookup and prints the case's name in
    // messages instead of the bytes of the struct.
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class CircuitOptionModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CircuitOptionModes, PrintsWhatTheCircuitGives) {
    const ModeCase& c = GetParam();
    // Fixes the decimal separator for the whole suite, so the cases can write and expect full
    // stops. It comes first and the case's own options follow.
    std::vector<std::string> args{"--separator=."};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome r = run_pik_calc(args, c.input);
    // A mismatch shows stderr, where an unexpected usage error would explain itself.
    EXPECT_EQ(r.status, c.status) << r.err;
    // Holds for the failing cases too: a value refused by a check is a result, told on stdout,
    // while stderr is for errors of usage or input form.
    EXPECT_EQ(r.err, "");
    switch (c.match) {
        case Match::Whole:
            EXPECT_EQ(r.out, c.out);
            break;
        case Match::Contains:
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
            break;
        // Empty output would satisfy this search as well, so it relies on the status compared
        // above to show that the run did succeed.
        case Match::Lacks:
            EXPECT_EQ(r.out.find(c.out), std::string::npos) << r.out;
            break;
    }
}

// The line of the batch tests with Ed raised from 220 to 230, just over the window's limit of 220
// V, so the ranges alone decide between a check and a result. It carries its own line end.
const std::string kMains230 = "mains\t0.1\t0.001\t230\t0.25\t10\t1000\t300\t0.15\n";

// The same input in each mode, once with the window's ranges and once with open ones. A single run
// that fails a check prints two empty lines where I0 and Tmax would stand, then the message. With
// open ranges I0 grows in proportion to Ed: 696.6 * 230 / 220 = 728.3 and 696.6 * 240 / 220 = 760,
// while Tmax stays at 7.1. Open ranges lift only the upper limits tried here; C = 0 is still
// refused, because the circuit needs a capacitance above zero. The tolerance cases spread UC by 10
// % around 300 V, from 270 to 330.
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

// The circuit inputs as study NAMEs: half-cycles 1 and 2 are the window's
// 10 and 30 ms pulses; a corner's values are the nominal times its band's end.
INSTANTIATE_TEST_SUITE_P(
    CircuitNames, CircuitOptionModes,
    ::testing::Values(
        ModeCase{"SweepHalfCyclesAsTImp",
                 {"--sweep=half_cycles=1:2:2"},
                 "",
                 0,
                 "half_cycles\toutcome\tI0\tTmax\tstatus\n1\tok\t696.6\t7.1\tГотов ...\n"
                 "2\tok\t710.6\t27.1\tГотов ...\n"},
        ModeCase{"SweepFiringAngleToHalfTurn",
                 {"--sweep=firing_angle=0:180:2"},
                 "",
                 0,
                 "firing_angle\toutcome\tI0\tTmax\tstatus\n0\tok\t696.6\t7.1\tГотов ...\n"
                 "180\tcheck\t\t\tВведите угол включения 0 ... 180 град (менее 180)\n"},
        ModeCase{"ToleranceOfTwoCircuitInputs",
                 {"--firing-angle=30", "--tolerance=frequency=5,firing_angle=10", "--samples=100"},
                 "",
                 0,
                 "frequency- 47.5 Hz, firing_angle- 27 deg",
                 Match::Contains},
        ModeCase{"SwitchShownInJsonInputs",
                 {"--source=capacitor", "--switch=crowbar", "--json"},
                 "",
                 0,
                 "\"switch\":\"crowbar\"}}\n",
                 Match::Contains}),
    [](const auto& info) { return info.param.name; });

struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    // Without the "pik-calc: " prefix, which the test adds along with the closing hint.
    std::string message;  // the whole first line of stderr
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class CircuitOptionUsage : public ::testing::TestWithParam<UsageCase> {};

// A usage error must be found before anything is calculated or printed, so stdout stays empty even
// for studies and batches.
TEST_P(CircuitOptionUsage, OneLineAndExit64) {
    const UsageCase& c = GetParam();
    // Unlike the mode suite, this adds no --separator and no stdin. A case whose message depends
    // on the separator, such as the one with 0,5, passes the option itself.
    const Outcome r = run_pik_calc(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    // Comparing the whole of stderr also rules out a second complaint about the same command line.
    EXPECT_EQ(r.err, "pik-calc: " + c.message + "\nTry 'pik-calc --help'.\n");
}

// The two wire options are useless alone, so either one without the other is an error naming its
// partner. Material names are matched exactly: capitals and the spelling "aluminum" are refused.
// The area has one message for zero, negative, empty, non-numeric and too large values alike, with
// the text quoted as typed; 1e5000 is beyond the largest double, about 1.8e308.
// AreaInAStudyChecked shows that a tolerance study checks the area as well, and the last case that
// a report, which reads finished samples, refuses the option instead of ignoring it.
INSTANTIATE_TEST_SUITE_P(
    CoilWire, CircuitOptionUsage,
    ::testing::Values(
        UsageCase{"WireWithoutArea",
                  {"--wire=copper", "--json"},
                  "'--wire' needs '--wire-area=MM2', the conductor's cross-section"},
        UsageCase{"AreaWithoutWire",
                  {"--wire-area=1.5", "--json"},
                  "'--wire-area' needs '--wire=MATERIAL', the conductor's material"},
        UsageCase{"UnknownMaterial",
                  {"--wire=gold", "--wire-area=1"},
                  "unknown wire 'gold' (copper or aluminium)"},
        UsageCase{"MaterialSpeltOtherwise",
                  {"--wire=aluminum", "--wire-area=1"},
                  "unknown wire 'aluminum' (copper or aluminium)"},
        UsageCase{"MaterialInCapitals",
                  {"--wire=Copper", "--wire-area=1"},
                  "unknown wire 'Copper' (copper or aluminium)"},
        UsageCase{"WireWithoutValue", {"--wire"}, "option '--wire' needs a value"},
        UsageCase{"AreaZero",
                  {"--wire=copper", "--wire-area=0"},
                  "--wire-area needs a number of square millimetres > 0: '0'"},
        UsageCase{"AreaNegative",
                  {"--wire=copper", "--wire-area=-2"},
                  "--wire-area needs a number of square millimetres > 0: '-2'"},
        UsageCase{"AreaNotANumber",
                  {"--wire=aluminium", "--wire-area=abc"},
                  "--wire-area needs a number of square millimetres > 0: 'abc'"},
        UsageCase{"AreaEmpty",
                  {"--wire=copper", "--wire-area="},
                  "--wire-area needs a number of square millimetres > 0: ''"},
        UsageCase{"AreaBeyondTheRange",
                  {"--wire=copper", "--wire-area=1e5000"},
                  "--wire-area needs a number of square millimetres > 0: '1e5000'"},
        UsageCase{"AreaWithTheOtherSeparator",
                  {"--separator=.", "--wire=copper", "--wire-area=0,5"},
                  "--wire-area needs a number of square millimetres > 0: '0,5'"},
        UsageCase{"AreaInAStudyChecked",
                  {"--wire=copper", "--wire-area=0", "--tolerance=R=5", "--samples=10"},
                  "--wire-area needs a number of square millimetres > 0: '0'"},
        UsageCase{"WireWithoutEffectInAReport",
                  {"--tolerance-report", "--wire=copper", "--wire-area=1", "samples.tsv"},
                  "option '--wire' has no effect with '--tolerance-report'"}),
    [](const auto& info) { return info.param.name; });

// The instance name Ranges is used twice in this program, which works because GoogleTest joins it
// with the fixture's name. An empty value and a missing value are different errors: "--ranges=" is
// an unknown name, while "--ranges" alone lacks its value.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CircuitOptionUsage,
    ::testing::Values(
        UsageCase{"UnknownRanges", {"--ranges=closed"}, "unknown ranges 'closed' (window or open)"},
        UsageCase{"EmptyRanges", {"--ranges="}, "unknown ranges '' (window or open)"},
        UsageCase{"RangesWithoutValue", {"--ranges"}, "option '--ranges' needs a value"},
        UsageCase{"RangesInCapitals", {"--ranges=OPEN"}, "unknown ranges 'OPEN' (window or open)"}),
    [](const auto& info) { return info.param.name; });

// Shared beginnings of the messages; a case adds the refused text in quotes, as in kFrequencyNeeds
// + "'0'".
const std::string kFrequencyNeeds = "--frequency needs a number of hertz > 0: ";
// Zero is allowed and 180 is not. As an option 180 is a usage error, but as the last point of a
// sweep it only gives a "check" row, as SweepFiringAngleToHalfTurn above expects.
const std::string kAngleNeeds = "--firing-angle needs a number of degrees from 0 to below 180: ";
// Both ends are included, so the cases try the nearest values outside, 0 and 10001, and the
// fraction 1.5.
const std::string kHalfCyclesNeeds = "--half-cycles needs a whole number from 1 to 10000: ";

// FrequencyNegative passes "-50" as a separate argument, so a value that starts with a dash must
// still be taken as the value and not as another option. FrequencyOtherSeparator gives 59.5 while
// the separator is a comma: the full stop is then no part of a number, and the text is refused
// whole rather than read as 59. FrequencyEscaped checks that a control character typed on the
// command line is printed as \x1B and does not reach the terminal raw.
INSTANTIATE_TEST_SUITE_P(
    Values, CircuitOptionUsage,
    ::testing::Values(
        UsageCase{"FrequencyZero", {"--frequency=0"}, kFrequencyNeeds + "'0'"},
        UsageCase{"FrequencyNegative", {"--frequency", "-50"}, kFrequencyNeeds + "'-50'"},
        UsageCase{"FrequencyNotANumber", {"--frequency=60Hz"}, kFrequencyNeeds + "'60Hz'"},
        UsageCase{"FrequencyEmpty", {"--frequency="}, kFrequencyNeeds + "''"},
        UsageCase{"FrequencyInfinite", {"--frequency=1e5000"}, kFrequencyNeeds + "'1e5000'"},
        UsageCase{"FrequencyOtherSeparator",
                  {"--separator=,", "--frequency=59.5"},
                  kFrequencyNeeds + "'59.5'"},
        UsageCase{"FrequencyEscaped", {"--frequency=\x1B"}, kFrequencyNeeds + "'\\x1B'"},
        UsageCase{"AngleHalfTurn", {"--firing-angle=180"}, kAngleNeeds + "'180'"},
        UsageCase{"AngleNegative", {"--firing-angle=-1"}, kAngleNeeds + "'-1'"},
        UsageCase{"AngleNotANumber", {"--firing-angle=pi"}, kAngleNeeds + "'pi'"},
        UsageCase{"HalfCyclesZero", {"--half-cycles=0"}, kHalfCyclesNeeds + "'0'"},
        UsageCase{"HalfCyclesFraction", {"--half-cycles=1.5"}, kHalfCyclesNeeds + "'1.5'"},
        UsageCase{"HalfCyclesTooMany", {"--half-cycles=10001"}, kHalfCyclesNeeds + "'10001'"},
        UsageCase{"HalfCyclesNegative", {"--half-cycles=-2"}, kHalfCyclesNeeds + "'-2'"},
        UsageCase{"UnknownSwitch",
                  {"--source=capacitor", "--switch=diode"},
                  "unknown switch 'diode' (gap, thyristor or crowbar)"},
        UsageCase{"SwitchWithoutValue", {"--switch"}, "option '--switch' needs a value"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Combinations, CircuitOptionUsage,
    ::testing::Values(
        UsageCase{"HalfCyclesWithTImp",
                  {"--half-cycles=3", "--TImp=10"},
                  "'--half-cycles' and '--TImp' cannot be used together"},
        UsageCase{"TImpWithHalfCycles",
                  {"--TImp=30", "--half-cycles=2"},
                  "'--half-cycles' and '--TImp' cannot be used together"},
        UsageCase{"HalfCyclesSweptWithTImp",
                  {"--TImp=30", "--sweep=half_cycles=1:3:3"},
                  "'--half-cycles' and '--TImp' cannot be used together"},
        UsageCase{"TImpSweptWithHalfCycles",
                  {"--half-cycles=2", "--sweep=TImp=10:30:2"},
                  "'--half-cycles' and '--TImp' cannot be used together"},
        UsageCase{"SwitchWithMainsByDefault",
                  {"--switch=thyristor"},
                  "option '--switch' has no effect with the mains source"},
        UsageCase{"SwitchWithMainsGiven",
                  {"--switch=gap", "--source=mains"},
                  "option '--switch' has no effect with the mains source"},
        UsageCase{"FrequencyWithCapacitor",
                  {"--frequency=60", "--source=capacitor"},
                  "option '--frequency' has no effect with the capacitor source"},
        UsageCase{"AngleWithCapacitor",
                  {"--source=capacitor", "--firing-angle=30"},
                  "option '--firing-angle' has no effect with the capacitor source"},
        UsageCase{"HalfCyclesWithCapacitor",
                  {"--source=capacitor", "--half-cycles=2"},
                  "option '--half-cycles' has no effect with the capacitor source"},
        UsageCase{"FrequencyWithBatch",
                  {"--batch", "--frequency=60"},
                  "option '--frequency' has no effect with '--batch'"},
        UsageCase{"SwitchWithBatch",
                  {"--batch", "--switch=crowbar"},
                  "option '--switch' has no effect with '--batch'"},
        UsageCase{"SweptFrequencyOnCapacitor",
                  {"--source=capacitor", "--sweep=frequency=50:60:2"},
                  "--sweep: the capacitor source does not use frequency"},
        UsageCase{"SweptAngleAlsoGiven",
                  {"--firing-angle=30", "--sweep=firing_angle=0:90:4"},
                  "option '--firing-angle' has no effect with '--sweep' over firing_angle"},
        UsageCase{"HalfCyclesSweptNotWhole",
                  {"--separator=.", "--sweep=half_cycles=1:2:3"},
                  "--sweep: half_cycles takes whole numbers from 1 to 10000, not '1.5'"},
        UsageCase{"HalfCyclesSweptFromZero",
                  {"--separator=.", "--sweep=half_cycles=0:4:5"},
                  "--sweep: half_cycles takes whole numbers from 1 to 10000, not '0'"},
        UsageCase{"HalfCyclesToleranced",
                  {"--separator=.", "--tolerance=half_cycles=10"},
                  "--tolerance: 'half_cycles=10': a whole number, swept but not toleranced"},
        UsageCase{"ToleranceFrequencyOnCapacitor",
                  {"--source=capacitor", "--tolerance=frequency=1"},
                  "--tolerance: the capacitor source does not use frequency"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
