#include "command/decimal_fast_path.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "command/number_text.h"

namespace pik {
namespace {

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

std::string printf_digits(long double x) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 17);
    (void)ec;
    return std::string(buf, end);
}

// The shortcut's result in printf's "%.17Le" layout.
std::string as_printf_text(const decimal_fast_path::RoundedDigits& d) {
    const std::string digits = std::to_string(d.digits);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  d.exponent < 0 ? -d.exponent : d.exponent);
    return digits.substr(0, 1) + "." + digits.substr(1) + exponent;
}

struct EighteenCase {
    std::string name;
    long double value;
    bool in_range;         // whether the shortcut's integer arithmetic covers it
    std::string eighteen;  // the value rounded to 18 digits, worked out by hand
    friend void PrintTo(const EighteenCase& c, std::ostream* os) { *os << c.name; }
};

class RoundToEighteenDigits : public ::testing::TestWithParam<EighteenCase> {};

TEST_P(RoundToEighteenDigits, GivesTheLibrarysDigitsExactly) {
    const EighteenCase& c = GetParam();
    // The expected digits are worked out from the exact binary value; the
    // library's exact formatting must agree, or the row itself is wrong.
    ASSERT_EQ(printf_digits(c.value), c.eighteen);
    decimal_fast_path::RoundedDigits d;
    ASSERT_EQ(decimal_fast_path::round_to_digits(c.value, 18, d), c.in_range);
    if (c.in_range) {
        EXPECT_EQ(as_printf_text(d), c.eighteen);
    }
    for (long double v : {c.value, -c.value}) {
        EXPECT_EQ(write_number(v, ","), write_number_general(v, ","));
        EXPECT_EQ(write_number_full(v), write_number_full_general(v));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HardCases, RoundToEighteenDigits,
    ::testing::Values(
        // Exact halves of the 18th digit, ties to even, and values one ulp away.
        EighteenCase{"HalfRoundsDownToEven", 100000000000000000.5L, true,
                     "1.00000000000000000e+17"},
        EighteenCase{"HalfRoundsUpToEven", 100000000000000001.5L, true, "1.00000000000000002e+17"},
        EighteenCase{"JustBelowHalf", std::nextafterl(100000000000000001.5L, 0), true,
                     "1.00000000000000001e+17"},
        EighteenCase{"JustAboveHalf", std::nextafterl(100000000000000000.5L, LDBL_MAX), true,
                     "1.00000000000000001e+17"},
        // Halves where 18 digits drop a whole digit, or two.
        EighteenCase{"HalfOfTenRoundsDownToEven", 1000000000000000005.0L, true,
                     "1.00000000000000000e+18"},
        EighteenCase{"HalfOfTenRoundsUpToEven", 1000000000000000015.0L, true,
                     "1.00000000000000002e+18"},
        EighteenCase{"HalfOfHundred", 10000000000000000050.0L, true, "1.00000000000000000e+19"},
        // Halves below one: 1001 / 2^22 and 1003 / 2^22 end in ...5 at the 19th digit.
        EighteenCase{"FractionHalfRoundsDownToEven", 1001.0L / 4194304.0L, true,
                     "2.38656997680664062e-04"},
        EighteenCase{"FractionHalfRoundsUpToEven", 1003.0L / 4194304.0L, true,
                     "2.39133834838867188e-04"},
        EighteenCase{"QuarterPastTheSeventeenth", 10000000000000000.25L, true,
                     "1.00000000000000002e+16"},
        // Rounding carries into a new leading digit.
        EighteenCase{"NinesCarryToTenToThe18", 999999999999999999.5L, true,
                     "1.00000000000000000e+18"},
        EighteenCase{"JustBelowTenCarries", std::nextafterl(10.0L, 0), true,
                     "1.00000000000000000e+01"},
        EighteenCase{"One", 1.0L, true, "1.00000000000000000e+00"},
        EighteenCase{"TenToThe27", 1e27L, true, "1.00000000000000000e+27"},
        EighteenCase{"NearestToATenth", 0.1L, true, "1.00000000000000000e-01"},
        EighteenCase{"NearestToTenToTheMinus38", 1e-38L, false, "1.00000000000000000e-38"},
        // The ends of the range: from 2^-126 to below 2^158.
        EighteenCase{"LowestInRange", 0x1p-126L, true, "1.17549435082228751e-38"},
        EighteenCase{"BelowRange", std::nextafterl(0x1p-126L, 0), false, "1.17549435082228751e-38"},
        EighteenCase{"HighestInRange", std::nextafterl(0x1p158L, 0), true,
                     "3.65375409332725730e+47"},
        EighteenCase{"AboveRange", 0x1p158L, false, "3.65375409332725730e+47"},
        EighteenCase{"SmallestNormal", LDBL_MIN, false, "3.36210314311209351e-4932"},
        EighteenCase{"LargestFinite", LDBL_MAX, false, "1.18973149535723177e+4932"}),
    [](const auto& info) { return info.param.name; });

TEST(RoundToDigits, DeclinesWhatIsNoNormalNumber) {
    decimal_fast_path::RoundedDigits d;
    for (long double v : {0.0L, LDBL_TRUE_MIN, LDBL_MIN / 2, __builtin_infl(), __builtin_nanl("")})
        EXPECT_FALSE(decimal_fast_path::round_to_digits(v, 18, d)) << v;
}

struct ReadCase {
    std::string name;
    std::string text;
    std::string separator;
    bool taken;  // whether the shortcut reads it
    long double expected;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ReadExactly : public ::testing::TestWithParam<ReadCase> {};

// The shortcut on a text's digits as read_number gives them to it.
bool read_text_exactly(const std::string& text, const std::string& separator, long double& v) {
    DecimalDigits d;
    return parse_decimal(text, separator, d) && decimal_fast_path::read_exactly(d, v);
}

// The expected values are the compiler's correctly rounded reading of the same
// decimal literal, or a closed form in hexadecimal.
TEST_P(ReadExactly, GivesTheNearestExtendedNumber) {
    const ReadCase& c = GetParam();
    long double fast = 0;
    EXPECT_EQ(read_text_exactly(c.text, c.separator, fast), c.taken);
    if (c.taken) {
        EXPECT_TRUE(same_bits(fast, c.expected)) << std::hexfloat << fast;
    }
    const long double read = read_number(c.text, c.separator);
    EXPECT_TRUE(same_bits(read, c.expected)) << std::hexfloat << read << " != " << c.expected;
    EXPECT_TRUE(same_bits(read_number_general(c.text, c.separator), c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    HardCases, ReadExactly,
    ::testing::Values(
        ReadCase{"NineteenNines", "9999999999999999999", ".", true, 9999999999999999999.0L},
        ReadCase{"NineteenDigitsBelowOne", "0.1234567890123456789", ".", true,
                 0.1234567890123456789L},
        ReadCase{"LeadingZerosDoNotCount", "-0000.00001234567890123456789", ".", true,
                 -0.00001234567890123456789L},
        ReadCase{"TrailingZerosDoNotCount", "12345678901234567890000", ".", true,
                 12345678901234567890000.0L},
        ReadCase{"ZerosBetweenCount", "10000000000000000001", ".", false, 10000000000000000001.0L},
        ReadCase{"TwentySignificantDigits", "12345678901234567891", ".", false,
                 12345678901234567891.0L},
        // 2^64 + 1 and 2^64 + 3 lie halfway between extended numbers.
        ReadCase{"TwentyDigitsHalfwayDownToEven", "18446744073709551617", ".", false, 0x1p64L},
        ReadCase{"TwentyDigitsHalfwayUpToEven", "18446744073709551619", ".", false,
                 0x1.0000000000000004p64L},
        // D * 10 = 2 * 5D with 5D odd and of 65 bits: halfway, to the even significand.
        ReadCase{"ProductHalfwayDownToEven", "3689348814741910325e1", ".", true,
                 0x1.0000000000000008p65L},
        ReadCase{"ProductHalfwayUpToEven", "3689348814741910327e1", ".", true,
                 0x1.0000000000000014p65L},
        ReadCase{"ExponentTwentySeven", "1e27", ".", true, 1e27L},
        ReadCase{"ExponentTwentyEight", "1e28", ".", false, 1e28L},
        ReadCase{"ExponentMinusTwentySeven", "1e-27", ".", true, 1e-27L},
        ReadCase{"ExponentMinusTwentyEight", "1e-28", ".", false, 1e-28L},
        ReadCase{"LargestProduct", "9999999999999999999E27", ".", true, 9999999999999999999e27L},
        ReadCase{"OneDigitQuotient", "5e-27", ".", true, 5e-27L},
        ReadCase{"LargestQuotient", "9999999999999999999E-27", ".", true, 9999999999999999999e-27L},
        ReadCase{"FractionBringsPowerInReach", "1.5e28", ".", true, 1.5e28L},
        ReadCase{"TrailingZerosBringPowerInReach", "1000e-30", ".", true, 1e-27L},
        ReadCase{"NegativeZero", "-0.000e5", ".", true, -0.0L},
        ReadCase{"ZeroWithLongExponent", "0e-00000000000000000000099", ".", true, 0.0L},
        ReadCase{"MultibyteSeparator", "-1\u066b5E-3", "\u066b", true, -1.5e-3L},
        ReadCase{"Subnormal", "2.5e-4940", ".", false, 2.5e-4940L},
        ReadCase{"LargestFinite", "1.18973149535723176502e4932", ".", false,
                 1.18973149535723176502e4932L}),
    [](const auto& info) { return info.param.name; });

// The shortcut sees only the digits of a text the one grammar accepted.
TEST(ReadExactly, DeclinesEveryTextThatIsNoNumber) {
    long double v = 0;
    for (const char* text :
         {"", "-", "e5", "1.2.3", "1,5", " 1", "1 ", "0x10", "inf", "1e5000", "0e5000", "1e+-5"})
        EXPECT_FALSE(read_text_exactly(text, ".", v)) << text;
}

// With the x87 set to 53-bit precision, as some runtimes start their threads,
// one division would round to double's precision: the shortcut must step aside.
TEST(ReadExactly, StepsAsideUnderDoublePrecision) {
    const char* texts[] = {"0.1", "1234567890123456789e-20", "3.14159", "7e25"};
    long double extended[4], reduced[4];
    for (int i = 0; i < 4; ++i) extended[i] = read_number(texts[i], ".");
    unsigned short saved = 0;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    const unsigned short double_precision = static_cast<unsigned short>((saved & ~0x0300) | 0x0200);
    __asm__ volatile("fldcw %0" : : "m"(double_precision));
    for (int i = 0; i < 4; ++i) reduced[i] = read_number(texts[i], ".");
    __asm__ volatile("fldcw %0" : : "m"(saved));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(same_bits(reduced[i], extended[i]))
            << texts[i] << std::hexfloat << ' ' << reduced[i] << ' ' << extended[i];
}

}  // namespace
}  // namespace pik
