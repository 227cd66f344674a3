#pragma once

// Reading and assembling x87 extended numbers (64-bit significand, explicit
// integer bit, 15-bit exponent) bit by bit, for the kernels of the project's
// exp, sin, cos, atan2, log and erfc. x86-64 only: GCC and MinGW-w64 alike.

#include <cstdint>
#include <cstring>

namespace pik::detail {

// The extended number of a 64-bit significand (integer bit included) and the
// sign bit with the biased exponent (bits 64..79); the padding bytes are zero.
inline long double from_bits(std::uint64_t significand, std::uint16_t sign_exponent) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + sizeof significand, &sign_exponent, sizeof sign_exponent);
    long double result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

// 2^k for k in the normal exponent range [-16382, 16383], assembled from its bits.
inline long double power_of_two(int k) {
    return from_bits(1ULL << 63, static_cast<std::uint16_t>(k + 16383));
}

// 2^k for |k| <= 1022 as a double: cheaper for the x87 to load than an 80-bit value.
inline double double_power_of_two(int k) {
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// The sign bit and biased exponent (bits 64..79) of x.
inline std::uint16_t sign_exponent_of(long double x) {
    std::uint16_t sign_exponent;
    std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&x) + 8,
                sizeof sign_exponent);
    return sign_exponent;
}

// The 64-bit significand of x, integer bit included.
inline std::uint64_t significand_of(long double x) {
    std::uint64_t significand;
    std::memcpy(&significand, &x, sizeof significand);
    return significand;
}

// x with its sign and exponent bits replaced: for a normal x and 16383, the
// significand as a number in [1, 2).
inline long double with_sign_exponent(long double x, std::uint16_t sign_exponent) {
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &sign_exponent, sizeof sign_exponent);
    return x;
}

// The exponent e of a finite nonzero x, 2^e <= |x| < 2^(e+1). Subnormals are
// read as the smallest normal exponent.
inline int exponent_of(long double x) {
    const int biased = sign_exponent_of(x) & 0x7FFF;
    return (biased == 0 ? 1 : biased) - 16383;
}

// nf must be an integer below 2^63 in magnitude, so the conversion is exact
// whatever the rounding mode. FISTP avoids the control-word switch of a C++ cast.
inline std::int64_t to_integer(long double nf) {
    std::int64_t n;
    asm("fistpll %0" : "=m"(n) : "t"(nf) : "st");
    return n;
}

// Hides a value from constant folding, so that an operation on it that
// overflows, underflows or is invalid happens at run time and raises its flag.
inline long double opaque(long double x) {
    asm volatile("" : "+t"(x));
    return x;
}

}  // namespace pik::detail
