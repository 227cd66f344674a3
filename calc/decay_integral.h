#pragma once

#include "calc/fast_expm1.h"

namespace pik {

// (1 - e^(-x)) / x, without cancellation for small |x| and 1 at x = 0: the
// integral of e^(-x s / d) over [0, d] is d times this. A negative x, a
// growing exponential, is allowed.
inline long double relative_decay_integral(long double x) {
    if (x == 0) return 1;
    return -fast_expm1(-x) / x;
}

}  // namespace pik
