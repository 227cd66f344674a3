// Statistics of a study's values against closed forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "study/statistics.h"

namespace pik::study {
namespace {

// For the values 1..n in any order: mean (n + 1) / 2, sample variance
// n (n + 1) / 12, and percentile p at 1 + (n - 1) p / 100 by definition 7.
TEST(Statistics, OfTheFirstWholeNumbers) {
    // The smallest n already has a spread: for 1 and 2 the variance is 2 * 3 / 12 = 0.5. At n =
    // 1001 percentile 0.1 falls exactly on the value 2, while at n = 10 percentile 99 lies between
    // two values, at 9.91.
    for (std::size_t n : {2U, 3U, 10U, 1001U, 100000U}) {
        std::vector<double> values(n);
        std::iota(values.begin(), values.end(), 1.0);
        // The shuffle keeps describe from passing merely because its input came sorted; the fixed
        // seed repeats the same order on each run.
        std::shuffle(values.begin(), values.end(), std::mt19937(7));
        const Statistics s = describe(values);
        // In long double n (n + 1), about 1e10 for the largest n, cannot wrap and the division by
        // 12 keeps its fraction.
        const long double N = n;
        EXPECT_EQ(s.count, n);
        EXPECT_EQ(s.min, 1);
        EXPECT_EQ(s.max, N);
        EXPECT_NEAR(static_cast<double>(s.mean), static_cast<double>((N + 1) / 2), 1e-12);
        // Compared as a ratio, since the deviation runs from about 0.7 to about 28868 and one
        // absolute tolerance would not suit both.
        EXPECT_NEAR(static_cast<double>(s.sd / std::sqrt(N * (N + 1) / 12)), 1.0, 1e-12) << n;
        const std::pair<long double, long double> percentiles[] = {
            {0.1L, s.p0_1}, {1, s.p1}, {50, s.p50}, {99, s.p99}, {99.9L, s.p99_9}};
        for (auto [p, got] : percentiles)
            EXPECT_NEAR(static_cast<double>(got), static_cast<double>(1 + (N - 1) * p / 100), 1e-9)
                << n << " p" << static_cast<double>(p);
    }
}

// Selecting the order statistics gives what sorting gives, ties included.
TEST(Statistics, PercentilesAsOfTheSortedValues) {
    std::mt19937 random(3);
    std::vector<double> values(54321);
    // Only 977 different values fill 54321 places, about 55 copies of each; eighths are exact in
    // binary.
    for (double& v : values) v = static_cast<double>(random() % 977) / 8;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const Statistics s = describe(values);
    EXPECT_EQ(s.min, sorted.front());
    EXPECT_EQ(s.max, sorted.back());
    EXPECT_EQ(s.p0_1, percentile(sorted, 0.1L));
    EXPECT_EQ(s.p1, percentile(sorted, 1));
    EXPECT_EQ(s.p50, percentile(sorted, 50));
    EXPECT_EQ(s.p99, percentile(sorted, 99));
    EXPECT_EQ(s.p99_9, percentile(sorted, 99.9L));
}

// With one value the divisor n - 1 is zero, so the deviation is expected to be 0 and not NaN,
// which would fail the comparison.
TEST(Statistics, OneValue) {
    std::vector<double> values{2.5};
    const Statistics s = describe(values);
    EXPECT_EQ(s.count, 1U);
    EXPECT_EQ(s.min, 2.5);
    EXPECT_EQ(s.p0_1, 2.5);
    EXPECT_EQ(s.p99_9, 2.5);
    EXPECT_EQ(s.mean, 2.5);
    EXPECT_EQ(s.sd, 0);
}

TEST(Statistics, NoValues) {
    std::vector<double> values;
    EXPECT_EQ(describe(values).count, 0U);
}

// The rank counted from zero is (n - 1) p / 100: percentile 75 of three values has rank 1.5,
// halfway from 20 to 40, hence 30. Percentiles 0 and 100 land on the ends, with no neighbour
// beyond.
TEST(Percentile, InterpolatesBetweenOrderStatistics) {
    const std::vector<double> sorted{10, 20, 40};
    EXPECT_EQ(percentile(sorted, 0), 10);
    EXPECT_EQ(percentile(sorted, 25), 15);
    EXPECT_EQ(percentile(sorted, 50), 20);
    EXPECT_EQ(percentile(sorted, 75), 30);
    EXPECT_EQ(percentile(sorted, 100), 40);
}

}  // namespace
}  // namespace pik::study
