// Goal seeking: roots of the exact analysis against closed forms of the
// circuits, the scan's verdicts on functions whose roots are known, and the
// grammar of the bracket and the target.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "calc/analysis.h"
#include "command/calculate.h"
#include "study/goal_seek.h"
#include "study/study_inputs.h"

namespace {

using pik::CalculateOptions;
using pik::CircuitValues;
using pik::TPulseParams;
using pik::study::FigureValue;
using pik::study::GoalSeekResult;

// Checks goal seeking in three stages. First, a circuit and the name of one input become a
// function of that input, the solver looks for a target value between two bounds, and its root is
// compared with a formula worked out by hand. Next, plain functions with known roots go straight
// to the solver, so that its verdicts are tested apart from the circuit. Last, the texts that give
// a bracket or a target are parsed and either read exactly or rejected. The parameters built here
// are the starting point of the circuit tests, which change their own copy before the figure is
// built.
TPulseParams window_params() {
    TPulseParams p;
    p.R = 0.1L;
    p.L = 0.001L;
    p.Ed = 220;
    p.Ri = 0.25L;
    p.TImp = 10;
    p.C = 0.001L;
    p.UC = 300;
    p.RiC = 0.15L;
    return p;
}

// zeta of the bank, tau_s of the mains: figures beyond the three every sample has.
pik::study::FigureFunction analysis_figure(bool capacitor) {
    // The flag is captured by value, so the returned function stays valid after this call has
    // ended.
    return [capacitor](const TPulseParams& p, const pik::CircuitOptions& circuit,
                       std::vector<std::optional<double>>& figures) {
        const pik::PulseAnalysis a = pik::analyse_pulse(p, capacitor, circuit, false);
        const pik::AnalysisValue& v = capacitor ? a.zeta : a.tau_s;
        // One entry is pushed per call even when the analysis has no value, so the number of
        // figures does not depend on the parameters. The null entry marks the figure as missing.
        figures.push_back(v.available() ? std::optional<double>(static_cast<double>(*v.value))
                                        : std::nullopt);
    };
}

// A case alters the nominal with `set`, then varies `input` from `low` to `high` until the figure
// `key` reaches `target`. The formula in `expected` gets the altered nominal, where the sought
// input still has its starting value, so a formula must not read that input.
struct RootCase {
    std::string name;
    bool capacitor;
    std::function<void(TPulseParams&)> set;  // the nominal beside the window's
    std::string input, key;
    long double low, high, target;
    // The result must be in the unit the input is typed in. The capacitance case therefore
    // multiplies farads by 1e6, its bracket of 100 to 5000 being in microfarads.
    std::function<long double(const TPulseParams&, long double target)> expected;  // typed unit
    long double tolerance;                                                         // relative
};

class Roots : public ::testing::TestWithParam<RootCase> {};

TEST_P(Roots, MatchTheClosedForm) {
    const RootCase& c = GetParam();
    TPulseParams p = window_params();
    // The nominal is changed before the figure is built because the figure and the closed form
    // must describe the same circuit.
    c.set(p);
    CalculateOptions open;
    open.ranges = pik::Ranges::Open;
    const pik::study::StudyInput& input = pik::study::study_input(c.input);
    const pik::study::FigureOfInput figure = pik::study::input_figure(
        p, CircuitValues{}, input, c.capacitor, open, c.key, analysis_figure(c.capacitor));
    const GoalSeekResult r = pik::study::goal_seek(figure, c.target, c.low, c.high);
    // A fatal assertion, since the root is compared below and has a meaning only when one was
    // found.
    ASSERT_EQ(r.kind, GoalSeekResult::Kind::Found) << r.reason;
    const long double expected = c.expected(p, c.target);
    // Dividing by the expected root makes the tolerance relative, so one bound serves roots as far
    // apart as 3.9e-6 for an inductance and 707 for a voltage.
    EXPECT_NEAR(static_cast<double>(r.root / expected), 1.0, static_cast<double>(c.tolerance))
        << static_cast<double>(r.root) << " against " << static_cast<double>(expected);
}

// The bank dissipates its whole energy C UC^2 / 2 in R + RiC whatever its
// regime (the gap lets the current ring until it dies out), so its I2t is
// C UC^2 / (2 (R + RiC)); a critically damped bank peaks at 2 UC / (e Rt) at
// 2 L / Rt; zeta = Rt / (2 sqrt(L/C)); the mains' time constant L / (R + Ri).
const RootCase kRootCases[] = {
    {"BankResistanceForCriticalDamping", true, [](TPulseParams&) {}, "R", "zeta", 0.01L, 10, 1,
     [](const TPulseParams& p, long double) { return 2 * std::sqrt(p.L / p.C) - p.RiC; }, 1e-12L},
    {"BankInternalResistanceForZetaHalf", true, [](TPulseParams&) {}, "RiC", "zeta", 0.001L, 10,
     0.5L, [](const TPulseParams& p, long double z) { return z * 2 * std::sqrt(p.L / p.C) - p.R; },
     1e-12L},
    {"BankInductanceForZetaTwo", true, [](TPulseParams&) {}, "L", "zeta", 1e-6L, 1e-2L, 2,
     [](const TPulseParams& p, long double z) {
         // With Rt = 0.1 + 0.15 = 0.25, C = 0.001 and zeta = 2 this gives 0.001 * 0.0625 / 16 =
         // 3.9e-6, close to the low end of a bracket that spans four decades.
         const long double rt = p.R + p.RiC;
         return p.C * rt * rt / (4 * z * z);
     },
     1e-12L},
    {"BankCapacitanceForWholePulseI2t", true, [](TPulseParams&) {}, "C", "i2t_A2s", 100, 5000, 100,
     [](const TPulseParams& p, long double v) {
         // For 100 A2s: 2 * 0.25 * 100 / 300^2 = 5.56e-4 F, or about 556 in the typed unit.
         return 2 * (p.R + p.RiC) * v / (p.UC * p.UC) * 1e6L;
     },
     1e-12L},
    {"BankVoltageForWholePulseI2t", true, [](TPulseParams&) {}, "UC", "i2t_A2s", 10, 1000, 1000,
     [](const TPulseParams& p, long double v) { return std::sqrt(2 * (p.R + p.RiC) * v / p.C); },
     1e-12L},
    {"OverdampedBankResistanceForI2t", true,
     [](TPulseParams& p) {
         // The root is 0.0005 * 300^2 / (2 * 2) - 0.15 = 11.1, where zeta is about 4. At the low
         // end, R = 1, the bank is still underdamped, so the bracket spans both regimes and the
         // one formula has to hold across them.
         p.R = 5;
         p.C = 0.0005L;
     },
     "R", "i2t_A2s", 1, 50, 2,
     [](const TPulseParams& p, long double v) { return p.C * p.UC * p.UC / (2 * v) - p.RiC; },
     1e-12L},
    {"CriticalBankVoltageForPeak", true,
     [](TPulseParams& p) {
         // The peak formula holds at critical damping alone, so R and RiC are set to make Rt
         // exactly 2. Changing the voltage leaves the damping as it is, and a peak of 100 A needs
         // 100 * e * 2 / 2 = 271.8 V.
         p.R = 1.5L;  // Rt = 2 = 2 sqrt(L/C)
         p.RiC = 0.5L;
     },
     "UC", "exact_peak.current_A", 1, 1000, 100,
     [](const TPulseParams& p, long double peak) {
         return peak * std::exp(1.0L) * (p.R + p.RiC) / 2;
     },
     1e-12L},
    {"MainsResistanceForTimeConstant", false, [](TPulseParams&) {}, "R", "tau_s", 0.01L, 10, 0.002L,
     [](const TPulseParams& p, long double tau) { return p.L / tau - p.Ri; }, 1e-12L},
};

// The case names become test names, so they must be unique within the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Circuits, Roots, ::testing::ValuesIn(kRootCases),
                         [](const auto& info) { return info.param.name; });

