#pragma once

// Natural logarithm in x87 extended precision, with the accuracy of fast_exp
// (error bound a little above half an ulp) and the same bits on every
// platform, where the C libraries' logl differ.
//
// Besides inexact, the only sticky flags they raise are the ones the
// mathematical result calls for: division by zero for log(0) and log1p(-1),
// invalid for a negative argument (below -1 for log1p) or a signaling NaN.

namespace pik {

// log x: -inf for +-0, NaN for x < 0, +inf for +inf, NaN for NaN.
long double fast_log(long double x);

// log(1 + x), accurate also where x is far below 1 in magnitude.
long double fast_log1p(long double x);

// log x of a double, rounded once to double: correct rounding except where the
// exact value lies within 2^-75 of its own size of a halfway point.
double fast_log(double x);

}  // namespace pik
