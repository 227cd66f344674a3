#include "calc/fast_atan2.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/double_word.h"
#include "calc/float_bits.h"

// Table-driven arctangent after Gal and Bachelis ("An accurate elementary
// mathematical library for the IEEE floating point standard", ACM TOMS 17(1),
// 1991): with z = min(|x|,|y|) / max(|x|,|y|) in [0, 1] and c = j/512 the table
// point nearest to z,
//   atan z = atan c + atan u,   u = (z - c) / (1 + z c),   |u| <= 1/1024,
// atan c held as the sum of two doubles and atan u a short odd polynomial. The
// quotient z is formed as a double-word (hi + lo), since its rounding alone
// would cost up to half an ulp of the result; the other octants follow from
// atan2 = pi/2 - atan(1/z) and pi - atan2, summed with TwoSum so that the last
// addition is the one rounding that matters.

namespace pik {
namespace {

using detail::TableEntry;

#include "calc/atan_table.inc"

constexpr long double kPiOver2Hi = 0xc90fdaa22168c235p-63L;
constexpr long double kPiOver2Lo = -0xece675d1fc8f8cbbp-129L;
constexpr long double kPiHi = 0xc90fdaa22168c235p-62L;
constexpr long double kPiLo = -0xece675d1fc8f8cbbp-128L;

// Below z = 1/16 the polynomial alone, in z: atan z = z - z^3/3 + ... - z^19/19,
// the first omitted term below 2^-84 z.
constexpr long double kDirectLimit = 0.0625L;
// Below 2^-40 the quotient's rounding is all there is: atan z = z (1 - z^2/3 ...).
constexpr long double kTinyRatio = 0x1p-40L;

// The nearest integer to 0 <= v < 2^62, without the control-word switch of a C++
// cast: adding 1.5 * 2^63 rounds v to an integer, and FISTP stores it exactly.
int nearest_integer(long double v) {
    const long double rounded = (v + 0x1.8p63L) - 0x1.8p63L;
    return static_cast<int>(detail::to_integer(rounded));
}

// atan u - u for |u| <= 1/1024: -u^3/3 + u^5/5 - u^7/7, the next term below 2^-83 u.
long double atan_small_rest(long double u) {
    const long double u2 = u * u;
    return u * u2 * (-1.0L / 3 + u2 * (1.0L / 5 - u2 * (1.0L / 7)));
}

// atan z - z for 0 <= z < 1/16: the odd series to z^19, by Estrin's scheme.
long double atan_direct_rest(long double z) {
    const long double z2 = z * z;
    const long double z4 = z2 * z2;
    const long double z8 = z4 * z4;
    const long double a = (-1.0L / 3 + z2 * (1.0L / 5)) + z4 * (-1.0L / 7 + z2 * (1.0L / 9));
    const long double b = (-1.0L / 11 + z2 * (1.0L / 13)) + z4 * (-1.0L / 15 + z2 * (1.0L / 17));
    return z * z2 * (a + z8 * (b + z8 * (-1.0L / 19)));
}

// atan(num / den) for 0 < num <= den, both of them within 2^41 of each other
// and den within [2^-16001, 2^16001], as hi + lo.
detail::DoubleWord atan_of_ratio(long double num, long double den) {
    const long double zh = num / den;
    if (zh < kDirectLimit) {
        // z = zh + zl with |zl| <= ulp(zh)/2: num - zh den is exact, as zh den is
        // within an ulp of num (Sterbenz), and so is the product's rest.
        const detail::DoubleWord product = detail::two_product(zh, den);
        const long double zl = ((num - product.hi) - product.lo) / den;
        // atan(zh + zl) = atan zh + zl / (1 + zh^2) to far below an ulp.
        return detail::fast_two_sum(zh, atan_direct_rest(zh) + zl / (1 + zh * zh));
    }
    // u = (z - c) / (1 + z c) = (num - c den) / (den + c num), from num and den
    // themselves, so that the rounding of zh does not enter. c has 10 bits and
    // the halves of den 32, so c den = c dh + c dl exactly; num - c dh is exact
    // (Sterbenz: c dh is within 2^-9 of num), and what is left rounds u by a few
    // parts in 2^64 of itself, while u is below 1/60 of the result.
    const int j = nearest_integer(zh * 512);
    const long double c = j / 512.0L;
    const detail::DoubleWord d = detail::split(den);
    const long double u = ((num - c * d.hi) - c * d.lo) / (den + c * num);
    const TableEntry& t = kAtanTable[j];
    const long double rest = t.lo + (u + atan_small_rest(u));
    return detail::fast_two_sum(t.hi, rest);
}

// (chi + clo) - (a.hi + a.lo) with the leading difference's error kept.
long double subtract_from(long double chi, long double clo, detail::DoubleWord a) {
    const detail::DoubleWord d = detail::two_sum(chi, -a.hi);
    return d.hi + ((d.lo + clo) - a.lo);
}

// The cases of C's Annex F: a zero or an infinite coordinate, or a NaN.
long double atan2_special(long double y, long double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool x_negative = std::signbit(x);
    long double angle;  // the magnitude, in [0, pi]
    if (std::isinf(y)) {
        if (!std::isinf(x))
            angle = kPiOver2Hi;
        else if (x_negative)
            angle = kPiHi - (kPiHi * 0.25L - (kPiLo - kPiLo * 0.25L));  // 3 pi/4, rounded once
        else
            angle = kPiOver2Hi * 0.5L;  // pi/4
    } else if (y == 0 || std::isinf(x)) {
        angle = x_negative ? kPiHi : 0;
    } else {
        angle = kPiOver2Hi;  // x = 0
    }
    return std::copysign(angle, y);
}

}  // namespace

long double fast_atan2(long double y, long double x) {
    const long double ax = std::fabs(x);
    const long double ay = std::fabs(y);
    if (!(std::isfinite(ax) && std::isfinite(ay)) || ax == 0 || ay == 0) return atan2_special(y, x);

    const bool steep = ay > ax;  // |angle from the x axis| above pi/4
    long double num = steep ? ax : ay;
    long double den = steep ? ay : ax;
    long double angle;  // in [0, pi]
    if (num < den * kTinyRatio) {
        // atan z = z to 2^-80; the quotient is correctly rounded. It may underflow.
        const long double z = num / den;
        const detail::DoubleWord a{z, 0};
        if (!steep && !std::signbit(x)) return std::copysign(z, y);
        if (!steep)
            angle = subtract_from(kPiHi, kPiLo, a);
        else if (!std::signbit(x))
            angle = subtract_from(kPiOver2Hi, kPiOver2Lo, a);
        else
            angle = kPiOver2Hi + (kPiOver2Lo + z);
        return std::copysign(angle, y);
    }
    // The splitting and the exact products need den far from overflow and from
    // underflow: outside [2^-16000, 2^16000] scale den into [1, 2) (below 1 from a
    // subnormal), exactly; num >= 2^-41 den stays in range with it.
    if (den > 0x1p16000L || den < 0x1p-16000L) {
        const long double scale = detail::power_of_two(-detail::exponent_of(den));
        num *= scale;
        den *= scale;
    }
    const detail::DoubleWord a = atan_of_ratio(num, den);
    if (!steep) {
        angle = std::signbit(x) ? subtract_from(kPiHi, kPiLo, a) : a.hi + a.lo;
    } else if (!std::signbit(x)) {
        angle = subtract_from(kPiOver2Hi, kPiOver2Lo, a);
    } else {
        // pi/2 + atan z
        const detail::DoubleWord d = detail::two_sum(kPiOver2Hi, a.hi);
        angle = d.hi + ((d.lo + kPiOver2Lo) + a.lo);
    }
    return std::copysign(angle, y);
}

}  // namespace pik
