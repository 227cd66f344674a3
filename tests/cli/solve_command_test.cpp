// pik-calc --solve and --sensitivity through the process: the answer put back
// as a single run meets its target, the output is that run's, the errors'
// statuses and messages, and the sensitivities as TSV, JSON and in the
// tolerance report.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study_process.h"

namespace {

using nlohmann::json;
using pik_test::pik_calc;

// Runs goal seeks and sensitivity tables through the program and checks them against independent
// figures: a single run on the answer found, a closed formula, or known proportionalities.
// Argument lists are built by appending to a copy, so one base circuit serves the run under test
// and the run it is compared with. JSON figures are looked up by the same dotted key that the
// command line takes as a target. A table of error cases between the two groups fixes the exit
// status and message of refused or failed requests.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Follows a dotted key down nested objects and returns a pointer into j, which must outlive it, or
// null when a step is missing or its parent is no object. For "exact_peak.current_A" the dot is at
// 10: the first round enters "exact_peak", the second starts at 11, finds no further dot and
// returns "current_A".
const json* at_path(const json& j, const std::string& path) {
    const json* node = &j;
    for (std::size_t start = 0;;) {
        const std::size_t dot = path.find('.', start);
        // Without a further dot the length is computed from npos and is huge; substr cuts it to
        // the end of the path, which gives the last name.
        const std::string name = path.substr(start, dot - start);
        // Must precede the lookup: operator[] on a const json has no defined result for a key that
        // is absent.
        if (!node->is_object() || !node->contains(name)) return nullptr;
        node = &(*node)[name];
        if (dot == std::string::npos) return node;
        start = dot + 1;
    }
}

// One goal seek: find the input within the bracket for which the figure under key equals target.
struct SolveCase {
    std::string name;
    std::vector<std::string> args;  // the circuit beside --separator=.
    // The bracket is LOW:HIGH in the units of the input's option. The key is the one used both for
    // --target and for the lookup in the JSON output.
    std::string input, bracket, key;
    // Must not be zero, as the result is judged by its ratio to the target.
    double target;
};

class Solve : public ::testing::TestWithParam<SolveCase> {};

// The answer substituted back: a single run on its text meets the target, and
// is the run whose output follows.
TEST_P(Solve, AnswerPutBackMeetsTheTarget) {
    const SolveCase& c = GetParam();
    // The JSON writer gives a double its shortest exact text with a full stop, 0.002 for instance,
    // which suits --separator=. and loses no digits on the way to the program.
    const std::string target = c.key + "=" + json(c.target).dump();
    const std::vector<std::string> args =
        with(with({"--separator=."}, c.args),
             {"--solve=" + c.input + "=" + c.bracket, "--target=" + target});
    const pik_test::Run text = pik_calc(args);
    ASSERT_EQ(text.status, 0) << text.err;
    const std::vector<std::string> lines = pik_test::lines(text.out);
    // The answer line and the three lines of a single run. Checked with ASSERT because the lines
    // are indexed right after.
    ASSERT_EQ(lines.size(), 4u) << text.out;
    ASSERT_TRUE(lines[0].starts_with(c.input + "=")) << lines[0];
    const std::string answer = lines[0].substr(c.input.size() + 1);

    // The option that sets the input's text.
    std::string option = c.input;
    // Input names use underscores and options use dashes: firing_angle is set by --firing-angle.
    for (char& ch : option)
        if (ch == '_') ch = '-';
    const std::vector<std::string> single =
        with(with({"--separator=."}, c.args), {"--" + option + "=" + answer});
    const pik_test::Run back = pik_calc(single);
    // Cuts off the answer line with its line end. The remainder has to match a run on the printed
    // answer exactly, so the output must belong to the rounded text and not to a more precise root
    // kept inside.
    EXPECT_EQ(text.out.substr(lines[0].size() + 1), back.out);
    const json j = json::parse(pik_calc(with(single, {"--json"})).out);
    const json* figure = at_path(j, c.key);
    // Stops here if the key is absent or holds no number, since the pointer is used next.
    ASSERT_TRUE(figure != nullptr && figure->is_number()) << j.dump();
    // 12 significant digits move the figure by its elasticity times 5e-13.
    EXPECT_NEAR(figure->get<double>() / c.target, 1.0, 1e-10) << answer;

    const pik_test::Run as_json = pik_calc(with(args, {"--json"}));
    ASSERT_EQ(as_json.status, 0) << as_json.err;
    // Not const, because the "solve" object is checked first and then removed to leave what a
    // single run would print.
    json solved = json::parse(as_json.out);
    // The answer is carried as a text, equal to the one on the first line of the plain output;
    // only the target is a number.
    EXPECT_EQ(solved["solve"],
              json({{"name", c.input}, {"text", answer}, {"key", c.key}, {"target", c.target}}));
    solved.erase("solve");
    // Nothing else may differ from the single run's object, neither a changed figure nor an added
    // key.
    EXPECT_EQ(solved, j);
}

// Each row needs a bracket in which its figure meets the target exactly once, or the seek ends
// with status 1. The capacitance row passes --ranges=open because its bracket goes beyond what the
// input checks admit: without it even C=100:5000 fails, as an error case below shows. Rows without
// --source use the mains.
const SolveCase kSolveCases[] = {
    {"BankCapacitanceFor10kA",
     {"--source=capacitor", "--UC=4000", "--ranges=open"},
     "C",
     "100:100000",
     "exact_peak.current_A",
     10000},
    {"BankResistanceForCriticalDamping", {"--source=capacitor"}, "R", "0.01:10", "zeta", 1},
    {"BankInternalResistanceForCriticalDamping",
     {"--source=capacitor"},
     "RiC",
     "0.001:10",
     "zeta",
     1},
    {"BankVoltageForI2t", {"--source=capacitor", "--C=470"}, "UC", "10:300", "i2t_A2s", 50},
    {"ThyristorBankInductanceForConduction",
     {"--source=capacitor", "--switch=thyristor"},
     "L",
     "1e-4:1e-2",
     "conduction_end_s",
     0.004},
    {"CrowbarBankDiodeI2t",
     {"--source=capacitor", "--switch=crowbar"},
     "L",
     "1e-4:1e-2",
     "diode_i2t_A2s",
     50},
    {"MainsVoltageForPeak", {}, "Ed", "10:220", "exact_peak.current_A", 500},
    {"MainsResistanceForTimeConstant", {}, "R", "0.01:10", "tau_s", 0.002},
    {"MainsInductanceForPeakTime", {}, "L", "1e-4:1e-2", "exact_peak.time_s", 0.008},
    {"MainsFiringAngleForI2tOf10ms",
     {"--ranges=open"},
     "firing_angle",
     "0:150",
     "i2t_10ms_A2s",
     1000},
    {"MainsFrequencyForPeak",
     {"--half-cycles=2"},
     "frequency",
     "40:70",
     "exact_peak.current_A",
     700},
};

INSTANTIATE_TEST_SUITE_P(Keys, Solve, ::testing::ValuesIn(kSolveCases),
                         [](const auto& info) { return info.param.name; });

// R for zeta = 1 is the closed form 2 sqrt(L/C) minus the bank's own RiC.
TEST(SolveClosedForm, CriticalResistance) {
    // The values are kept as texts so that the option and the formula start from the same
    // characters.
    struct Bank {
        const char *L, *C, *RiC;
    };
    // The first bank gives 2 sqrt(0.001 / 0.001) - 0.15 = 1.85, the second about 0.593 and the
    // third about 9.128, all inside the bracket 0.001:100.
    for (const Bank& b : {Bank{"0.001", "1000", "0.15"}, Bank{"2e-5", "220", "0.01"},
                          Bank{"0.004", "150", "1.2"}}) {
        const pik_test::Run r =
            pik_calc({"--separator=.", "--source=capacitor", std::string("--L=") + b.L,
                      std::string("--C=") + b.C, std::string("--RiC=") + b.RiC,
                      "--solve=R=0.001:100", "--target=zeta=1"});
        ASSERT_EQ(r.status, 0) << r.err;
        // C is given in microfarads, hence the factor 1e-6. RiC is subtracted because it is in
        // series with R and already supplies part of the critical resistance.
        const double expected =
            2 * std::sqrt(std::stod(b.L) / (std::stod(b.C) * 1e-6)) - std::stod(b.RiC);
        const std::string first = pik_test::lines(r.out).at(0);
        // Position 2 is just behind "R=".
        EXPECT_NEAR(std::stod(first.substr(2)) / expected, 1.0, 1e-11) << first;
    }
}

// The answer is written with the separator in force.
TEST(SolveClosedForm, AnswerWithTheSeparator) {
    // The bracket has to be typed with the comma as well, as it is read with the same separator as
    // the inputs.
    const pik_test::Run r =
        pik_calc({"--separator=,", "--source=capacitor", "--solve=R=0,01:10", "--target=zeta=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 2 sqrt(0.001 / 0.001) - 0.15
    EXPECT_EQ(pik_test::lines(r.out).at(0), "R=1,85");
}

// A request that must fail with nothing on stdout.
struct ErrorCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    // An empty message matches any stderr, so such a row checks just the status and the number of
    // lines.
    std::string message;  // a part of the one line on stderr
};

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, ExitWithTheirStatusAndSayWhich) {
    const ErrorCase& c = GetParam();
    // The separator comes first for all rows, so the full stops in brackets and targets are read
    // the same in any locale.
    const pik_test::Run r = pik_calc(with({"--separator=."}, c.args));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    const std::vector<std::string> lines = pik_test::lines(r.err);
    EXPECT_EQ(lines.size(), c.status == 64 ? 2u : 1u) << r.err;  // usage adds "Try ..."
}

// Status 64 marks a request refused as a command line, 1 a seek or check that failed on its
// values, 2 a text that is no number. Rows without --source run on the mains, where zeta is
// therefore unknown. FigureUnavailable loses its figure inside the bracket: with R=5, RiC=0.15 and
// L=0.001 the discharge is oscillatory at C=100 but aperiodic above about 151, from 4 * 0.001 /
// 5.15^2, and then has no ringing frequency.
const ErrorCase kErrorCases[] = {
    {"UnknownInput", {"--solve=Q=1:2", "--target=zeta=1"}, 64, "unknown input 'Q'"},
    {"UnknownKey", {"--solve=R=1:2", "--target=peak_A=1"}, 64, "--target: unknown key 'peak_A'"},
    {"KeyOfTheOtherSource",
     {"--solve=R=1:2", "--target=zeta=1"},
     64,
     "--target: unknown key 'zeta'"},
    {"TextIsNoKeyOfNumber", {"--solve=R=1:2", "--target=regime=1"}, 64, "unknown key 'regime'"},
    {"BadBracket", {"--solve=R=2:1", "--target=tau_s=1"}, 64, "LOW must be below HIGH"},
    {"BracketNoNumber", {"--solve=R=x:1", "--target=tau_s=1"}, 64, "--solve=R=x:1"},
    {"BadTarget", {"--solve=R=1:2", "--target=tau_s"}, 64, "expected KEY=VALUE"},
    {"SolveWithoutTarget", {"--solve=R=1:2"}, 64, "'--solve' needs '--target=KEY=VALUE'"},
    {"TargetWithoutSolve", {"--target=tau_s=1"}, 64, "'--target' has no effect without '--solve'"},
    {"SolveTwice",
     {"--solve=R=1:2", "--solve=L=1:2", "--target=tau_s=1"},
     64,
     "'--solve' may be given once"},
    {"WithBatch",
     {"--batch", "--solve=R=1:2", "--target=tau_s=1"},
     64,
     "'--solve' cannot be used with '--batch'"},
    {"WithSweep",
     {"--sweep=L=0.001:0.002:2", "--solve=R=1:2", "--target=tau_s=1"},
     64,
     "'--solve' cannot be used with '--sweep'"},
    {"WithTolerance",
     {"--tolerance=L=5", "--solve=R=1:2", "--target=tau_s=1"},
     64,
     "'--solve' cannot be used with '--tolerance'"},
    {"WithSensitivity",
     {"--sensitivity", "--solve=R=1:2", "--target=tau_s=1"},
     64,
     "'--solve' cannot be used with '--sensitivity'"},
    {"WithLimit",
     {"--solve=R=1:2", "--target=tau_s=1", "--limit=tau_s<=1"},
     64,
     "'--limit' has no effect with '--solve'"},
    {"InputUnusedByTheMains",
     {"--solve=C=100:1000", "--target=tau_s=1"},
     64,
     "--solve: the mains source does not use C"},
    {"InputUnusedByTheBank",
     {"--source=capacitor", "--solve=Ed=1:200", "--target=zeta=1"},
     64,
     "--solve: the capacitor source does not use Ed"},
    {"TextOfTheSolvedInput",
     {"--R=0.5", "--solve=R=1:2", "--target=tau_s=1"},
     64,
     "the text given for R has no effect with '--solve' over R"},
    {"PulseDuration", {"--solve=TImp=10:30", "--target=tau_s=1"}, 64, "TImp takes only 10 or 30"},
    {"SensitivityWithSweep",
     {"--sensitivity", "--sweep=R=1:2:2"},
     64,
     "cannot be used with '--sensitivity'"},
    {"SensitivityWithJobs",
     {"--sensitivity", "--jobs=2"},
     64,
     "'--jobs' has no effect with '--sensitivity'"},
    {"SensitivityTakesNoValue", {"--sensitivity=R"}, 64, "'--sensitivity' takes no value"},
    // A goal seek that ran and found no single root.
    {"NoRoot",
     {"--solve=R=0.01:10", "--target=exact_peak.current_A=1e6"},
     1,
     "--solve: no root: exact_peak.current_A stays from"},
    // The steepest di/dt is largest when the switch closes at the crest.
    {"SeveralRoots",
     {"--solve=firing_angle=0:170", "--target=di_dt_max_A_per_s=250000"},
     1,
     "--solve: more than one root: di_dt_max_A_per_s crosses 2.5E5 2 times"},
    {"PointFailsTheWindowsLimit",
     {"--source=capacitor", "--solve=C=100:5000", "--target=exact_peak.current_A=100"},
     1,
     "--solve: no value of exact_peak.current_A at C="},
    {"FigureUnavailable",
     {"--source=capacitor", "--R=5", "--solve=C=100:1000", "--target=ring_frequency_Hz=50"},
     1,
     "aperiodic discharge"},
    // The other inputs' texts as a single run reads them.
    {"OtherTextNoNumber", {"--L=abc", "--solve=R=1:2", "--target=tau_s=1"}, 2, "abc"},
    {"SensitivityOutOfRange", {"--sensitivity", "--R=0"}, 1, ""},
    {"SensitivityNoNumber", {"--sensitivity", "--R=x"}, 2, "x"},
};

// The array can be extended without touching this line; ValuesIn makes one test per element.
INSTANTIATE_TEST_SUITE_P(Cases, Errors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return info.param.name; });

