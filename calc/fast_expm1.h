#pragma once

namespace pik {

// e^x - 1 in x87 extended precision, with the accuracy of fast_exp (error
// bound a little above half an ulp), several times faster than glibc's
// expm1l. Raises no flag beyond inexact and underflow except overflow when
// e^x exceeds LDBL_MAX; -1 for very negative x and -inf, NaN for NaN.
long double fast_expm1(long double x);

}  // namespace pik
