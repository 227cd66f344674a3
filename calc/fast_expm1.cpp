#include "calc/fast_expm1.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/double_word.h"
#include "calc/exp_kernel.h"
#include "calc/extended_math.h"
#include "calc/float_bits.h"

// Tang's scheme for expm1 (P. T. P. Tang, "Table-driven implementation of the
// expm1 function in IEEE floating-point arithmetic", ACM TOMS 18(2), 1992):
// near 0 a polynomial whose leading terms are summed exactly; elsewhere the
// table step of fast_exp, e^x = 2^k (hi + lo), with the 1 taken off the table
// value hi, where the subtraction is exact.

namespace pik {
namespace {

// Below this magnitude the polynomial; above it e^x - 1 >= 0.22, and the table
// step's errors stay far below an ulp.
constexpr long double kPolynomialLimit = 0.25L;
// Beyond these, e^x - 1 rounds as e^x (the 1 is below 2^-23 of an ulp) or as -1
// plus e^x (e^x is below a quarter ulp of 1).
constexpr long double kLargeAsExp = 60.0L;
constexpr long double kNegativeAsMinusOne = -45.0L;

// 1/k! rounded to long double: the terms from x^3 on are below x/96 for |x| < 1/4,
// so the coefficients' rounding costs less than 2^-70 of the result.
constexpr long double kInverseFactorial[] = {
    1.0L / 6,          1.0L / 24,          1.0L / 120,          1.0L / 720,      1.0L / 5040,
    1.0L / 40320,      1.0L / 362880,      1.0L / 3628800,      1.0L / 39916800, 1.0L / 479001600,
    1.0L / 6227020800, 1.0L / 87178291200, 1.0L / 1307674368000};

// e^x - 1 = x + x^2/2 + x^3 (1/3! + x/4! + ... + x^12/15!) for |x| < 1/4: the first
// omitted term, x^16/16!, is below 2^-74 |x|. x^2 is formed exactly, and x + x^2/2
// summed with its rounding error, so that the one rounding that matters is the last.
long double expm1_near_zero(long double x) {
    const long double x2 = x * x;
    const long double x4 = x2 * x2;
    const long double* c = kInverseFactorial;
    // Estrin's scheme over the coefficients 1/3! .. 1/15!.
    const long double p01 = c[0] + x * c[1], p23 = c[2] + x * c[3], p45 = c[4] + x * c[5];
    const long double p67 = c[6] + x * c[7], p89 = c[8] + x * c[9], p1011 = c[10] + x * c[11];
    const long double x8 = x4 * x4;
    const long double tail =
        ((p01 + x2 * p23) + x4 * (p45 + x2 * p67)) + x8 * ((p89 + x2 * p1011) + x4 * c[12]);
    const detail::DoubleWord square = detail::two_product(x, x);
    const detail::DoubleWord lead = detail::fast_two_sum(x, square.hi * 0.5L);
    return lead.hi + (lead.lo + (square.lo * 0.5L + (x * x2) * tail));
}

}  // namespace

long double fast_expm1(long double x) {
    if (std::isnan(x)) return x + x;
    if (std::fabs(x) < kPolynomialLimit) {
        if (x == 0) return x;  // keeps the sign of zero
        return expm1_near_zero(x);
    }
    if (x > kLargeAsExp) return fast_exp(x);
    if (x < kNegativeAsMinusOne) return fast_exp(x) - 1.0L;
    const auto [hi, lo, k] = detail::exp_parts(x);
    // hi is a double in [1, 2): for -11 <= k <= 63, hi - 2^-k fits in 64 bits, so
    // the subtraction is exact, and (hi - 2^-k) + lo rounds once.
    if (k < -11) return (hi + lo) * detail::double_power_of_two(k) - 1.0L;
    if (k > 63)
        return (hi + (lo - detail::double_power_of_two(-k))) * detail::double_power_of_two(k);
    return ((hi - detail::double_power_of_two(-k)) + lo) * detail::double_power_of_two(k);
}

}  // namespace pik
