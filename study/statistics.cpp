#include "statistics.h"

#include <algorithm>
#include <cmath>

namespace pik::study {

long double percentile(const std::vector<double>& sorted, long double pct) {
    const long double position = static_cast<long double>(sorted.size() - 1) * pct / 100.0L;
    const auto below = static_cast<std::size_t>(position);
    if (below + 1 >= sorted.size()) return sorted.back();
    const long double fraction = position - static_cast<long double>(below);
    return sorted[below] + fraction * (static_cast<long double>(sorted[below + 1]) - sorted[below]);
}

Statistics describe(std::vector<double>& values) {
    Statistics s;
    s.count = values.size();
    if (values.empty()) return s;
    long double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / static_cast<long double>(values.size());
    long double squares = 0;
    for (double v : values) squares += (v - s.mean) * (v - s.mean);
    if (values.size() > 1) s.sd = std::sqrt(squares / static_cast<long double>(values.size() - 1));
    std::sort(values.begin(), values.end());
    s.min = values.front();
    s.max = values.back();
    s.p0_1 = percentile(values, 0.1L);
    s.p1 = percentile(values, 1.0L);
    s.p50 = percentile(values, 50.0L);
    s.p99 = percentile(values, 99.0L);
    s.p99_9 = percentile(values, 99.9L);
    return s;
}

}  // namespace pik::study
