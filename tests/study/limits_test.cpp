// The Wilson interval against a published table, and the limits' grammar.

#include <gtest/gtest.h>

#include <stdexcept>

#include "study/limit.h"
#include "study/wilson_interval.h"

namespace {

using pik::study::Limit;
using pik::study::parse_limit;
using pik::study::wilson95;

struct WilsonCase {
    std::string name;
    long long successes, trials;
    double low, high;  // to four decimals
};

class Wilson : public ::testing::TestWithParam<WilsonCase> {};

// R. G. Newcombe, "Two-sided confidence intervals for the single proportion:
// comparison of seven methods", Statistics in Medicine 17 (1998): its worked
// examples, method 3 (the score interval without continuity correction).
TEST_P(Wilson, MatchesNewcombesTable) {
    const WilsonCase& c = GetParam();
    const pik::study::ProportionInterval w = wilson95(c.successes, c.trials);
    EXPECT_NEAR(w.low, c.low, 0.5e-4);
    EXPECT_NEAR(w.high, c.high, 0.5e-4);
}

INSTANTIATE_TEST_SUITE_P(Table, Wilson,
                         ::testing::Values(WilsonCase{"Of263", 81, 263, 0.2553, 0.3662},
                                           WilsonCase{"Of148", 15, 148, 0.0624, 0.1605},
                                           WilsonCase{"NoneOf20", 0, 20, 0.0, 0.1611},
                                           WilsonCase{"OneOf29", 1, 29, 0.0061, 0.1718},
                                           WilsonCase{"AllOf29", 29, 29, 0.8830, 1.0}),
                         [](const auto& info) { return info.param.name; });

// At the ends the interval closes exactly on the share: z^2 / (n + z^2) wide.
TEST(Wilson, EndsAreExact) {
    const double z2 = 1.959963984540054 * 1.959963984540054;
    EXPECT_EQ(wilson95(0, 100000).low, 0.0);
    EXPECT_NEAR(wilson95(0, 100000).high, z2 / (100000 + z2), 1e-15);
    EXPECT_EQ(wilson95(100000, 100000).high, 1.0);
    EXPECT_NEAR(wilson95(100000, 100000).low, 100000 / (100000 + z2), 1e-15);
}

struct LimitCase {
    std::string name;
    std::string text, separator;
    std::string key;
    bool at_most;
    double value;
};

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, Read) {
    const LimitCase& c = GetParam();
    const Limit l = parse_limit(c.text, c.separator);
    EXPECT_EQ(l.text, c.text);
    EXPECT_EQ(l.key, c.key);
    EXPECT_EQ(l.at_most, c.at_most);
    EXPECT_EQ(l.value, c.value);
    // The bound itself meets the limit; a figure without a value never does.
    EXPECT_TRUE(l.met_by(c.value));
    EXPECT_FALSE(l.met_by(std::nullopt));
    EXPECT_NE(l.met_by(c.value * 2), l.met_by(c.value / 2));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Limits,
    ::testing::Values(LimitCase{"AtMost", "exact_peak.current_A<=1000", ".", "exact_peak.current_A",
                                true, 1000},
                      LimitCase{"AtLeastWithComma", "zeta>=0,5", ",", "zeta", false, 0.5},
                      LimitCase{"Exponent", "i2t_A2s<=1.5e4", ".", "i2t_A2s", true, 15000}),
    [](const auto& info) { return info.param.name; });

TEST(Limits, Rejected) {
    for (const char* text : {"zeta=1", "<=5", "zeta<=", "zeta<=x", "zeta<5", "zeta>=1e99999"})
        EXPECT_THROW(parse_limit(text, "."), std::invalid_argument) << text;
}

}  // namespace
