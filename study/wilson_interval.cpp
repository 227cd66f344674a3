#include "wilson_interval.h"

#include <algorithm>
#include <cmath>

namespace pik::study {

namespace {

// The standard normal's 97.5 % point.
constexpr long double kZ = 1.959963984540054L;

}  // namespace

ProportionInterval wilson95(long long successes, long long trials) {
    const long double n = static_cast<long double>(trials);
    const long double p = static_cast<long double>(successes) / n;
    const long double z2 = kZ * kZ;
    const long double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const long double half = kZ / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    // At 0 or n successes one end is exactly the share itself.
    const double low = successes == 0 ? 0.0 : static_cast<double>(centre - half);
    const double high = successes == trials ? 1.0 : static_cast<double>(centre + half);
    return {std::max(low, 0.0), std::min(high, 1.0)};
}

}  // namespace pik::study
