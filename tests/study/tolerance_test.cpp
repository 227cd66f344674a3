// The tolerance option, the factors a sample's inputs are multiplied by, and
// the normal distribution behind them.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/normal_distribution.h"
#include "study/tolerance.h"

namespace pik::study {
namespace {

// One expected entry. Both percentages are magnitudes without a sign, so the text "C=-20/+80" is
// expected as 20 and 80.
struct Band {
    std::string name;
    long double minus_pct, plus_pct;
};

struct ParseCase {
    std::string name;
    std::string text;
    std::string separator;
    std::vector<Band> expected;
};

class ToleranceOption : public ::testing::TestWithParam<ParseCase> {};

// The sizes are compared with ASSERT, which ends the test, because the loop then uses positions of
// the parsed list to index the expected one.
TEST_P(ToleranceOption, ReadsEachBand) {
    const ParseCase& c = GetParam();
    const std::vector<Tolerance> got = parse_tolerances(c.text, c.separator);
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // EXPECT_STREQ compares the characters; a plain comparison with a C string would compare
        // addresses.
        EXPECT_STREQ(got[i].input->name, c.expected[i].name.c_str());
        // Exact equality holds here because the expected values, whole numbers and 2.5, have no
        // rounding error in binary.
        EXPECT_EQ(got[i].minus_pct, c.expected[i].minus_pct);
        EXPECT_EQ(got[i].plus_pct, c.expected[i].plus_pct);
    }
}

// In "R=2,5,Ed=10" the comma is both the decimal separator and the one between entries. It must
// give two entries, R with 2.5 and Ed with 10, and not break off at "R=2".
INSTANTIATE_TEST_SUITE_P(
    Texts, ToleranceOption,
    ::testing::Values(
        ParseCase{"Symmetric", "C=10", ".", {{"C", 10, 10}}},
        ParseCase{"PercentSign", "C=10,L=5%", ".", {{"C", 10, 10}, {"L", 5, 5}}},
        ParseCase{"Asymmetric", "C=-20/+80", ".", {{"C", 20, 80}}},
        ParseCase{"AsymmetricWithSigns", "C=-20%/+80%,UC=1", ".", {{"C", 20, 80}, {"UC", 1, 1}}},
        ParseCase{"Fraction", "R=2.5", ".", {{"R", 2.5L, 2.5L}}},
        ParseCase{"CommaSeparator", "R=2,5,Ed=10", ",", {{"R", 2.5L, 2.5L}, {"Ed", 10, 10}}},
        ParseCase{"Zero", "RiC=0", ".", {{"RiC", 0, 0}}}),
    [](const auto& info) { return info.param.name; });

struct ErrorCase {
    std::string name;
    std::string text;
    std::string message_part;
};

class ToleranceOptionErrors : public ::testing::TestWithParam<ErrorCase> {};

// Only std::invalid_argument is caught, so an exception of another type fails the test too. Just a
// part of the message is compared, which leaves its other wording free.
TEST_P(ToleranceOptionErrors, SayWhy) {
    const ErrorCase& c = GetParam();
    try {
        parse_tolerances(c.text, ".");
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ToleranceOptionErrors,
    ::testing::Values(ErrorCase{"UnknownName", "Q=10", "unknown input 'Q'"},
                      ErrorCase{"NoEquals", "C10", "expected NAME=PCT"},
                      ErrorCase{"Empty", "", "expected NAME=PCT"},
                      ErrorCase{"NotANumber", "C=ten", "not a valid floating point value"},
                      ErrorCase{"Negative", "C=-10", "expected PCT or -LOW/+HIGH"},
                      ErrorCase{"AsymmetricSignsSwapped", "C=+80/-20", "-LOW/+HIGH"},
                      ErrorCase{"Twice", "C=10,C=5", "named twice"},
                      ErrorCase{"PulseDuration", "TImp=10", "takes no tolerance"},
                      ErrorCase{"Huge", "C=1e9", "from 0 to 1000000"}),
    [](const auto& info) { return info.param.name; });

TEST(Distribution, Names) {
    EXPECT_EQ(parse_distribution("uniform"), Distribution::Uniform);
    EXPECT_EQ(parse_distribution("normal"), Distribution::Normal);
    EXPECT_THROW(parse_distribution("gauss"), std::invalid_argument);
}

// The inverse against the C library's erfc.
TEST(InverseNormal, InvertsTheDistributionFunction) {
    // The points run from far in the lower tail through the middle to near 1.
    for (double p : {1e-300, 1e-20, 1e-8, 0.001, 0.02425, 0.1, 0.3, 0.5, 0.7, 0.975, 0.99999}) {
        const double z = inverse_normal_cdf(p);
        // The ratio makes the tolerance relative. With a plain difference, a result of 0 for p =
        // 1e-300 would pass, being well within 1e-13.
        EXPECT_NEAR(normal_cdf(z) / p, 1.0, 1e-13) << p;
    }
    EXPECT_EQ(inverse_normal_cdf(0.5), 0.0);
    EXPECT_NEAR(inverse_normal_cdf(0.975), 1.959963984540054, 1e-15);
}

// A Tolerance points to its input, so the input must outlive this call; being static, it does, and
// the bands made here share it.
Tolerance band(long double minus, long double plus) {
    static const StudyInput input = study_input("C");
    return {&input, minus, plus};
}

// The probability that the deviation (percent) is at most x, from the
// definition: a split normal with sigma = side / 3 per side, each side
// truncated at three sigma, sides weighted by their widths.
double split_normal_cdf(double minus, double plus, double x) {
    // For a band of 20 and 80, left is 20 / 100 = 0.2: a fifth of the probability lies below zero
    // deviation. mass is one side's normal probability out to three sigma, about 0.49865, and
    // dividing by it makes up for the cut tails.
    const double mass = normal_cdf(3.0) - 0.5, left = minus / (minus + plus);
    // With 20 and 80, x = -20 gives 0, x just below 0 gives 0.2, where the other branch starts,
    // and x = 80 gives 1. Widths that are both zero would divide zero by zero.
    if (x < 0) return left * (normal_cdf(3.0) - normal_cdf(-3.0 * x / minus)) / mass;
    return left + (1 - left) * (normal_cdf(3.0 * x / plus) - 0.5) / mass;
}

struct FactorCase {
    std::string name;
    long double minus, plus;
};

class NormalFactor : public ::testing::TestWithParam<FactorCase> {};

// tolerance_factor is increasing in u, so it is the distribution's inverse:
// at u = F(x) it must give 1 + x / 100.
TEST_P(NormalFactor, IsTheInverseOfTheSplitNormal) {
    const FactorCase& c = GetParam();
    const Tolerance t = band(c.minus, c.plus);
    // Starting at 0.99 of the low side keeps u above 0, since the edge itself has u = 0. Steps of
    // 1/37 of the width take 20 and 80 from -19.8 to just under 80 in 37 points.
    for (double x = -0.99 * static_cast<double>(c.minus); x < static_cast<double>(c.plus);
         x += static_cast<double>(c.minus + c.plus) / 37) {
        const double u =
            split_normal_cdf(static_cast<double>(c.minus), static_cast<double>(c.plus), x);
        EXPECT_NEAR(static_cast<double>(tolerance_factor(t, Distribution::Normal, u)), 1 + x / 100,
                    1e-12)
            << x;
    }
    // Near both ends of u the factor must reach the band's edges, 0.8 and 1.8 for 20 and 80. 1 -
    // 1e-16 rounds to the largest double below 1, so u stays under 1.
    EXPECT_NEAR(static_cast<double>(tolerance_factor(t, Distribution::Normal, 1e-300)),
                static_cast<double>(t.low_factor()), 1e-12);
    EXPECT_NEAR(static_cast<double>(tolerance_factor(t, Distribution::Normal, 1 - 1e-16)),
                static_cast<double>(t.high_factor()), 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Bands, NormalFactor,
                         ::testing::Values(FactorCase{"Symmetric", 10, 10},
                                           FactorCase{"Electrolytic", 20, 80},
                                           FactorCase{"MostlyLow", 15, 5}),
                         [](const auto& info) { return info.param.name; });

// The slope is the band's full width, (20 + 80) / 100 = 1.0. The middle, u = 0.5, therefore gives
// 1.3 and not 1.
TEST(UniformFactor, IsLinearOverTheBand) {
    const Tolerance t = band(20, 80);
    for (double u : {1e-9, 0.2, 0.5, 0.75, 1 - 1e-9})
        EXPECT_NEAR(static_cast<double>(tolerance_factor(t, Distribution::Uniform, u)),
                    0.8 + u * 1.0, 1e-15)
            << u;
}

// The comparison is exact, so an input with a zero band keeps its value to the last bit under
// either distribution.
TEST(Factor, NoBandNoChange) {
    for (Distribution d : {Distribution::Uniform, Distribution::Normal})
        EXPECT_EQ(tolerance_factor(band(0, 0), d, 0.3), 1.0L);
}

}  // namespace
}  // namespace pik::study
