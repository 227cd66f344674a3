/*
 * Reduces a sample to its extremes, mean, deviation and five percentiles without sorting it whole.
 * describe sums first, while the values still have their given order, then gathers the ranks its
 * percentiles touch, has those values selected, and interpolates between them. percentile shares
 * the rank and interpolation steps but reads a vector that is already sorted.
 */
#include "statistics.h"

#include <algorithm>
#include <cmath>

#include "study/order_statistics.h"

namespace pik::study {

namespace {

// Where percentile `pct` lies among n sorted values: between the order
// statistics `below` and below + 1, `fraction` of the way.
struct Rank {
    std::size_t below;
    long double fraction;
};

// Needs n of at least 1, as n - 1 would wrap at zero. For n = 5 and 99 percent the position is
// 3.96: below is 3 and the fraction 0.96.
Rank rank_of(std::size_t n, long double pct) {
    const long double position = static_cast<long double>(n - 1) * pct / 100.0L;
    const auto below = std::min(static_cast<std::size_t>(position), n - 1);
    return {below, position - static_cast<long double>(below)};
}

// `at` gives the k-th smallest value for the ranks' order statistics.
template <class At>
long double interpolate(Rank r, std::size_t n, At at) {
    const long double low = at(r.below);
    // At the last rank there is no upper neighbour to read.
    if (r.fraction == 0 || r.below + 1 >= n) return low;
    return low + r.fraction * (at(r.below + 1) - low);
}

constexpr long double kPercentiles[] = {0.1L, 1, 50, 99, 99.9L};

}  // namespace

long double percentile(const std::vector<double>& sorted, long double pct) {
    return interpolate(rank_of(sorted.size(), pct), sorted.size(),
                       [&](std::size_t k) -> long double { return sorted[k]; });
}

Statistics describe(std::vector<double>& values) {
    Statistics s;
    const std::size_t n = values.size();
    s.count = n;
    if (n == 0) return s;
    long double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<long double>(n);
    long double squares = 0;
    for (double v : values) squares += (v - s.mean) * (v - s.mean);
    if (n > 1) s.sd = std::sqrt(squares / static_cast<long double>(n - 1));

    std::vector<std::size_t> ranks{0, n - 1};
    for (long double pct : kPercentiles) {
        const Rank r = rank_of(n, pct);
        ranks.push_back(r.below);
        if (r.below + 1 < n) ranks.push_back(r.below + 1);
    }
    // Neighbouring percentiles share ranks, and the binary search below needs them ascending: for
    // n = 5 the twelve entries shrink to 0 to 4.
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    const std::vector<double> selected = order_statistics(values, ranks);

    // A rank's place in ranks is its value's place in selected, so k must be one of the ranks
    // gathered above.
    const auto at = [&](std::size_t k) -> long double {
        return selected[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), k) -
                                                 ranks.begin())];
    };
    s.min = at(0);
    s.max = at(n - 1);
    // Same order as kPercentiles, since the two are paired by index.
    long double* const targets[] = {&s.p0_1, &s.p1, &s.p50, &s.p99, &s.p99_9};
    for (std::size_t i = 0; i < std::size(kPercentiles); ++i)
        *targets[i] = interpolate(rank_of(n, kPercentiles[i]), n, at);
    return s;
}

}  // namespace pik::study