// The mains pulse is linear in the voltage: the Ed for a peak I is Ed0 I / I0.
TEST(Roots, MainsVoltageScalesThePeak) {
    TPulseParams p = window_params();
    const pik::study::StudyInput& ed = pik::study::study_input("Ed");
    CalculateOptions open;
    open.ranges = pik::Ranges::Open;
    // No extra figure function is passed: the peak current can be had without one.
    const pik::study::FigureOfInput figure = pik::study::input_figure(
        p, CircuitValues{}, ed, false, open, "exact_peak.current_A", nullptr);
    // The peak at 220 V is the reference for the scaling. It comes from the same figure the solver
    // searches, so the test checks proportionality and not the peak itself.
    const long double at_220 = *figure(220).value;
    for (const long double target : {100.0L, 1000.0L, 5000.0L}) {
        const GoalSeekResult r = pik::study::goal_seek(figure, target, 1, 10000);
        ASSERT_EQ(r.kind, GoalSeekResult::Kind::Found);
        EXPECT_NEAR(static_cast<double>(r.root / (220 * target / at_220)), 1.0, 1e-12);
    }
}

// The scan's verdicts on figures whose roots are known.
struct ScanCase {
    std::string name;
    std::function<FigureValue(long double)> figure;
    long double low, high, target;
    GoalSeekResult::Kind kind;
    // The expected length of the crossings list, which is zero for the Undefined case as well as
    // for those without a root.
    std::size_t crossings;
    long double root;  // Found: the root; Undefined: where
};

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, CountsTheCrossings) {
    const ScanCase& c = GetParam();
    const GoalSeekResult r = pik::study::goal_seek(c.figure, c.target, c.low, c.high);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.crossings.size(), c.crossings);
    if (c.kind == GoalSeekResult::Kind::Found) {
        // The tolerance is a few roundings of a double and scales with the root. A case whose root
        // is zero would thus demand exact equality.
        EXPECT_NEAR(static_cast<double>(r.root), static_cast<double>(c.root),
                    1e-15 * std::fabs(static_cast<double>(c.root)));
    }
    if (c.kind == GoalSeekResult::Kind::Undefined) {
        // The place is compared exactly because it is an end of the bracket, passed to the
        // function unchanged.
        EXPECT_EQ(r.at, c.root);
        EXPECT_EQ(r.reason, "out of range");
    }
}

