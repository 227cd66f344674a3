#include "decimal_fast_path.h"

#include <array>
#include <cfloat>
#include <cstddef>

#include "calc/float_bits.h"

static_assert(LDBL_MANT_DIG == 64, "the shortcuts are written for the x87 extended format");

namespace pik::decimal_fast_path {

namespace {

using U128 = unsigned __int128;

constexpr int kLargestFivePower = 55;  // 5^55 < 2^128 < 5^56

constexpr std::array<U128, kLargestFivePower + 1> kPowersOfFive = [] {
    std::array<U128, kLargestFivePower + 1> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 5;
    return p;
}();

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
}();

int bit_length(U128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(v);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// What is left of a scaled value below its whole part, against one half.
enum class Rest { zero, below_half, half, above_half };

struct Scaled {
    std::uint64_t whole = 0;
    Rest rest = Rest::zero;
};

// An unsigned integer of three 64-bit limbs, least significant first: the
// exact product of a 64-bit significand and a power of five below 2^128.
struct Wide {
    std::array<std::uint64_t, 3> limb{};

    static Wide product(std::uint64_t m, U128 f) {
        const U128 low = static_cast<U128>(m) * static_cast<std::uint64_t>(f);
        const U128 high = static_cast<U128>(m) * static_cast<std::uint64_t>(f >> 64);
        const U128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
        Wide w;
        w.limb[0] = static_cast<std::uint64_t>(low);
        w.limb[1] = static_cast<std::uint64_t>(middle);
        w.limb[2] =
            static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
        return w;
    }

    std::uint64_t limb_or_zero(int i) const {
        return i < 3 ? limb[static_cast<std::size_t>(i)] : 0;
    }

    // The 64 bits from bit `at` up.
    std::uint64_t bits_from(int at) const {
        const int i = at / 64, offset = at % 64;
        if (offset == 0) return limb_or_zero(i);
        return (limb_or_zero(i) >> offset) | (limb_or_zero(i + 1) << (64 - offset));
    }

    bool bit(int at) const { return ((limb_or_zero(at / 64) >> (at % 64)) & 1) != 0; }

    // Whether any of the bits below bit `count` is set.
    bool any_below(int count) const {
        for (int i = 0; i < count / 64; ++i)
            if (limb_or_zero(i) != 0) return true;
        const int rest = count % 64;
        return rest != 0 && (limb_or_zero(count / 64) & ((std::uint64_t{1} << rest) - 1)) != 0;
    }
};

// m * 5^s / 2^shift with 0 < shift and 0 <= s <= 55, when its whole part
// fits in 64 bits.
bool scale_by_five_power_over_two_power(std::uint64_t m, int s, int shift, Scaled& out) {
    const Wide p = Wide::product(m, kPowersOfFive[static_cast<std::size_t>(s)]);
    if (shift + 64 < 192 && (p.bits_from(shift + 64) != 0 || p.bits_from(shift + 128) != 0))
        return false;
    out.whole = p.bits_from(shift);
    const bool half_bit = p.bit(shift - 1);
    const bool below = p.any_below(shift - 1);
    out.rest = half_bit ? (below ? Rest::above_half : Rest::half)
                        : (below ? Rest::below_half : Rest::zero);
    return true;
}

// n / d with 0 < d, when the quotient fits in 64 bits.
bool divide(U128 n, U128 d, Scaled& out) {
    const U128 quotient = n / d;
    if (quotient >> 64 != 0) return false;
    const U128 r = n % d;
    out.whole = static_cast<std::uint64_t>(quotient);
    out.rest = r == 0       ? Rest::zero
               : r < d - r  ? Rest::below_half
               : r == d - r ? Rest::half
                            : Rest::above_half;
    return true;
}

// m * 2^q * 10^s exactly as a whole part and a rest, where the arithmetic
// above covers it.
bool scale_by_ten_power(std::uint64_t m, int q, int s, Scaled& out) {
    if (s >= 0) {
        // m * 5^s / 2^-(q + s); below 10^18 the binary exponent q + s is negative.
        const int shift = -(q + s);
        return s <= kLargestFivePower && shift > 0 &&
               scale_by_five_power_over_two_power(m, s, shift, out);
    }
    // m * 2^(q - t) / 5^t with t = -s.
    const int t = -s;
    if (t > kLargestFivePower) return false;
    const U128 five_power = kPowersOfFive[static_cast<std::size_t>(t)];
    const int a = q - t;
    if (a >= 0) {
        if (a > 64) return false;
        return divide(static_cast<U128>(m) << a, five_power, out);
    }
    if (bit_length(five_power) - a > 128) return false;
    return divide(m, five_power << -a, out);
}

// 2^e <= x < 2^(e+1) puts the leading digit's exponent at floor(e log10 2) or
// one above; 78913 / 2^18 is log10 2 to within 2^-23, exact enough for the
// floor over |e| < 1600.
int leading_exponent_estimate(int binary_exponent) { return (binary_exponent * 78913) >> 18; }

}  // namespace

bool round_to_digits(long double magnitude, int count, RoundedDigits& out) {
    const int biased = detail::sign_exponent_of(magnitude) & 0x7FFF;
    const std::uint64_t m = detail::significand_of(magnitude);
    // Zero, subnormals, infinities, NaNs and the unnormal encodings go the general way.
    if (biased == 0 || biased == 0x7FFF || (m >> 63) == 0 || count < 1 || count > 18) return false;
    const int e = biased - 16383;  // 2^e <= magnitude < 2^(e+1)
    const int q = e - 63;          // magnitude = m * 2^q
    const auto places = static_cast<std::size_t>(count);
    const std::uint64_t lowest = kPowersOfTen[places - 1];
    const std::uint64_t beyond = kPowersOfTen[places];

    int exponent = leading_exponent_estimate(e);
    Scaled scaled;  // magnitude * 10^(count - 1 - exponent): in [lowest, 100 lowest)
    if (!scale_by_ten_power(m, q, count - 1 - exponent, scaled)) return false;
    if (scaled.whole < lowest || scaled.whole >= kPowersOfTen[places + 1]) return false;
    if (scaled.whole >= beyond) {
        // The leading digit is one place higher: a tenth of the scaled value,
        // whose rest is the dropped digit and the rest below it.
        const std::uint64_t dropped = scaled.whole % 10;
        scaled.whole /= 10;
        ++exponent;
        if (dropped > 5)
            scaled.rest = Rest::above_half;
        else if (dropped == 5)
            scaled.rest = scaled.rest == Rest::zero ? Rest::half : Rest::above_half;
        else
            scaled.rest =
                (dropped == 0 && scaled.rest == Rest::zero) ? Rest::zero : Rest::below_half;
    }
    std::uint64_t digits = scaled.whole;
    if (scaled.rest == Rest::above_half || (scaled.rest == Rest::half && (digits & 1) != 0))
        ++digits;
    if (digits == beyond) {
        digits = lowest;
        ++exponent;
    }
    out.digits = digits;
    out.exponent = exponent;
    return true;
}

namespace {

// The x87 control word's precision (bits 8-9) and rounding (bits 10-11) fields.
constexpr unsigned kPrecisionAndRounding = 0x0F00;
constexpr unsigned kExtendedPrecisionToNearest = 0x0300;

// Whether an x87 operation on long double now rounds to nearest at 64 bits:
// glibc starts every thread so, MinGW-w64 too (checked under Wine), and
// nothing here changes it, but one instruction settles it wherever the program runs.
bool x87_rounds_to_nearest_extended() {
    unsigned short control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return (control & kPrecisionAndRounding) == kExtendedPrecisionToNearest;
}

// 10^k for k <= 27: 10^k = 2^k * 5^k with 5^27 < 2^63, so each is exact.
constexpr int kLargestExactTenPower = 27;
constexpr std::array<long double, kLargestExactTenPower + 1> kExactTenPowers = [] {
    std::array<long double, kLargestExactTenPower + 1> p{};
    p[0] = 1.0L;
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10.0L;
    return p;
}();

constexpr std::size_t kMostSignificantDigits = 19;  // below 10^19 < 2^64

// A mantissa of this many digits, taken as one whole number, may lie beyond the
// extended range, which makes the text no number: the general path decides.
constexpr std::int64_t kMantissaDigitsInRange = 4932;

}  // namespace

bool read_exactly(const DecimalDigits& d, long double& value) {
    if (!x87_rounds_to_nearest_extended()) return false;
    if (d.digits.empty()) {
        value = d.negative ? -0.0L : 0.0L;
        return true;
    }
    if (d.digits.size() > kMostSignificantDigits ||
        static_cast<std::int64_t>(d.digits.size()) + d.trailing_zeros > kMantissaDigitsInRange ||
        d.power > kLargestExactTenPower || d.power < -kLargestExactTenPower)
        return false;
    std::uint64_t whole = 0;
    for (const char c : d.digits) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    const auto digits = static_cast<long double>(whole);  // exact: below 2^64
    const long double magnitude =
        d.power >= 0 ? digits * kExactTenPowers[static_cast<std::size_t>(d.power)]
                     : digits / kExactTenPowers[static_cast<std::size_t>(-d.power)];
    value = d.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace pik::decimal_fast_path
