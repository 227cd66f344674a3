#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace pik::study {

// The k-th smallest of `values` (counted from 0) for each k of `ranks`, which
// must be sorted, distinct and below values.size(); in the ranks' order. May
// reorder `values`. No value may be NaN.
std::vector<double> order_statistics(std::vector<double>& values,
                                     std::span<const std::size_t> ranks);

// From this many values on, order_statistics tries select_in_brackets first.
inline constexpr std::size_t kBracketingFrom = 1 << 15;

namespace detail {

// The selection by brackets around each rank alone, for at least two values:
// none where a bracket misses its rank or the ranks need too many brackets.
std::optional<std::vector<double>> select_in_brackets(const std::vector<double>& values,
                                                      std::span<const std::size_t> ranks);

}  // namespace detail

}  // namespace pik::study
