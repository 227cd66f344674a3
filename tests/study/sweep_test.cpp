// Sweep values: exact decimal steps, logarithmic steps, the grid's order and
// the option's errors.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "command/number_text.h"
#include "study/sweep.h"

namespace pik::study {
namespace {

// Expands a sweep to the texts of its points, index 0 to count() - 1. Comparing texts rather than
// numbers also checks the form: "1" and not "1.0".
std::vector<std::string> texts(const Sweep& s) {
    std::vector<std::string> out;
    for (long long i = 0; i < s.count(); ++i) out.push_back(s.text(i));
    return out;
}

// The separator serves both ways: it reads the ends in sweep_text and must appear in the expected
// texts.
struct ValuesCase {
    std::string name;
    std::string sweep_text;
    std::string separator;
    std::vector<std::string> expected;
};

class SweepValues : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(SweepValues, AreTheDecimalSteps) {
    const ValuesCase& c = GetParam();
    EXPECT_EQ(texts(Sweep::parse(c.sweep_text, c.separator)), c.expected);
}

// The step is (TO - FROM) / (COUNT - 1), so UC=300:100:5 goes down by 50, and equal ends still
// give COUNT points. Steps without a finite decimal are rounded to twelve significant digits, not
// twelve places: in the carry case k = 2 is 1.999999999999333, which becomes 2, where twelve
// places would leave 1.999999999999. The end 2.999999999999 has thirteen digits and is still given
// in full.
INSTANTIATE_TEST_SUITE_P(
    Linear, SweepValues,
    ::testing::Values(
        ValuesCase{"TenthsToOne",
                   "R=0.1:1:10",
                   ".",
                   {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
        ValuesCase{"CommaSeparator", "R=0,5:1,5:3", ",", {"0,5", "1", "1,5"}},
        ValuesCase{"Descending", "UC=300:100:5", ".", {"300", "250", "200", "150", "100"}},
        ValuesCase{"ThroughZero", "R=-0.5:0.5:5", ".", {"-0.5", "-0.25", "0", "0.25", "0.5"}},
        ValuesCase{"ExponentTexts", "L=1e-3:2.5E-3:4", ".", {"0.001", "0.0015", "0.002", "0.0025"}},
        ValuesCase{"FiniteButLongStep",
                   "R=0:1:9",
                   ".",
                   {"0", "0.125", "0.25", "0.375", "0.5", "0.625", "0.75", "0.875", "1"}},
        ValuesCase{"ThirdsRoundedToTwelveDigits",
                   "R=0:1:4",
                   ".",
                   {"0", "0.333333333333", "0.666666666667", "1"}},
        ValuesCase{"RoundingCarriesToTheNextDigit",
                   "R=0:2.999999999999:4",
                   ".",
                   {"0", "1", "2", "2.999999999999"}},
        ValuesCase{"TinyValuesInExponentForm", "RiC=1e-9:3e-9:3", ".", {"1e-9", "2e-9", "3e-9"}},
        ValuesCase{"SameEnds", "Ed=220:220:2", ".", {"220", "220"}}),
    [](const auto& info) { return info.param.name; });

// Neighbours have the constant ratio (TO / FROM)^(1 / (COUNT - 1)): from 0.01 to 100 in five
// points it is the fourth root of 10000, which is 10. Inner values are rounded to six significant
// digits, so the square root of 2 becomes 1.41421.
INSTANTIATE_TEST_SUITE_P(
    Logarithmic, SweepValues,
    ::testing::Values(
        ValuesCase{"Decades", "R=0.01:100:5:log", ".", {"0.01", "0.1", "1", "10", "100"}},
        ValuesCase{"SixDigits", "R=1:2:3:log", ".", {"1", "1.41421", "2"}},
        ValuesCase{"CommaSeparator", "L=0,001:0,1:3:log", ",", {"0,001", "0,01", "0,1"}}),
    [](const auto& info) { return info.param.name; });

// Every linear value, read back, is the decimal FROM + k (TO - FROM) / (COUNT - 1)
// to within the reader's rounding: checked against a separate long double
// evaluation for an awkward step count.
TEST(SweepValues, ReadBackMatchTheStraightLine) {
    // The step is 1.95 / 1000 = 0.00195, so each value is a finite decimal of at most five places:
    // k = 1 gives 0.05195.
    const Sweep s = Sweep::parse("R=0.05:2:1001", ".");
    for (long long k = 0; k < s.count(); ++k) {
        const long double expected = 0.05L + (2.0L - 0.05L) * k / 1000.0L;
        // The tolerance is between four and five spacings of a double just below 2, each about
        // 2.2e-16.
        EXPECT_NEAR(static_cast<double>(read_number(s.text(k), ".")), static_cast<double>(expected),
                    1e-15)
            << k;
    }
}

// Point i takes value i / 3 of the first sweep and i % 3 of the second: i = 4 gives "2" and "0.2".
TEST(SweepGrid, FirstSweepVariesSlowest) {
    // The base texts are not numbers, so an input that is not swept must come through as it was
    // given, while "r" and "l" must be replaced.
    const SweepGrid grid({Sweep::parse("R=1:2:2", "."), Sweep::parse("L=0.1:0.3:3", ".")},
                         InputTexts{"r", "l", "ed", "ri", "t", "c", "uc", "ric"});
    // A fatal check, because the loop below indexes the six expected rows by grid.size().
    ASSERT_EQ(grid.size(), 6);
    const std::vector<std::vector<std::string>> expected = {
        {"1", "0.1"}, {"1", "0.2"}, {"1", "0.3"}, {"2", "0.1"}, {"2", "0.2"}, {"2", "0.3"}};
    for (long long i = 0; i < grid.size(); ++i) {
        const SweepPoint p = grid.point(i);
        EXPECT_EQ(p.swept, expected[i]);
        EXPECT_EQ(p.texts.R, expected[i][0]);
        EXPECT_EQ(p.texts.L, expected[i][1]);
        EXPECT_EQ(p.texts.Ed, "ed");
        EXPECT_EQ(p.texts.RiC, "ric");
    }
}

// message_part need only occur somewhere in the exception's text, so the wording around it may
// change.
struct ErrorCase {
    std::string name;
    std::vector<std::string> sweep_texts;
    std::string message_part;
};

class SweepErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SweepErrors, SayWhy) {
    const ErrorCase& c = GetParam();
    // Parsing and building the grid share one try block: some errors lie in a single text, others
    // only in the sweeps taken together, such as the same input given twice.
    try {
        std::vector<Sweep> sweeps;
        for (const std::string& sweep_text : c.sweep_texts)
            sweeps.push_back(Sweep::parse(sweep_text, "."));
        SweepGrid grid(std::move(sweeps), InputTexts{});
        // Reached only if nothing threw. An exception of another type is not caught here and fails
        // the test as well.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
}

// The limit of 10000000 points holds for the product too: 10000 * 1001 = 10010000 is refused
// though each count alone is far below it. A logarithmic sweep needs both ends above zero, so -1
// to -10 is refused even though its ratio is positive.
INSTANTIATE_TEST_SUITE_P(
    Option, SweepErrors,
    ::testing::Values(
        ErrorCase{"UnknownName", {"X=1:2:3"}, "unknown input 'X'"},
        ErrorCase{"NoEquals", {"R1:2:3"}, "expected NAME=FROM:TO:COUNT[:log]"},
        ErrorCase{"TwoFields", {"R=1:2"}, "expected NAME=FROM:TO:COUNT[:log]"},
        ErrorCase{"BadScale", {"R=1:2:3:lin"}, "expected NAME=FROM:TO:COUNT[:log]"},
        ErrorCase{"FromNotANumber", {"R=abc:2:3"}, "'abc' is not a valid floating point value"},
        ErrorCase{"ToNotANumber", {"R=1:2x:3"}, "'2x' is not a valid floating point value"},
        ErrorCase{"CountOne", {"R=1:2:1"}, "COUNT must be a whole number of at least 2"},
        ErrorCase{"CountNotWhole", {"R=1:2:2.5"}, "COUNT must be a whole number of at least 2"},
        ErrorCase{"CountEmpty", {"R=1:2:"}, "COUNT must be a whole number of at least 2"},
        ErrorCase{"CountTooLarge", {"R=1:2:10000001"}, "more than 10000000 points"},
        ErrorCase{"GridTooLarge", {"R=1:2:10000", "L=1:2:1001"}, "more than 10000000 points"},
        ErrorCase{"LogThroughZero", {"R=0:1:3:log"}, "above zero"},
        ErrorCase{"LogNegative", {"R=-1:-10:3:log"}, "above zero"},
        ErrorCase{"SameInputTwice", {"R=1:2:3", "R=3:4:3"}, "the same input"},
        ErrorCase{"ThreeSweeps", {"R=1:2:3", "L=1:2:3", "C=1:2:3"}, "once or twice"},
        ErrorCase{"EndsTooFarApart", {"R=1e-20:1e20:3"}, "too far apart"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pik::study
