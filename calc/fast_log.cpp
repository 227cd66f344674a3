#include "calc/fast_log.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/double_word.h"
#include "calc/float_bits.h"

// Tang's table-driven logarithm (P. T. P. Tang, "Table-driven implementation
// of the logarithm function in IEEE floating-point arithmetic", ACM TOMS 16(4),
// 1990): x = 2^e y with y in [0.75, 1.5), F the multiple of 1/128 nearest to y,
//   log x = e ln2 + log F + log(1 + u),   u = (y - F)/F,   |u| <= 1/192,
// y - F exact, u formed as a double-word, log F from a table held as the sum of
// two doubles and log(1 + u) a short series. The interval of y puts log x = 0 at
// F = 1 with e = 0, so a result near 0 is log(1 + u) alone, with no cancellation.

namespace pik {
namespace {

using detail::DoubleWord;
using detail::TableEntry;

#include "calc/log_table.inc"

// ln2 = kLn2Hi + kLn2Lo to 102 bits; kLn2Hi has 49 significant bits and |e| < 2^15,
// so e kLn2Hi is exact.
constexpr double kLn2Hi = 0x1.62e42fefa39e0p-1;
constexpr double kLn2Lo = 0x1.e6af278ece601p-50;

// Rounds a value in [0.75, 1.5) to a multiple of 2^-7: 1.5 * 2^56 has that ulp.
constexpr long double kSevenBitShifter = 0x1.8p56L;

constexpr long double kInf = __builtin_infl();

// log(1 + u) - u + u^2/2 for |u| <= 1/192: u^3/3 - u^4/4 + ... - u^10/10, the first
// omitted term below 2^-75 |u|. Terms from u^4 on are below 2^-22 of the result,
// so 53-bit coefficients are plenty.
long double log1p_series_rest(long double u) {
    const long double u2 = u * u;
    const long double u4 = u2 * u2;
    const long double a = (1.0L / 3 - u * 0.25) + u2 * (0.2 - u * (1.0 / 6));
    const long double b = (1.0 / 7 - u * 0.125) + u2 * (1.0 / 9 - u * 0.1);
    return u * u2 * (a + u4 * b);
}

// log x = hi + lo for finite x > 0, with a relative error below 2^-72.
DoubleWord log_parts(long double x) {
    int e = 0;
    if (x < 0x1p-16382L) {  // subnormal: scale into the normal range, exactly
        x *= 0x1p64L;
        e = -64;
    }
    // y = x 2^-e' in [1, 2), halved from 1.5 on.
    e += (detail::sign_exponent_of(x) & 0x7FFF) - 16383;
    long double y = detail::with_sign_exponent(x, 16383);
    if (y >= 1.5L) {
        y *= 0.5L;
        ++e;
    }
    const long double F = (y + kSevenBitShifter) - kSevenBitShifter;
    const long double f = y - F;  // exact: both on y's grid, |f| <= 2^-8
    const int k = static_cast<int>(detail::to_integer(F * 128));

    // u = f / F as uh + ul: F has 8 bits, so F uh = p + pe exactly, f - p is exact
    // (Sterbenz) and what is left is the quotient's rounding error.
    const long double uh = f / F;
    const DoubleWord p = detail::two_product(uh, F);
    const long double ul = ((f - p.hi) - p.lo) / F;

    // log(1 + uh + ul) = uh - uh^2/2 + rest(uh) + ul (1 - uh), to far below an ulp.
    const long double half_square = 0.5L * (uh * uh);
    const long double small = (log1p_series_rest(uh) + ul * (1 - uh)) - half_square;

    const TableEntry& t = kLogTable[k - 96];
    const long double ef = e;
    const DoubleWord lead = detail::two_sum(ef * kLn2Hi, t.hi);
    const DoubleWord sum = detail::two_sum(lead.hi, uh);
    const long double lo = ((ef * kLn2Lo + t.lo) + lead.lo) + (sum.lo + small);
    return detail::fast_two_sum(sum.hi, lo);
}

// The special arguments of log: zero, negative, infinite or NaN.
long double log_special(long double x) {
    if (std::isnan(x)) return x + x;
    if (x == 0) return -1.0L / detail::opaque(0.0L);                // raises division by zero
    if (x < 0) return detail::opaque(kInf) - detail::opaque(kInf);  // raises invalid
    return x;                                                       // +inf
}

}  // namespace

long double fast_log(long double x) {
    if (!(std::isgreater(x, 0) && std::isless(x, kInf))) return log_special(x);
    const DoubleWord r = log_parts(x);
    return r.hi + r.lo;
}

long double fast_log1p(long double x) {
    if (!(std::isgreater(x, -1) && std::isless(x, kInf)))
        return x == -1 ? log_special(0.0L) : log_special(x);
    if (std::fabs(x) < 0x1p-34L) {
        // log(1 + x) = x - x^2/2 + x^3/3, the next term below 2^-102 |x|; keeps -0 and
        // rounds subnormal x exactly.
        if (x == 0) return x;
        return x + x * x * (x * (1.0L / 3) - 0.5L);
    }
    // 1 + x = s + r exactly, and log(1 + x) = log s + log(1 + r/s) = log s + r/s to
    // far below an ulp, as |r/s| <= 2^-64.
    const DoubleWord s = detail::two_sum(1.0L, x);
    const DoubleWord r = log_parts(s.hi);
    return r.hi + (r.lo + s.lo / s.hi);
}

double fast_log(double x) {
    const long double wide = x;
    if (!(std::isgreater(wide, 0) && std::isless(wide, kInf)))
        return static_cast<double>(log_special(wide));
    const DoubleWord r = log_parts(wide);
    // hi + lo rounded to 64 bits and then to 53 can round twice only where the
    // 64-bit sum lies exactly halfway between two doubles: there the sign of what
    // the first rounding dropped picks the side.
    const DoubleWord s = detail::fast_two_sum(r.hi, r.lo);
    long double rounded = s.hi;
    std::uint64_t significand = detail::significand_of(rounded);
    if ((significand & 0x7FF) == 0x400 && s.lo != 0) {
        if ((s.lo > 0) == (s.hi > 0))
            ++significand;
        else
            --significand;
        std::memcpy(&rounded, &significand, sizeof significand);
    }
    return static_cast<double>(rounded);
}

}  // namespace pik
