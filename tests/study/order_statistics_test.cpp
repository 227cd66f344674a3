// The selected order statistics against those of the sorted values, on value
// sets that bend the sample-and-bracket selection: ties at the brackets'
// edges, a sample that sees one value only, infinities, sorted and reversed
// input, and sizes on both sides of where the sampling starts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "study/order_statistics.h"

namespace pik::study {
namespace {

struct SelectionCase {
    std::string name;
    std::size_t n;
    std::function<double(std::size_t i, std::mt19937_64& g)> value;
    // Whether the brackets from the sample must hold every rank: all but the
    // set made to mislead the sample, where the selection may go either way.
    bool brackets_must_hold = true;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

double normal(std::mt19937_64& g) { return std::normal_distribution<double>(1000, 30)(g); }

// The ranks a tolerance study asks for (min, max and both sides of five
// percentiles), and a few more, one of them a run of neighbours.
std::vector<std::size_t> ranks_for(std::size_t n) {
    std::vector<std::size_t> ranks{0, n - 1, n / 3, n / 3 + 1, n / 3 + 2, n / 7};
    for (double pct : {0.1, 1.0, 50.0, 99.0, 99.9}) {
        const auto below = static_cast<std::size_t>(static_cast<double>(n - 1) * pct / 100);
        ranks.push_back(below);
        if (below + 1 < n) ranks.push_back(below + 1);
    }
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    return ranks;
}

class OrderStatistics : public testing::TestWithParam<SelectionCase> {};

TEST_P(OrderStatistics, AreThoseOfTheSortedValues) {
    const SelectionCase& c = GetParam();
    std::mt19937_64 g(11);
    std::vector<double> values(c.n);
    for (std::size_t i = 0; i < c.n; ++i) values[i] = c.value(i, g);
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const std::vector<std::size_t> ranks = ranks_for(c.n);

    if (c.n >= kBracketingFrom) {
        const std::optional<std::vector<double>> bracketed =
            detail::select_in_brackets(values, ranks);
        if (c.brackets_must_hold) {
            EXPECT_TRUE(bracketed.has_value());
        }
        if (bracketed) {
            ASSERT_EQ(bracketed->size(), ranks.size());
            for (std::size_t j = 0; j < ranks.size(); ++j)
                EXPECT_EQ((*bracketed)[j], sorted[ranks[j]]) << "bracketed, rank " << ranks[j];
        }
    }
    const std::vector<double> got = order_statistics(values, ranks);
    ASSERT_EQ(got.size(), ranks.size());
    for (std::size_t j = 0; j < ranks.size(); ++j)
        EXPECT_EQ(got[j], sorted[ranks[j]]) << "rank " << ranks[j];
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    ValueSets, OrderStatistics,
    testing::Values(
        SelectionCase{"normal_small", 1000, [](std::size_t, auto& g) { return normal(g); }},
        SelectionCase{"normal_just_below_sampling", (1 << 15) - 1,
                      [](std::size_t, auto& g) { return normal(g); }},
        SelectionCase{"normal_million", 1000000, [](std::size_t, auto& g) { return normal(g); }},
        SelectionCase{
            "uniform_odd_size", 123457,
            [](std::size_t, auto& g) { return std::uniform_real_distribution<double>(-1, 1)(g); }},
        // Five values only: every bracket's edge is a tie shared by a fifth
        // of the values.
        SelectionCase{"five_values_tied", 200000,
                      [](std::size_t, auto& g) { return static_cast<double>(g() % 5); }},
        SelectionCase{"all_equal", 100000, [](std::size_t, auto&) { return 2.5; }},
        // The sample takes evenly spaced values: here every one of them is 0,
        // while the others spread far wider.
        SelectionCase{"sample_sees_one_value", 1000000,
                      [](std::size_t i, auto& g) {
                          // The sampling stride for a million values is 125,
                          // starting at 62; multiples of 5 cover every stride.
                          return i % 5 == 2 ? 0.0 : normal(g);
                      },
                      false},
        SelectionCase{"sorted", 300000,
                      [](std::size_t i, auto&) { return static_cast<double>(i); }},
        SelectionCase{"reversed", 300000,
                      [](std::size_t i, auto&) { return -static_cast<double>(i); }},
        SelectionCase{"heavy_tails_and_infinities", 250000,
                      [](std::size_t i, auto& g) {
                          if (i % 997 == 0) return i % 2 ? kInf : -kInf;
                          return std::cauchy_distribution<double>(0, 1)(g);
                      }}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pik::study