// --sensitivity's TSV and JSON hold the same numbers, for the inputs the source
// uses; the peak is linear in the source's voltage and I2t quadratic.
TEST(Sensitivity, TableAndJsonAgree) {
    // inputs lists the names in the order of the table's rows; voltage is the one among them whose
    // elasticities are known beforehand.
    struct Source {
        std::vector<std::string> args;
        std::vector<std::string> inputs;
        std::string voltage;
    };
    // Each source has its own set: Ed and Ri belong to the mains, C, UC and RiC to the bank. An
    // input the source does not use must not get a row.
    for (const Source& s :
         {Source{{}, {"R", "L", "Ed", "Ri", "frequency", "firing_angle"}, "Ed"},
          Source{{"--source=capacitor", "--switch=crowbar"}, {"R", "L", "C", "UC", "RiC"}, "UC"}}) {
        const pik_test::Run tsv = pik_calc(with({"--sensitivity"}, s.args));
        ASSERT_EQ(tsv.status, 0) << tsv.err;
        const std::vector<std::string> rows = pik_test::lines(tsv.out);
        // One row per input and the header. ASSERT guards the indexing by i + 1 below.
        ASSERT_EQ(rows.size(), s.inputs.size() + 1) << tsv.out;
        EXPECT_EQ(rows[0], "input\texact_peak.current_A\texact_peak.time_s\ti2t_A2s");
        const pik_test::Run js = pik_calc(with({"--sensitivity", "--json"}, s.args));
        ASSERT_EQ(js.status, 0) << js.err;
        json j = json::parse(js.out);
        const json sensitivity = j["sensitivity"];
        ASSERT_EQ(sensitivity.size(), s.inputs.size());
        // Row i + 1 belongs to input i, and column k + 1 to key k, since the header and the name
        // column come first.
        for (std::size_t i = 0; i < s.inputs.size(); ++i) {
            const std::vector<std::string> f = pik_test::fields(rows[i + 1]);
            ASSERT_EQ(f.size(), 4u) << rows[i + 1];
            EXPECT_EQ(f[0], s.inputs[i]);
            const char* keys[] = {"exact_peak.current_A", "exact_peak.time_s", "i2t_A2s"};
            // The table's 17 digits of the long double, read as a double, can round
            // once more than the JSON's double: within an ulp of it.
            for (int k = 0; k < 3; ++k)
                EXPECT_DOUBLE_EQ(std::stod(f[k + 1]),
                                 sensitivity[s.inputs[i]][keys[k]].get<double>())
                    << rows[i + 1];
        }
        // An elasticity is the exponent in a power law. The current scales with the voltage, so
        // its peak gives 1, the moment of the peak does not move and gives 0, and the integral of
        // the squared current gives 2: doubling the voltage quadruples it.
        EXPECT_NEAR(sensitivity[s.voltage]["exact_peak.current_A"].get<double>(), 1, 1e-9);
        EXPECT_NEAR(sensitivity[s.voltage]["exact_peak.time_s"].get<double>(), 0, 1e-9);
        EXPECT_NEAR(sensitivity[s.voltage]["i2t_A2s"].get<double>(), 2, 1e-9);
        // Beside it, the single run's object.
        j.erase("sensitivity");
        // With the sensitivities removed the object must equal a plain --json run, so asking for
        // them changes no other figure.
        EXPECT_EQ(j, json::parse(pik_calc(with({"--json"}, s.args)).out));
    }
}

