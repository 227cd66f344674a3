// The two sets of range checks: the window's eleven, and the open ranges that
// drop the product's three limits but keep every physical check.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "command/calculate.h"
#include "command/messages.h"
#include "command/number_text.h"

namespace pik {
namespace {

using Edit = std::function<void(InputTexts&)>;

// Each constant switches on exactly one of the two sources, so a case never runs both.
constexpr SourceFlags kMains{true, false};
constexpr SourceFlags kCapacitor{false, true};

// The edit changes fields of the initial texts, and what it leaves alone must pass the checks by
// itself; otherwise a case could fail for a reason it does not name.
struct RangesCase {
    std::string name;
    SourceFlags source;
    Edit edit;
    const char* window;  // the window's check message, nullptr when it calculates
    const char* open;    // the same with open ranges
    friend void PrintTo(const RangesCase& c, std::ostream* os) { *os << c.name; }
};

class OpenRanges : public ::testing::TestWithParam<RangesCase> {};

// The ranges text only labels a failure, since one test calls this three times. A failed check
// must also leave the peak current empty, so that no result stands beside an error message.
void expect_outcome(const CalculateResult& r, const char* message, const char* ranges) {
    if (message == nullptr) {
        EXPECT_EQ(r.outcome, Outcome::Calculated) << ranges << ": " << r.texts.Ready;
        EXPECT_FALSE(r.texts.I0.empty()) << ranges;
    } else {
        EXPECT_EQ(r.outcome, Outcome::CheckFailed) << ranges;
        EXPECT_EQ(r.texts.Ready, message) << ranges;
        EXPECT_EQ(r.texts.I0, "") << ranges;
    }
}

TEST_P(OpenRanges, DropOnlyTheProductLimits) {
    const RangesCase& c = GetParam();
    InputTexts in = initial_texts(".");
    c.edit(in);
    // The open run has its own state, so its outcome cannot depend on the two window runs before
    // it.
    PulseState window_state, open_state;
    expect_outcome(Calculate(window_state, in, c.source, "."), c.window, "window");
    // Leaving out the options must mean the same as asking for the window. The state is reused on
    // purpose or not, the outcome has to be the same the second time.
    expect_outcome(Calculate(window_state, in, c.source, ".", {Ranges::Window}), c.window,
                   "window given");
    expect_outcome(Calculate(open_state, in, c.source, ".", {Ranges::Open}), c.open, "open");
}

// A case whose last entry is nullptr breaks a product limit only: it fails in the window and
// calculates with open ranges. The others break a physical check and must give the same message in
// both.
INSTANTIATE_TEST_SUITE_P(
    Checks, OpenRanges,
    ::testing::Values(
        RangesCase{"EuropeanMains", kMains, [](InputTexts& t) { t.Ed = "230"; },
                   messages::kMainsVoltageLimit, nullptr},
        RangesCase{"SixKilovoltBank", kCapacitor, [](InputTexts& t) { t.UC = "6000"; },
                   messages::kBankVoltageLimit, nullptr},
        RangesCase{"LargeBank", kCapacitor, [](InputTexts& t) { t.C = "410000"; },
                   messages::kCapacitanceRange, nullptr},
        RangesCase{"SmallBank", kCapacitor, [](InputTexts& t) { t.C = "1"; },
                   messages::kCapacitanceRange, nullptr},
        // Both sources' values are checked whichever runs, in the window and open.
        RangesCase{"BankLimitWithMains", kMains, [](InputTexts& t) { t.UC = "400"; },
                   messages::kBankVoltageLimit, nullptr},
        RangesCase{"ResistanceStillPositive", kMains,
                   [](InputTexts& t) {
                       // Two faults at once: the zero resistance and a mains voltage above the
                       // limit. The window must report the resistance, which fixes the order of
                       // those two checks.
                       t.R = "0";
                       t.Ed = "230";
                   },
                   messages::kResistance, messages::kResistance},
        RangesCase{"InductanceStillPositive", kCapacitor, [](InputTexts& t) { t.L = "-1"; },
                   messages::kInductance, messages::kInductance},
        RangesCase{"MainsVoltageStillPositive", kMains, [](InputTexts& t) { t.Ed = "-230"; },
                   messages::kMainsVoltage, messages::kMainsVoltage},
        RangesCase{"MainsResistanceStillPositive", kMains, [](InputTexts& t) { t.Ri = "0"; },
                   messages::kMainsResistance, messages::kMainsResistance},
        RangesCase{"DurationStillTenOrThirty", kMains,
                   [](InputTexts& t) {
                       // Again two faults. The duration has to be reported ahead of the 400 V that
                       // exceeds the window's limit.
                       t.TImp = "20";
                       t.Ed = "400";
                   },
                   messages::kPulseDuration, messages::kPulseDuration},
        RangesCase{"CapacitanceStillPositive", kCapacitor, [](InputTexts& t) { t.C = "0"; },
                   messages::kCapacitance, messages::kCapacitance},
        RangesCase{"BankVoltageStillPositive", kCapacitor, [](InputTexts& t) { t.UC = "-300"; },
                   messages::kBankVoltage, messages::kBankVoltage},
        RangesCase{"BankResistanceStillPositive", kCapacitor,
                   [](InputTexts& t) {
                       // The same for the bank: its zero resistance is reported before the voltage
                       // limit.
                       t.RiC = "0";
                       t.UC = "4000";
                   },
                   messages::kBankResistance, messages::kBankResistance}),
    [](const auto& info) { return info.param.name; });

// Beyond the limits the arithmetic is the same circuit's: both circuits are
// linear, so the peak scales with the source voltage and its time stays.
struct ScalingCase {
    std::string name;
    SourceFlags source;
    // A pointer to member picks the field to vary, so one test body serves both the mains and the
    // bank voltage.
    std::string InputTexts::*voltage;
    std::string limit, beyond;
    friend void PrintTo(const ScalingCase& c, std::ostream* os) { *os << c.name; }
};

class OpenRangesScaling : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(OpenRangesScaling, PeakScalesWithTheSourceVoltage) {
    const ScalingCase& c = GetParam();
    InputTexts at_limit = initial_texts("."), beyond = initial_texts(".");
    at_limit.*c.voltage = c.limit;
    beyond.*c.voltage = c.beyond;
    PulseState a, b;
    Calculate(a, at_limit, c.source, ".", {Ranges::Open});
    ASSERT_EQ(Calculate(b, beyond, c.source, ".", {Ranges::Open}).outcome, Outcome::Calculated);
    // Taken from the same texts the calculation reads: 230 / 220 is about 1.045, and 4000 / 300
    // about 13.3.
    const long double ratio = read_number(c.beyond, ".") / read_number(c.limit, ".");
    // The peaks come from the states as numbers, not from the result texts. The quotient is formed
    // in long double and narrowed only at the end; 1e-15 leaves room for a few rounding errors of
    // a double near 1.
    EXPECT_NEAR(static_cast<double>(b.peak.I0 / (a.peak.I0 * ratio)), 1.0, 1e-15);
    // Exact equality, with no tolerance: the source voltage must not enter the time of the peak
    // even through rounding.
    EXPECT_EQ(b.peak.Tmax, a.peak.Tmax);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, OpenRangesScaling,
    ::testing::Values(ScalingCase{"Mains", kMains, &InputTexts::Ed, "220", "230"},
                      ScalingCase{"MainsTenfold", kMains, &InputTexts::Ed, "220", "2200"},
                      ScalingCase{"Bank", kCapacitor, &InputTexts::UC, "300", "4000"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pik
