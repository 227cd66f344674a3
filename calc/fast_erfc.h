#pragma once

// The complementary error function in x87 extended precision, the same bits
// on every platform, where the C libraries' erfc and erfcl differ.

namespace pik {

// erfc x = 1 - erf x: 2 for -inf, 0 for +inf, NaN for NaN. Beyond x = 106.8
// the result is below half the smallest subnormal and rounds to 0, raising
// underflow. Raises no flag beyond inexact and underflow.
long double fast_erfc(long double x);

}  // namespace pik