// A tolerance study's report ends with its nominal's sensitivities, and its
// JSON carries them as --sensitivity does at the same inputs.
TEST(Sensitivity, InTheToleranceReport) {
    // The common base of both runs: the study's nominal and the plain sensitivity run must be the
    // same circuit for their numbers to be comparable.
    const std::vector<std::string> bank = {"--separator=.", "--source=capacitor", "--UC=250"};
    const std::vector<std::string> study = with(bank, {"--tolerance=C=10", "--samples=200"});
    const pik_test::Run text = pik_calc(study);
    ASSERT_EQ(text.status, 0) << text.err;
    // The search covers the heading and the column header with their exact spacing, so a change of
    // the column layout fails here.
    const std::size_t block = text.out.find(
        "\nSensitivity at the nominal, elasticity d ln y / d ln x:\n"
        "  input         current       time          I2t\n");
    ASSERT_NE(block, std::string::npos) << text.out;
    // block points at the empty line's end before the heading; one further on, the heading is row
    // 0.
    const std::vector<std::string> rows = pik_test::lines(text.out.substr(block + 1));
    ASSERT_EQ(rows.size(), 7u) << text.out;  // the heading, the header, R L C UC RiC
    // Two heading rows and R, L, C come before it, so UC is row 5. The 17 characters end with the
    // leading 1 of the current's elasticity; the digits after it are not compared.
    EXPECT_EQ(rows[5].substr(0, 17), "  UC            1");

    const pik_test::Run js = pik_calc(with(study, {"--json"}));
    ASSERT_EQ(js.status, 0) << js.err;
    // Compared without tolerance: the spread and the number of samples must have no influence on
    // the nominal's sensitivities.
    EXPECT_EQ(json::parse(js.out)["sensitivity"],
              json::parse(pik_calc(with(bank, {"--sensitivity", "--json"})).out)["sensitivity"]);
}

// A nominal that fails its check has no sensitivities: the report says so.
TEST(Sensitivity, NoneForAFailedNominal) {
    // Ed=250 is above the 220 V that the input check admits, so the nominal itself cannot be
    // calculated.
    const std::vector<std::string> study = {"--separator=.", "--Ed=250", "--tolerance=Ed=1",
                                            "--samples=20"};
    const pik_test::Run text = pik_calc(study);
    // The study still ends with 0, where a single run on an input failing that check ends with 1.
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(text.out.ends_with(
        "\nSensitivity at the nominal, elasticity d ln y / d ln x: none, the nominal did not "
        "calculate\n"))
        << text.out;
    // In JSON the missing sensitivities are null, not an object with empty entries.
    EXPECT_TRUE(json::parse(pik_calc(with(study, {"--json"})).out)["sensitivity"].is_null());
}

}  // namespace
