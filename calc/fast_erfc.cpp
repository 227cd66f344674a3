#include "calc/fast_erfc.h"

#include <cmath>

#include "calc/double_word.h"
#include "calc/exp_kernel.h"
#include "calc/float_bits.h"

// Three regions, each with its own leading term summed exactly:
//   |x| <= 1/2: erfc x = 1 - erf x, erf from its Maclaurin series;
//   1/2 < |x| < 4: Taylor's series about the nearest x0 = j/32 (|h| <= 1/64),
//     erfc(x0 + h) = erfc x0 + 2/sqrt(pi) e^(-x0^2) sum_n>=1 (-1)^n H_(n-1)(x0) h^n / n!,
//     with the Hermite polynomials H_n by their recurrence (Abramowitz and Stegun
//     7.1.19 and 22.7.13) and erfc x0 and the slope from a table;
//   x >= 4: e^(-x^2)/sqrt(pi) times Laplace's continued fraction
//     1/(x + (1/2)/(x + 1/(x + (3/2)/(x + ...)))) (A and S 7.1.14), evaluated
//     backward from a depth that reaches 2^-70 at the region's smallest x.
// Negative x below -1/2 take erfc x = 2 - erfc(-x).

namespace pik {
namespace {

using detail::DoubleWord;
using detail::TableEntry;

struct ErfcEntry {
    TableEntry value;
    TableEntry slope;
};

#include "calc/erfc_table.inc"

constexpr double kTwoOverSqrtPiHi = 0x1.20dd750429b6dp+0;
constexpr double kTwoOverSqrtPiLo = 0x1.1ae3a914fed80p-56;
constexpr double kInvSqrtPiHi = 0x1.20dd750429b6dp-1;
constexpr double kInvSqrtPiLo = 0x1.1ae3a914fed80p-57;

constexpr long double kInf = __builtin_infl();
constexpr long double kSeriesLimit = 0.5L;
constexpr long double kFractionFrom = 4.0L;
// Beyond this erfc x < 2^-16446: it rounds to 0.
constexpr long double kZeroFrom = 106.8L;

// (-1)^n / (n! (2n + 1)) for n = 1..15, folded by the compiler and rounded once:
// n! is exact in 64 bits up to 20!.
constexpr long double maclaurin_coefficient(int n) {
    long double factorial = 1;
    for (int i = 2; i <= n; ++i) factorial *= i;
    return (n % 2 ? -1.0L : 1.0L) / (factorial * (2 * n + 1));
}
constexpr int kMaclaurinTerms = 15;

// erf x - 2/sqrt(pi) x for |x| <= 1/2, the terms from x^3 on (up to x^31; the next
// below 2^-75 x).
long double erf_series_rest(long double x) {
    const long double z = x * x;
    long double s = maclaurin_coefficient(kMaclaurinTerms);
    for (int n = kMaclaurinTerms - 1; n >= 1; --n) s = s * z + maclaurin_coefficient(n);
    return (x * z) * s;
}

long double erfc_near_zero(long double x) {
    // erf x = c (x + rest) with c = 2/sqrt(pi) = chi + clo; chi x = p.hi + p.lo
    // exactly, and 1 - p.hi with its rounding error, so that the last addition is
    // the one rounding that matters.
    const long double rest = erf_series_rest(x);
    const DoubleWord p = detail::two_product(kTwoOverSqrtPiHi, x);
    const long double c = static_cast<long double>(kTwoOverSqrtPiHi) + kTwoOverSqrtPiLo;
    const long double erf_low = (p.lo + kTwoOverSqrtPiLo * x) + c * rest;
    const DoubleWord d = detail::two_sum(1.0L, -p.hi);
    return d.hi + (d.lo - erf_low);
}

// erfc x for 1/2 < x < 4 as hi + lo.
DoubleWord erfc_by_taylor(long double x) {
    const int j = static_cast<int>(detail::to_integer((x * 32 + 0x1.8p63L) - 0x1.8p63L));
    const long double x0 = j / 32.0L;
    const long double h = x - x0;  // exact: |h| <= 1/64 on x's grid
    // sum_n>=2 H_(n-1)(x0) (-h)^n / n!, the first omitted term below 2^-75 of the sum's
    // leading term -h.
    const long double two_x0 = 2 * x0;
    long double hermite_before = 1;      // H_0
    long double hermite = two_x0;        // H_1
    long double power = 0.5L * (h * h);  // (-h)^2 / 2!
    long double tail = hermite * power;
    for (int n = 3; n <= 18; ++n) {
        const long double next = two_x0 * hermite - 2 * (n - 2) * hermite_before;
        hermite_before = hermite;
        hermite = next;
        power *= -h / n;
        tail += hermite * power;
    }
    const ErfcEntry& t = kErfcTable[j - 16];
    const long double slope = static_cast<long double>(t.slope.hi) + t.slope.lo;
    const long double change = slope * (tail - h);
    return detail::fast_two_sum(t.value.hi, t.value.lo + change);
}

// erfc x for 4 <= x < 106.8 as hi + lo, scaled: erfc x = (hi + lo) 2^scale.
struct Scaled {
    DoubleWord value;
    int scale;
};
Scaled erfc_by_fraction(long double x) {
    const int depth = x < 6 ? 32 : x < 8 ? 20 : x < 10 ? 15 : x < 16 ? 13 : 10;
    long double t = 0;
    for (int k = depth; k >= 1; --k) t = (k * 0.5L) / (x + t);
    // g = 1/(x + t) as a double-word: the reciprocal's rounding error is kept.
    const DoubleWord s = detail::fast_two_sum(x, t);
    const long double g = 1 / s.hi;
    const DoubleWord gs = detail::two_product(g, s.hi);
    const long double g_low = g * ((1 - gs.hi) - gs.lo - g * s.lo);
    // G = g / sqrt(pi).
    const DoubleWord G = detail::two_product(g, kInvSqrtPiHi);
    const long double G_low = G.lo + (g * kInvSqrtPiLo + g_low * kInvSqrtPiHi);

    // e^(-x^2) = e^(-(sq.hi - shift)) 2^-128 e^(-(sq.lo + shift rest)), where a shift
    // of 128 ln2 keeps the exponent within the table step's range near the bottom;
    // the shift's high part has 40 fractional bits, so the subtraction is exact.
    const DoubleWord sq = detail::two_product(x, x);
    long double exponent = -sq.hi;
    long double small = -sq.lo;  // |small| <= 2^-41: e^small = 1 + small to 2^-82
    int scale = 0;
    if (sq.hi > 11000) {
        exponent = -(sq.hi - 0x1.62e42fefa39c0p+6L);
        small = 0x1.79abc9e3b3980p-41L - sq.lo;
        scale = -128;
    }
    const auto [hi, lo, k] = detail::exp_parts(exponent);
    const long double e_low = lo + (hi + lo) * small;
    const DoubleWord m = detail::two_product(hi, G.hi);
    const long double m_low = m.lo + (hi * G_low + e_low * (G.hi + G_low));
    return {detail::fast_two_sum(m.hi, m_low), k + scale};
}

long double from_scaled(const Scaled& s) {
    const long double v = s.value.hi + s.value.lo;
    if (s.scale >= -16382) return v * detail::power_of_two(s.scale);
    // Subnormal or nearly: one rounding, at the last product.
    return (v * detail::power_of_two(s.scale + 200)) * 0x1p-200L;
}

}  // namespace

long double fast_erfc(long double x) {
    if (std::isnan(x)) return x + x;
    const long double ax = std::fabs(x);
    if (ax <= kSeriesLimit) return erfc_near_zero(x);
    DoubleWord positive;
    if (ax < kFractionFrom) {
        positive = erfc_by_taylor(ax);
    } else if (x > 0) {
        if (x >= kZeroFrom) {
            if (x == kInf) return 0;
            return detail::opaque(0x1p-16382L) * 0x1p-16382L;  // 0, raising underflow
        }
        return from_scaled(erfc_by_fraction(x));
    } else {
        // erfc(-x) <= erfc 4 < 2^-25: its bits below 2^-90 do not reach the result.
        if (ax > 10) return 2 - 0x1p-100L;  // erfc 10 < 2^-148: 2, inexact
        const Scaled s = erfc_by_fraction(ax);
        positive = {from_scaled(s), 0};
    }
    if (x > 0) return positive.hi + positive.lo;
    const DoubleWord d = detail::two_sum(2.0L, -positive.hi);
    return d.hi + (d.lo - positive.lo);
}

}  // namespace pik
