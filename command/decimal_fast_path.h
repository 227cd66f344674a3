#pragma once

#include <cstdint>

#include "command/number_text.h"

// Exact shortcuts for the common numbers of command/number_text.cpp: the values
// a calculation writes and the texts an engineer types lie in a narrow range,
// where fixed-width integer arithmetic (and for reading one x87 operation)
// gives the correctly rounded result the C library's multi-precision
// formatting and reading give, at a small part of their cost. Each returns
// false where it cannot be sure, and the caller then takes the general path.

namespace pik::decimal_fast_path {

// A positive value rounded to `count` significant digits:
// digits * 10^(exponent - count + 1), 10^(count - 1) <= digits < 10^count.
struct RoundedDigits {
    std::uint64_t digits = 0;
    int exponent = 0;  // of the leading digit
};

// The `count` (1 to 18) significant digits of `magnitude` (a positive normal
// number) rounded to nearest, ties to even, from its exact binary value: what
// printf's "%.*Le" writes with precision count - 1 under round-to-nearest.
// False when the value lies outside the range the integer arithmetic here
// covers exactly (for 18 digits from 2^-126, about 1.2e-38, to below 2^158,
// about 3.7e47) or is no normal finite number.
bool round_to_digits(long double magnitude, int count, RoundedDigits& out);

// The value of decimal digits as parse_decimal gives them, when they number at
// most 19 and the power of ten they are scaled by lies within +-27: the digits
// and that power of ten are then exact extended numbers, and one
// multiplication or division rounds the value correctly (Clinger, "How to read
// floating point numbers accurately", PLDI 1990). Zero reads as a signed zero.
// False for any other digits, and wherever the x87 is not set to round to
// nearest with 64-bit precision.
bool read_exactly(const DecimalDigits& d, long double& value);

}  // namespace pik::decimal_fast_path
