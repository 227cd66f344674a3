#pragma once

namespace pik {

// The angle of the point (x, y), in (-pi, pi], in x87 extended precision with
// the accuracy of fast_exp and fast_sincos (error bound a little above half an
// ulp), several times faster than glibc's atan2l. Zeros, infinities and NaNs
// give what C's Annex F prescribes. Raises no flag beyond inexact and underflow.
long double fast_atan2(long double y, long double x);

}  // namespace pik