FigureValue value(long double v) { return {v, ""}; }

// Both ends belong to the bracket: x^2 - 4 over 2 to 7 has its root at the first point and still
// counts one crossing. The sine is zero at 3.14, 6.28 and 9.42 between 2 and 10, hence three. The
// two NoRoot cases miss their target on either side: x^2 reaches at most 9 of 10, and the parabola
// never falls below 1, above its target 0.5.
const ScanCase kScanCases[] = {
    {"OneCrossingOfALine", [](long double x) { return value(3 * x - 1); }, -5, 5, 0,
     GoalSeekResult::Kind::Found, 1, 1.0L / 3},
    {"OneCrossingOfAnExponential", [](long double x) { return value(std::exp(x)); }, 1e-3L, 10, 5,
     GoalSeekResult::Kind::Found, 1, std::log(5.0L)},
    {"RootAtTheLowEnd", [](long double x) { return value(x * x - 4); }, 2, 7, 0,
     GoalSeekResult::Kind::Found, 1, 2},
    {"RootAtTheHighEnd", [](long double x) { return value(x - 7); }, 2, 7, 0,
     GoalSeekResult::Kind::Found, 1, 7},
    {"TwoCrossingsOfAParabola", [](long double x) { return value((x - 2) * (x - 8)); }, 0.5L, 10, 0,
     GoalSeekResult::Kind::SeveralRoots, 2, 0},
    {"ThreeCrossingsOfASine", [](long double x) { return value(std::sin(x)); }, 2, 10, 0,
     GoalSeekResult::Kind::SeveralRoots, 3, 0},
    {"NeverReachedAbove", [](long double x) { return value(x * x); }, 1, 3, 10,
     GoalSeekResult::Kind::NoRoot, 0, 0},
    {"ParabolaOverItsVertexOnly", [](long double x) { return value((x - 5) * (x - 5) + 1); }, 0, 10,
     0.5L, GoalSeekResult::Kind::NoRoot, 0, 0},
    {"UndefinedAtTheHighEnd",
     [](long double x) {
         // The line passes the target at x = 2, well inside the bracket, yet the missing value at
         // 5 decides the verdict and no crossing is reported.
         return x >= 5 ? FigureValue{std::nullopt, "out of range"} : value(x);
     },
     1, 5, 2, GoalSeekResult::Kind::Undefined, 0, 5},
};

INSTANTIATE_TEST_SUITE_P(Figures, Scan, ::testing::ValuesIn(kScanCases),
                         [](const auto& info) { return info.param.name; });

// The no-root verdict carries the figure's range over the scan.
TEST(Scan, NoRootGivesTheRangeSeen) {
    const GoalSeekResult r =
        pik::study::goal_seek([](long double x) { return value(2 * x); }, 100, 1, 4);
    EXPECT_EQ(r.kind, GoalSeekResult::Kind::NoRoot);
    // 2x runs from 2 at x = 1 to 8 at x = 4, so the exact comparisons hold only if both ends are
    // among the points evaluated.
    EXPECT_EQ(r.lowest, 2);
    EXPECT_EQ(r.highest, 8);
}

