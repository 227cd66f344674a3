#pragma once

#include <cmath>

namespace pik {

// std::fmin and std::fmax on long double, inline: GCC calls the C library's
// fminl and fmaxl for the x87 format, a call in the middle of every piece's
// integral and peak. The same rules: a NaN stands for a missing number, so
// the other argument is the result; between equal arguments (+0 and -0
// among them) fmin's first and fmax's second, as glibc's x86-64 fminl and
// fmaxl return them. The NaN tests come first, so that no comparison meets
// a NaN.
inline long double fmin(long double x, long double y) {
    if (std::isnan(x)) return y;
    if (std::isnan(y)) return x;
    return y < x ? y : x;
}

inline long double fmax(long double x, long double y) {
    if (std::isnan(x)) return y;
    if (std::isnan(y)) return x;
    return y >= x ? y : x;
}

}  // namespace pik
