/*
 * Runs `Calculate` on the texts of the input boxes and compares outcome, result texts, exceptions
 * and stored parameters with fixed expectations. Most cases start from `initial_texts`, change a
 * few boxes through an `Edit`, and pass a choice of source and a decimal separator. The tables go
 * through the stages in the order the calculation meets them: texts are converted, then checked,
 * and only then computed. A bad text or an arithmetic fault throws, whereas a failed check returns
 * normally with its message in `Ready`. The later tests look at what a `PulseState` holds after an
 * error and at its reuse across calls.
 */
#include "command/calculate.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "calc/checked.h"
#include "command/messages.h"
#include "command/number_text.h"

namespace pik {
namespace {

using Edit = std::function<void(InputTexts&)>;

// Works on a fresh copy of the defaults, so a row names only the boxes it changes. The test of
// `edit` is needed because rows pass `nullptr` for plain defaults, and calling an empty
// `std::function` throws.
InputTexts edited(const Edit& edit) {
    InputTexts in = initial_texts(".");
    if (edit) edit(in);
    return in;
}

// The first flag enables the mains, the second the capacitor.
constexpr SourceFlags kMains{true, false};
constexpr SourceFlags kCapacitor{false, true};

// The results are compared as text, so a change in the digits shown fails a row just as a wrong
// value does. `name` becomes part of the test's name and must be unique within the table, made of
// letters and digits. `PrintTo` keeps GoogleTest from dumping the struct's bytes.
struct ResultCase {
    std::string name;
    SourceFlags source;
    Edit edit;
    std::string I0, Tmax, Ready;
    friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class CalculateResults : public ::testing::TestWithParam<ResultCase> {};

TEST_P(CalculateResults, WritesPeakTimeAndStatus) {
    const ResultCase& c = GetParam();
    PulseState state;
    CalculateResult r = Calculate(state, edited(c.edit), c.source, ".");
    EXPECT_EQ(r.outcome, Outcome::Calculated);
    EXPECT_EQ(r.texts.I0, c.I0);
    EXPECT_EQ(r.texts.Tmax, c.Tmax);
    EXPECT_EQ(r.texts.Ready, c.Ready);
}

const std::string kAperiodic = messages::kReadyAperiodic;
const std::string kOscillatory = messages::kReadyOscillatory;

// The capacitor rows turn on R + RiC against the critical resistance 2·sqrt(L/C). With the
// defaults L = 0.001 and C = 1000 millionths, that is 2: the default 0.1 + 0.15 = 0.25 lies below
// it and oscillates, while R = 3 gives 3.15 and is aperiodic.
INSTANTIATE_TEST_SUITE_P(
    Circuits, CalculateResults,
    ::testing::Values(
        ResultCase{"MainsDefaults", kMains, nullptr, "696.6", "7.1", messages::kReady},
        ResultCase{"MainsThirtyMs", kMains, [](InputTexts& t) { t.TImp = "30"; }, "710.6", "27.1",
                   messages::kReady},
        ResultCase{"MainsTenWrittenOtherwise", kMains, [](InputTexts& t) { t.TImp = "1e1"; },
                   "696.6", "7.1", messages::kReady},
        ResultCase{"CapacitorDefaultsOscillatory", kCapacitor, nullptr, "250", "1.445",
                   kOscillatory},
        ResultCase{"CapacitorOverdamped", kCapacitor, [](InputTexts& t) { t.R = "3"; }, "79.4",
                   "0.8168", kAperiodic},
        ResultCase{"CapacitorLargeInductance", kCapacitor,
                   [](InputTexts& t) {
                       // Critical resistance 2·sqrt(0.1 / 0.0001) is about 63.2, far above the
                       // 0.25 in the circuit, so this stays oscillatory.
                       t.L = "0.1";
                       t.C = "100";
                   },
                   "9.428", "4.967", kOscillatory},
        // Rt is exactly 2 and the computed critical resistance one step below it.
        ResultCase{"CapacitorOverdampedByOneRoundingStep", kCapacitor,
                   [](InputTexts& t) { t.R = "1.85"; }, "110.4", "1.005", kAperiodic},
        ResultCase{"CapacitorCriticallyDamped", kCapacitor,
                   [](InputTexts& t) {
                       // L/C is 1, so the critical resistance is 2, the same as 1.9 + 0.1.
                       // Equality counts as aperiodic.
                       t.L = "0.0001";
                       t.C = "100";
                       t.R = "1.9";
                       t.RiC = "0.1";
                   },
                   "110.4", "0.1005", kAperiodic},
        // Next to critical damping the discriminant computes to 0 or below 0:
        // the critically damped formula answers instead of a fault.
        ResultCase{"OverdampedTestZeroDiscriminant", kCapacitor,
                   [](InputTexts& t) {
                       // L/C = 2.25 gives 2 · 1.5 = 3, equal to 2.9 + 0.1 on paper. Only rounding
                       // decides which side of critical the computed values fall on, so these
                       // digits can't be swapped for rounder ones without losing the case.
                       t.L = "0.00023625";
                       t.C = "105";
                       t.R = "2.9";
                       t.RiC = "0.1";
                   },
                   "73.57", "0.1583", kAperiodic},
        ResultCase{"OverdampedTestNegativeDiscriminant", kCapacitor,
                   [](InputTexts& t) {
                       // L/C = 0.09 gives 2 · 0.3 = 0.6, again equal to 0.5 + 0.1 on paper.
                       t.L = "0.0000153";
                       t.C = "170";
                       t.R = "0.5";
                       t.RiC = "0.1";
                   },
                   "367.9", "0.05127", kAperiodic},
        ResultCase{"OscillatoryTestZeroDiscriminant", kCapacitor,
                   [](InputTexts& t) {
                       // L/C is 2.25 as in the zero-discriminant row above, so the peak is the
                       // same 73.57. L is about 4.71 times larger, and the peak time grows by that
                       // factor, from 0.1583 to 0.7464.
                       t.L = "0.00111375";
                       t.C = "495";
                       t.R = "2.9";
                       t.RiC = "0.1";
                   },
                   "73.57", "0.7464", kAperiodic},
        ResultCase{"BlanksAroundNumbers", kMains, [](InputTexts& t) { t.R = "  0.1  "; }, "696.6",
                   "7.1", messages::kReady}),
    [](const auto& info) { return info.param.name; });

class CapacitanceAccepted : public ::testing::TestWithParam<const char*> {};

// The lambda can call `GetParam()` without capturing anything because it is a static member. The
// status is oscillatory at every edge: the critical resistance runs from about 6.3 at 99.9 down to
// about 2 at 1001, well above 0.25.
TEST_P(CapacitanceAccepted, PassesRangeCheck) {
    PulseState state;
    CalculateResult r =
        Calculate(state, edited([](InputTexts& t) { t.C = GetParam(); }), kCapacitor, ".");
    // On a failure the status text is printed too, which shows the check that rejected the value.
    EXPECT_EQ(r.outcome, Outcome::Calculated) << r.texts.Ready;
    EXPECT_EQ(r.texts.Ready, kOscillatory);
}

// A tenth of a microfarad below 100 and one above 1000 still pass.
INSTANTIATE_TEST_SUITE_P(RangeEdges, CapacitanceAccepted,
                         ::testing::Values("100", "1000", "99.9", "1001"));

// Holds no source, because each row must fail alike under both.
struct CheckCase {
    std::string name;
    Edit edit;
    std::string message;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CalculateChecks : public ::testing::TestWithParam<CheckCase> {};

// Running each row with both sources shows that the boxes of the source not in use are checked as
// well: C = 0 fails a mains calculation too.
TEST_P(CalculateChecks, FirstFailingCheckEmptiesResults) {
    const CheckCase& c = GetParam();
    for (SourceFlags source : {kMains, kCapacitor}) {
        PulseState state;
        CalculateResult r = Calculate(state, edited(c.edit), source, ".");
        EXPECT_EQ(r.outcome, Outcome::CheckFailed);
        EXPECT_EQ(r.texts.Ready, c.message);
        EXPECT_EQ(r.texts.I0, "");
        EXPECT_EQ(r.texts.Tmax, "");
    }
}

// Rows with two bad boxes fix the order of the checks, since only the first failure is reported.
// ".", "-0" and "1E-4999" all convert to a zero without a conversion error, so the resistance
// check has to catch them. For the capacitance, 99.89 and 1001.01 fail where 99.9 and 1001 pass.
INSTANTIATE_TEST_SUITE_P(
    Order, CalculateChecks,
    ::testing::Values(
        CheckCase{"ResistanceZero", [](InputTexts& t) { t.R = "0"; }, messages::kResistance},
        CheckCase{"ResistanceSeparatorOnly", [](InputTexts& t) { t.R = "."; },
                  messages::kResistance},
        CheckCase{"ResistanceNegativeZero", [](InputTexts& t) { t.R = "-0"; },
                  messages::kResistance},
        CheckCase{"ResistanceUnderflowsToZero", [](InputTexts& t) { t.R = "1E-4999"; },
                  messages::kResistance},
        CheckCase{"ResistanceBeforeInductance",
                  [](InputTexts& t) {
                      // Both boxes fail; the resistance message must win.
                      t.R = "0";
                      t.L = "0";
                  },
                  messages::kResistance},
        CheckCase{"InductanceNegative", [](InputTexts& t) { t.L = "-1"; }, messages::kInductance},
        CheckCase{"MainsVoltageZero", [](InputTexts& t) { t.Ed = "0"; }, messages::kMainsVoltage},
        CheckCase{"MainsResistanceZero", [](InputTexts& t) { t.Ri = "0"; },
                  messages::kMainsResistance},
        CheckCase{"DurationTwenty", [](InputTexts& t) { t.TImp = "20"; }, messages::kPulseDuration},
        CheckCase{"DurationNotExactlyTen", [](InputTexts& t) { t.TImp = "10.5"; },
                  messages::kPulseDuration},
        CheckCase{"DurationBeforeCapacitance",
                  [](InputTexts& t) {
                      t.TImp = "0";
                      t.C = "0";
                  },
                  messages::kPulseDuration},
        CheckCase{"CapacitanceZero", [](InputTexts& t) { t.C = "0"; }, messages::kCapacitance},
        CheckCase{"BankVoltageZero", [](InputTexts& t) { t.UC = "0"; }, messages::kBankVoltage},
        CheckCase{"BankResistanceZero", [](InputTexts& t) { t.RiC = "0"; },
                  messages::kBankResistance},
        CheckCase{"PositivityBeforeLimits",
                  [](InputTexts& t) {
                      // 230 alone breaks the mains limit, as the next row shows, yet the zero bank
                      // resistance is reported: it is tested before the limits.
                      t.Ed = "230";
                      t.RiC = "0";
                  },
                  messages::kBankResistance},
        CheckCase{"MainsVoltageAboveLimit", [](InputTexts& t) { t.Ed = "230"; },
                  messages::kMainsVoltageLimit},
        CheckCase{"MainsLimitBeforeCapacitanceRange",
                  [](InputTexts& t) {
                      t.Ed = "221";
                      t.C = "5";
                  },
                  messages::kMainsVoltageLimit},
        CheckCase{"CapacitanceBelowRange", [](InputTexts& t) { t.C = "99"; },
                  messages::kCapacitanceRange},
        CheckCase{"CapacitanceJustBelowRange", [](InputTexts& t) { t.C = "99.89"; },
                  messages::kCapacitanceRange},
        CheckCase{"CapacitanceJustAboveRange", [](InputTexts& t) { t.C = "1001.01"; },
                  messages::kCapacitanceRange},
        CheckCase{"CapacitanceAboveRange", [](InputTexts& t) { t.C = "1002"; },
                  messages::kCapacitanceRange},
        CheckCase{"BankVoltageAboveLimit", [](InputTexts& t) { t.UC = "310"; },
                  messages::kBankVoltageLimit}),
    [](const auto& info) { return info.param.name; });

// `message` is the exception's full text. The exception's type is not part of the row.
struct ErrorCase {
    std::string name;
    SourceFlags source;
    Edit edit;
    std::string message;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class CalculateErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CalculateErrors, ThrowsWithMessage) {
    const ErrorCase& c = GetParam();
    PulseState state;
    // Starts with a peak already stored, as after an earlier calculation, so an old result must
    // not keep the error from being thrown.
    state.peak = {0.0071L, 696};
    // Written out instead of `EXPECT_THROW` because either of two types may arrive and its message
    // is compared. An exception of another type escapes and fails the test.
    try {
        Calculate(state, edited(c.edit), c.source, ".");
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.what(), c.message);
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.what(), c.message);
    }
}

// 1e3000 and 1e-3000 are ordinary numbers in 80-bit extended precision, so they convert and pass
// the checks. Their squares, 1e6000 and 1e-6000, are beyond its range, so the fault appears only
// in the arithmetic. 1e4930 is likewise finite, about a hundredth of the largest value. A bad C
// text throws even for the mains, since the boxes of both sources are converted.
INSTANTIATE_TEST_SUITE_P(
    Errors, CalculateErrors,
    ::testing::Values(ErrorCase{"TextInResistance", kMains, [](InputTexts& t) { t.R = "abc"; },
                                "'abc' is not a valid floating point value"},
                      ErrorCase{"TextInDisabledBox", kMains, [](InputTexts& t) { t.C = "x"; },
                                "'x' is not a valid floating point value"},
                      ErrorCase{"EmptyInductance", kMains, [](InputTexts& t) { t.L = ""; },
                                "'' is not a valid floating point value"},
                      ErrorCase{"ConversionBeforeChecks", kMains,
                                [](InputTexts& t) {
                                    // A zero R would fail its check, but the later box RiC throws
                                    // first: all texts are converted before anything is checked.
                                    t.R = "0";
                                    t.RiC = "1,5";
                                },
                                "'1,5' is not a valid floating point value"},
                      ErrorCase{"FirstBadTextInBoxOrder", kMains,
                                [](InputTexts& t) {
                                    // The order of these assignments does not matter; R is
                                    // reported because its box is converted before L.
                                    t.L = "bad L";
                                    t.R = "bad R";
                                },
                                "'bad R' is not a valid floating point value"},
                      ErrorCase{"HugeResistanceOverflows", kMains,
                                [](InputTexts& t) { t.R = "1e3000"; }, "Floating point overflow"},
                      ErrorCase{"TinyCircuitDividesByZero", kMains,
                                [](InputTexts& t) { t.R = t.Ri = t.L = "1e-3000"; },
                                "Floating point division by zero"},
                      ErrorCase{"TinyCircuitAndVoltageIsInvalid", kMains,
                                [](InputTexts& t) { t.R = t.Ri = t.L = t.Ed = "1e-3000"; },
                                "Invalid floating point operation"},
                      ErrorCase{"CapacitorHugeInductanceOverflows", kCapacitor,
                                [](InputTexts& t) { t.L = "1e4930"; }, "Floating point overflow"}),
    [](const auto& info) { return info.param.name; });

// Each parameter is stored as soon as its text converts. R becomes 2, L fails and keeps 7, and Ed,
// which comes after L, keeps 8 although its text is valid.
TEST(CalculateState, ConversionErrorKeepsFieldsFromFailingBoxOn) {
    PulseState state;
    state.params.L = 7;
    state.params.Ed = 8;
    InputTexts in = initial_texts(".");
    in.R = "2";
    in.L = "oops";
    EXPECT_THROW(Calculate(state, in, kMains, "."), ConversionError);
    EXPECT_EQ(state.params.R, 2);
    EXPECT_EQ(state.params.L, 7);
    EXPECT_EQ(state.params.Ed, 8);
}

// Here conversion finishes and the arithmetic faults afterwards, so the new parameters stay in the
// state.
TEST(CalculateState, FaultKeepsConvertedParameters) {
    PulseState state;
    InputTexts in = initial_texts(".");
    in.R = "1e3000";
    EXPECT_THROW(Calculate(state, in, kMains, "."), FloatingPointError);
    // The `L` suffix matters: as a double literal 1e3000 would be out of range.
    EXPECT_EQ(state.params.R, 1e3000L);
    // Written as a product because the comparison is exact, and the rounded product need not equal
    // the literal 0.001L.
    EXPECT_EQ(state.params.C, 1000 * 0.000001L);
}

// One state serves all three calls. Nothing the fault leaves behind, in the state or in the
// floating-point environment, may alter the third result.
TEST(CalculateState, RepeatedCalculationsAgreeAndRecoverAfterFault) {
    PulseState state;
    CalculateResult first = Calculate(state, initial_texts("."), kCapacitor, ".");
    InputTexts bad = initial_texts(".");
    bad.R = "1e3000";
    EXPECT_THROW(Calculate(state, bad, kMains, "."), FloatingPointError);
    CalculateResult again = Calculate(state, initial_texts("."), kCapacitor, ".");
    EXPECT_EQ(again.texts.I0, first.texts.I0);
    EXPECT_EQ(again.texts.Tmax, first.texts.Tmax);
    EXPECT_EQ(again.texts.Ready, first.texts.Ready);
}

// With both sources on, 250 is the capacitor's peak from the defaults, not the 696.6 of the mains,
// so the capacitor's texts replace the others.
TEST(CalculateSources, NeitherEnabledChangesNothingAndBothLetCapacitorWriteLast) {
    PulseState state;
    EXPECT_EQ(Calculate(state, initial_texts("."), {false, false}, ".").outcome, Outcome::NoSource);
    CalculateResult both = Calculate(state, initial_texts("."), {true, true}, ".");
    EXPECT_EQ(both.texts.Ready, messages::kReadyOscillatory);
    EXPECT_EQ(both.texts.I0, "250");
}

TEST(CalculateSeparator, CommaReadsAndWritesWithComma) {
    PulseState state;
    // The inner handler checks the message and rethrows, so that `EXPECT_THROW` still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                Calculate(state, initial_texts("."), kMains, ",");
            } catch (const ConversionError& e) {
                EXPECT_STREQ(e.what(), "'0.1' is not a valid floating point value");
                throw;
            }
        },
        ConversionError);
    InputTexts in = initial_texts(",");
    EXPECT_EQ(in.R, "0,1");
    EXPECT_EQ(in.L, "0,001");
    EXPECT_EQ(in.Ri, "0,25");
    EXPECT_EQ(in.RiC, "0,15");
    // The same state is used after the failed call, and the digits match those of the point cases:
    // only the separator differs.
    CalculateResult r = Calculate(state, in, kMains, ",");
    EXPECT_EQ(r.texts.I0, "696,6");
    EXPECT_EQ(r.texts.Tmax, "7,1");
    EXPECT_EQ(Calculate(state, in, kCapacitor, ",").texts.Tmax, "1,445");
}

}  // namespace
}  // namespace pik
