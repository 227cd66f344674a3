#pragma once

#include <cmath>

namespace pik {

// (1 - e^(-x)) / x for x >= 0, without cancellation for small x and 1 at x = 0:
// the integral of e^(-x s / d) over [0, d] is d times this.
inline long double relative_decay_integral(long double x) {
    if (x == 0) return 1;
    return -std::expm1(-x) / x;
}

}  // namespace pik