struct BracketCase {
    std::string name;
    std::string text, separator;
    std::string input;  // empty: rejected, `message` in what()
    long double low, high;
    std::string message;
};

class Brackets : public ::testing::TestWithParam<BracketCase> {};

TEST_P(Brackets, AreReadOrRejected) {
    const BracketCase& c = GetParam();
    if (c.input.empty()) {
        try {
            pik::study::parse_solve_bracket(c.text, c.separator);
            // Reached only when the text was accepted. An exception of another type is not caught
            // below and fails the test too.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& e) {
            // A substring is enough, so a case can pin the part of the message that matters to it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        return;
    }
    const pik::study::SolveBracket b = pik::study::parse_solve_bracket(c.text, c.separator);
    // The name is a C string, so its characters are compared, not the pointers.
    EXPECT_STREQ(b.input->name, c.input.c_str());
    EXPECT_EQ(b.low, c.low);
    EXPECT_EQ(b.high, c.high);
}

// Equal ends are rejected like reversed ones, with the same message. 1e4999 has the form of a
// number but exceeds the largest long double, about 1.2e4932 in the extended formats. The last two
// texts are well formed with ordered ends, and are refused because their inputs cannot vary
// continuously.
const BracketCase kBracketCases[] = {
    {"Capacitance", "C=100:1000", ".", "C", 100, 1000, ""},
    {"CommaSeparator", "R=0,5:2,25", ",", "R", 0.5L, 2.25L, ""},
    {"NegativeLowEnd", "firing_angle=-1:90", ".", "firing_angle", -1, 90, ""},
    {"Exponents", "L=1e-6:1E-2", ".", "L", 1e-6L, 1e-2L, ""},
    {"UnknownInput", "Q=1:2", ".", "", 0, 0, "unknown input 'Q'"},
    {"NoEquals", "R", ".", "", 0, 0, "expected NAME=LOW:HIGH"},
    {"NoColon", "R=1", ".", "", 0, 0, "expected NAME=LOW:HIGH"},
    {"ThreeParts", "R=1:2:3", ".", "", 0, 0, "expected NAME=LOW:HIGH"},
    {"LowAboveHigh", "R=2:1", ".", "", 0, 0, "LOW must be below HIGH"},
    {"EmptyBracket", "R=1:1", ".", "", 0, 0, "LOW must be below HIGH"},
    {"NotANumber", "R=a:1", ".", "", 0, 0, "R=a:1"},
    {"WrongSeparator", "R=0,1:1", ".", "", 0, 0, "R=0,1:1"},
    {"BeyondTheRange", "R=1:1e4999", ".", "", 0, 0, "R=1:1e4999: '1e4999' is not"},
    {"PulseDuration", "TImp=10:30", ".", "", 0, 0, "TImp takes only 10 or 30"},
    {"HalfCycles", "half_cycles=1:5", ".", "", 0, 0, "half_cycles takes whole numbers only"},
};

INSTANTIATE_TEST_SUITE_P(Texts, Brackets, ::testing::ValuesIn(kBracketCases),
                         [](const auto& info) { return info.param.name; });

struct TargetCase {
    std::string name;
    std::string text;
    std::string key;  // empty: rejected
    long double value;
};

class Targets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Targets, AreReadOrRejected) {
    const TargetCase& c = GetParam();
    if (c.key.empty()) {
        // Rejected targets are checked for the exception type alone, not for the message.
        EXPECT_THROW(pik::study::parse_solve_target(c.text, "."), std::invalid_argument);
        return;
    }
    const pik::study::SolveTarget t = pik::study::parse_solve_target(c.text, ".");
    EXPECT_EQ(t.key, c.key);
    EXPECT_EQ(t.value, c.value);
}

// The dot in the first key belongs to the name: the text is split at the equals sign, and 1e4 is
// read as 10000.
INSTANTIATE_TEST_SUITE_P(
    Texts, Targets,
    ::testing::Values(TargetCase{"DottedKey", "exact_peak.current_A=1e4", "exact_peak.current_A",
                                 1e4L},
                      TargetCase{"Negative", "bank_voltage_min_V=-50", "bank_voltage_min_V", -50},
                      TargetCase{"NoValue", "zeta=", "", 0}, TargetCase{"NoKey", "=1", "", 0},
                      TargetCase{"NoEquals", "zeta", "", 0},
                      TargetCase{"BeyondTheRange", "zeta=1e4999", "", 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
