#pragma once

// Exponential, sine and cosine in x87 extended precision (64-bit significand),
// several times faster than glibc's expl/sinl/cosl and correctly rounded in all
// but rare near-halfway cases (error bound a little above half an ulp).
//
// Besides inexact and underflow, the only sticky flags these raise are the ones
// the mathematical result calls for: overflow when exp(x) exceeds LDBL_MAX, and
// invalid for the sine or cosine of an infinity or for a signaling NaN.

namespace pik {

// e^x for every x: +inf (raising overflow) beyond ln(LDBL_MAX), gradual underflow
// down to 0 for very negative x, NaN for NaN.
long double fast_exp(long double x);

// Sine and cosine of one argument, sharing the argument reduction. Arguments up
// to 2^20 in magnitude take the fast path; larger finite ones are
// computed in binary128 (GCC's libquadmath, the same on every platform) and
// rounded; infinities give NaN (raising invalid), NaNs themselves.
void fast_sincos(long double x, long double& s, long double& c);

inline long double fast_sin(long double x) {
    long double s;
    long double c;
    fast_sincos(x, s, c);
    return s;
}

inline long double fast_cos(long double x) {
    long double s;
    long double c;
    fast_sincos(x, s, c);
    return c;
}

}  // namespace pik
