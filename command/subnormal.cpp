/*
 * Converts a decimal too small for a normal extended number with exact integers, so that rounding
 * happens only once. subnormal_from_decimal turns the digits and the power into two BigInt values
 * whose quotient is the result in steps of 2^-16445. It finds the whole part of that quotient bit
 * by bit, then rounds by an exact comparison.
 */
#include "subnormal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pik {

namespace {

// The spacing of subnormal extended numbers is 2^-16445.
constexpr int kSubnormalScale = 16445;

// Values below 10^-4951 lie under half the smallest subnormal and read as 0.
constexpr std::int64_t kZeroBelowExponent = -4951;

// Unsigned integer of any size, 32-bit limbs, least significant first.
class BigInt {
  public:
    explicit BigInt(std::uint64_t v = 0) {
        while (v) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    static BigInt from_digits(std::string_view digits) {
        BigInt n;
        for (std::size_t i = 0; i < digits.size(); i += 9) {
            std::size_t len = std::min<std::size_t>(9, digits.size() - i);
            std::uint32_t chunk = 0, scale = 1;
            for (std::size_t j = 0; j < len; ++j) {
                chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i + j] - '0');
                scale *= 10;
            }
            // Nine digits are the most that fit: a chunk stays below 10^9 and scale reaches 10^9,
            // both within 32 bits.
            n.multiply_add(scale, chunk);
        }
        return n;
    }

    static BigInt power_of_ten(std::int64_t exponent) {
        BigInt n(1);
        for (; exponent >= 9; exponent -= 9) n.multiply_add(1000000000u, 0);
        std::uint32_t rest = 1;
        while (exponent-- > 0) rest *= 10;
        n.multiply_add(rest, 0);
        return n;
    }

    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (auto& limb : limbs_) {
            // Cannot overflow: (2^32 - 1)^2 plus a 32-bit carry stays below 2^64.
            std::uint64_t v = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    BigInt times(std::uint64_t factor) const {
        BigInt lo = *this, hi = *this;
        lo.multiply_add(static_cast<std::uint32_t>(factor), 0);
        hi.multiply_add(static_cast<std::uint32_t>(factor >> 32), 0);
        // A zero limb at the bottom multiplies by 2^32, the weight of the factor's upper half.
        hi.limbs_.insert(hi.limbs_.begin(), 0u);
        return lo.plus(hi);
    }

    BigInt shifted_left(int bits) const {
        BigInt n;
        n.limbs_.assign(static_cast<std::size_t>(bits / 32), 0u);
        std::uint32_t carry = 0;
        int shift = bits % 32;
        for (auto limb : limbs_) {
            // A shift of 0 is handled apart because shifting a 32-bit limb right by 32 is
            // undefined. For 16445 bits, 513 zero limbs go in first and shift is 29.
            n.limbs_.push_back(shift ? (limb << shift) | carry : limb);
            carry = shift ? limb >> (32 - shift) : 0;
        }
        if (carry) n.limbs_.push_back(carry);
        n.trim();
        return n;
    }

    BigInt plus(const BigInt& other) const {
        BigInt n;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < std::max(limbs_.size(), other.limbs_.size()); ++i) {
            std::uint64_t v = carry;
            if (i < limbs_.size()) v += limbs_[i];
            if (i < other.limbs_.size()) v += other.limbs_[i];
            n.limbs_.push_back(static_cast<std::uint32_t>(v));
            carry = v >> 32;
        }
        if (carry) n.limbs_.push_back(static_cast<std::uint32_t>(carry));
        n.trim();
        return n;
    }

    friend int compare(const BigInt& a, const BigInt& b) {
        // Comparing sizes first is right only while neither number has a zero top limb.
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

  private:
    void trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }

    // Zero is the empty vector. A factor half of 0 in times leaves zero limbs on top, which plus
    // trims.
    std::vector<std::uint32_t> limbs_;
};

}  // namespace

long double subnormal_from_decimal(std::string_view digits, std::int64_t power) {
    // The value is below 10^(size + power): "12" with power -4954 gives -4952 and returns 0. This
    // also bounds how large divisor can grow.
    if (static_cast<std::int64_t>(digits.size()) + power < kZeroBelowExponent) return 0.0L;

    // value * 2^16445 = scaled / divisor; find k = floor of it, then round.
    const BigInt scaled = BigInt::from_digits(digits).shifted_left(kSubnormalScale);
    const BigInt divisor = BigInt::power_of_ten(-power);
    std::uint64_t k = 0;
    // Sets each bit, from the top, that keeps divisor * k at or below scaled. Values below
    // 2^-16382 give k below 2^63, so 64 bits suffice.
    for (int bit = 63; bit >= 0; --bit) {
        std::uint64_t candidate = k | (std::uint64_t{1} << bit);
        if (compare(divisor.times(candidate), scaled) <= 0) k = candidate;
    }

    // Compare the remainder with half a step: 2 * scaled against (2k + 1) * divisor.
    int half = compare(scaled.shifted_left(1), divisor.times(k).shifted_left(1).plus(divisor));
    // A quotient of 2.5 ties with k = 2 and stays; 3.5 ties with k = 3 and becomes 4.
    if (half > 0 || (half == 0 && (k & 1))) ++k;
    return std::ldexp(static_cast<long double>(k), -kSubnormalScale);
}

}  // namespace pik
