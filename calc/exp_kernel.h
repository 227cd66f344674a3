#pragma once

// The reduction and table step of fast_exp, shared with fast_expm1 so that both
// use the same table and polynomial.

namespace pik::detail {

// e^x = 2^k (hi + lo) for |x| <= 11356: hi is the table value 2^(j/128) (a
// double, 53 bits), |lo| < 0.004 hi, and hi + lo has a relative error below 2^-78.
struct ExpParts {
    long double hi;
    long double lo;
    int k;
};
ExpParts exp_parts(long double x);

}  // namespace pik::detail
