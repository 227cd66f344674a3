#pragma once

#include <cstddef>
#include <vector>

namespace pik::study {

// The summary a tolerance study reports of one quantity.
struct Statistics {
    std::size_t count = 0;
    long double min = 0, p0_1 = 0, p1 = 0, p50 = 0, p99 = 0, p99_9 = 0, max = 0;
    long double mean = 0;
    long double sd = 0;  // sample standard deviation (n - 1); 0 for one value
};

// The percentile `pct` (0..100) of sorted values by linear interpolation
// between order statistics: position (n - 1) * pct / 100, counted from 0
// (Hyndman and Fan's definition 7). `sorted` must not be empty.
long double percentile(const std::vector<double>& sorted, long double pct);

// Summarises `values`, given in sample order. The mean and the deviations are
// summed in that order, so the result depends only on the values, never on
// how they were computed. Reorders `values` (the order statistics it needs
// are selected, not sorted). count 0 for no values.
Statistics describe(std::vector<double>& values);

}  // namespace pik::study
