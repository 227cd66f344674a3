/*
 * Checks the conversions between typed text and numbers, mostly through tables of cases that a
 * parameterised test runs one by one. The reading half compares results bit for bit and fixes
 * which texts are refused and how the refusal message is worded and cut. The writing half covers
 * two formats: a short one of four significant digits with a chosen separator, and a full one of
 * seventeen digits with a point. The last groups check the hint about the other decimal separator
 * and the split of a typed number into digits and a power of ten. Expected values assume the
 * 80-bit extended long double.
 */
#include "command/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace pik {
namespace {

// Stricter than ==, which holds 0.0 and -0.0 equal: the sign cases such as "-0" and "-1E-4999"
// would pass with the wrong sign if the values were compared as numbers.
bool same_bits(long double a, long double b) {
    // The 80-bit format fills ten bytes, but a long double object is larger. The rest is padding
    // with no defined content, so comparing sizeof(a) bytes could fail for equal values.
    return std::memcmp(&a, &b, 10) == 0;  // sign, exponent and significand
}

// The name becomes part of the test's name, so it must be unique within its table and hold only
// letters, digits and underscores. GoogleTest finds PrintTo through the argument's type; without
// it a failure would show the struct's raw bytes.
struct ReadCase {
    std::string name;
    std::string text;
    std::string separator;
    long double expected;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ReadNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumber, GivesNearestExtendedValue) {
    const ReadCase& c = GetParam();
    long double v = read_number(c.text, c.separator);
    // Hexadecimal output shows the exact significand, so two values that differ in the last bit do
    // not print alike.
    EXPECT_TRUE(same_bits(v, c.expected)) << std::hexfloat << v << " != " << c.expected;
}

// The range cases sit on the edges of the format. The smallest subnormal is about 3.645e-4951 and
// half of it about 1.82e-4951: the text ending in 013 lies just above that half and rounds up to
// it, the one ending in 012 just below and gives zero. An exponent of -4999 is still read and
// underflows to a zero that keeps its sign, while -5000 is refused in the table of bad texts. An
// exponent mark without digits counts as exponent zero, so "2E+" is 2.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadNumber,
    ::testing::Values(
        ReadCase{"Integer", "220", ".", 220.0L}, ReadCase{"Fraction", "0.1", ".", 0.1L},
        ReadCase{"PlusSign", "+0.25", ".", 0.25L}, ReadCase{"MinusSign", "-0.25", ".", -0.25L},
        ReadCase{"NoIntegerDigits", ".5", ".", 0.5L}, ReadCase{"NoFractionDigits", "5.", ".", 5.0L},
        ReadCase{"SeparatorAlone", ".", ".", 0.0L}, ReadCase{"SignedSeparator", "+.", ".", 0.0L},
        ReadCase{"NegativeSeparator", "-.", ".", -0.0L}, ReadCase{"NegativeZero", "-0", ".", -0.0L},
        ReadCase{"ExponentWithoutDigits", "2E", ".", 2.0L},
        ReadCase{"ExponentSignWithoutDigits", "2E+", ".", 2.0L},
        ReadCase{"NegativeExponentSignOnly", "2e-", ".", 2.0L},
        ReadCase{"LowerCaseExponent", "1e1", ".", 10.0L},
        ReadCase{"LeadingZerosEverywhere", "010.0e0001", ".", 100.0L},
        ReadCase{"LongExponentLeadingZeros", "1E-000000000000000003", ".", 0.001L},
        ReadCase{"LargestExponentReadWhole", "1E4931", ".", 1e4931L},
        ReadCase{"FarBeyondDoubleRange", "1e4000", ".", 1e4000L},
        ReadCase{"FarBelowDoubleRange", "2.5e-4000", ".", 2.5e-4000L},
        ReadCase{"NearestExtendedNotNearestDouble", "0.3", ".", 0.3L},
        ReadCase{"BlanksAndControlsTrimmed", " \t\r\n 0.1 \x01", ".", 0.1L},
        ReadCase{"NineteenDigits", "1234567890.123456789", ".", 1234567890.123456789L},
        ReadCase{"ManyDigitsCorrectlyRounded", "3.14159265358979323846264338327950288", ".",
                 3.14159265358979323846264338327950288L},
        ReadCase{"LargestFinite", "1.18973149535723176502e4932", ".", 1.18973149535723176502e4932L},
        ReadCase{"SmallestNormal", "3.36210314311209350626e-4932", ".", LDBL_MIN},
        ReadCase{"Subnormal", "1e-4940", ".", 1e-4940L},
        ReadCase{"SmallestSubnormal", "3.6451995318824746025e-4951", ".", LDBL_TRUE_MIN},
        ReadCase{"JustAboveHalfSmallestSubnormalRoundsUp", "1.8225997659412373013e-4951", ".",
                 LDBL_TRUE_MIN},
        ReadCase{"JustBelowHalfSmallestSubnormalIsZero", "1.8225997659412373012e-4951", ".", 0.0L},
        ReadCase{"FarBelowRangeIsZero", "1E-4999", ".", 0.0L},
        ReadCase{"UnderflowKeepsSign", "-1E-4999", ".", -0.0L},
        ReadCase{"CommaSeparator", "0,001", ",", 0.001L},
        ReadCase{"CommaSeparatorExponent", "-2,5E-3", ",", -0.0025L},
        ReadCase{"MultibyteSeparator", "1\u066b5", "\u066b", 1.5L}),
    [](const auto& info) { return info.param.name; });

// Holds no expected value, since the one outcome tested is the exception.
struct BadCase {
    std::string name;
    std::string text;
    std::string separator;
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ReadNotANumber : public ::testing::TestWithParam<BadCase> {};

TEST_P(ReadNotANumber, ThrowsConversionError) {
    const BadCase& c = GetParam();
    EXPECT_THROW(read_number(c.text, c.separator), ConversionError);
}

// Overflow is an error here, though underflow is not: 1.2E4932 lies above the largest finite
// value, about 1.1897E4932. In the last two cases the digits alone make 1e4933, which is refused
// although "E-4933" would bring the value back to 1. Trimming stops at code 32, so a non-breaking
// space, two bytes above that in UTF-8, stays and spoils the number.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadNotANumber,
    ::testing::Values(
        BadCase{"Empty", "", "."}, BadCase{"OnlyBlanks", "  \t", "."},
        BadCase{"Letters", "abc", "."}, BadCase{"InnerSpace", "1 5", "."},
        BadCase{"WrongSeparator", "1,5", "."}, BadCase{"FullStopWithCommaSeparator", "0.1", ","},
        BadCase{"FractionalExponent", "1e1.5", "."}, BadCase{"DoubleSign", "--1", "."},
        BadCase{"SignAlone", "-", "."}, BadCase{"ExponentAlone", "E5", "."},
        BadCase{"TwoSeparators", "1.2.3", "."}, BadCase{"ThousandsSeparator", "1,000.5", "."},
        BadCase{"Hexadecimal", "0x10", "."}, BadCase{"Infinity", "inf", "."},
        BadCase{"NotANumber", "nan", "."}, BadCase{"ExponentTooLongLeavesDigit", "1E5000", "."},
        BadCase{"NegativeExponentTooLong", "1E-5000", "."},
        BadCase{"AboveLargestFinite", "1.2E4932", "."}, BadCase{"SecondExponent", "1E5E5", "."},
        BadCase{"NonBreakingSpaceNotTrimmed", "\u00a01", "."},
        // The digits as one whole number exceed the range, though the
        // value with its exponent would not.
        BadCase{"MantissaIntegerBeyondRange", "1" + std::string(4933, '0') + "E-4990", "."},
        BadCase{"MantissaIntegerBeyondRangeValueOne", "1" + std::string(4933, '0') + "E-4933",
                "."}),
    [](const auto& info) { return info.param.name; });

// The counterpart to the refused long mantissas: a one with 4931 zeros is 1e4931, which still
// fits, and E-4931 scales it to exactly 1. A plain TEST can share the suite name because the
// parameterised tests run under the prefix Grammar/.
TEST(ReadNumber, MantissaIntegerJustInsideRangeIsRead) {
    std::string text = "1" + std::string(4931, '0') + "E-4931";
    EXPECT_EQ(read_number(text, "."), 1.0L);
}

// The message quotes the text after blanks are removed, so neither the leading spaces nor the tab
// may appear between the quotes. Empty text still gets its pair of quotes.
TEST(ConversionMessage, QuotesTrimmedText) {
    try {
        read_number("  abc\t", ".");
        // Reached when nothing was thrown. Without it the test would pass silently, since the
        // checks stand in the handler.
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
    try {
        read_number("", ".");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid floating point value");
    }
}

TEST(ConversionMessage, IsCutAfter1023Characters) {
    // Two-byte characters show that the cut counts characters, not bytes.
    std::string cyrillic;
    // With the opening quote this makes 1101 characters in 2201 bytes, well beyond the limit
    // before the suffix is even added.
    for (int i = 0; i < 1100; ++i) cyrillic += "ж";
    try {
        read_number(cyrillic, ".");
        FAIL();
    } catch (const ConversionError& e) {
        std::string expected = "'";
        // The opening quote takes one of the 1023 characters, so 1022 letters remain, 2045 bytes
        // in all. The cut message has neither a closing quote nor a mark that something is
        // missing.
        for (int i = 0; i < 1022; ++i) expected += "ж";
        EXPECT_EQ(e.what(), expected);
    }
    const std::string suffix = "' is not a valid floating point value";
    // The suffix has 37 characters, so the text gets 985: 1 + 985 + 37 = 1023. One more letter
    // would push the message over the limit.
    std::string shorter(1023 - 1 - suffix.size(), 'x');  // a message of exactly 1023: kept whole
    try {
        read_number(shorter, ".");
        FAIL();
    } catch (const ConversionError& e) {
        EXPECT_EQ(e.what(), "'" + shorter + suffix);
        EXPECT_EQ(std::string(e.what()).size(), 1023u);
    }
}

TEST(ConversionMessage, KeepsTheTextAfterANul) {
    // The literal is split because "\02" would be read as a single octal escape. The length of 3
    // is given because a string built from a bare pointer would end at the NUL.
    const std::string text(
        "1\0"
        "2",
        3);
    try {
        read_number(text, ".");
        FAIL();
    } catch (const ConversionError& e) {
        // Compares message() and not what(): a C string ends at the first NUL, so what() could
        // show no more than the quote and the 1.
        EXPECT_EQ(e.message(), "'" + text + "' is not a valid floating point value");
    }
}

TEST(ConversionMessage, CountsEachInvalidByteAsOneCharacter) {
    // Stray continuation bytes and a lead byte cut short begin no character of
    // their own in UTF-8; each must still count, or the message grows unbounded.
    std::string invalid(100'000, '\x80');
    // Placed at 500 so that it falls inside the part that is kept. The x ends the hexadecimal
    // escape and is the byte that breaks the three-byte sequence.
    invalid.insert(500, "\xE2\x82x");  // a three-byte lead without its last byte
    try {
        read_number(invalid, ".");
        FAIL();
    } catch (const ConversionError& e) {
        // One quote and 1022 bytes make 1023 characters only if E2 and 82 count separately; taken
        // together as one, they would let an extra byte through. The result also shows that 0x80
        // is not trimmed as a blank, even where char is signed and the byte is negative.
        EXPECT_EQ(std::string(e.what()), "'" + invalid.substr(0, 1022));
    }
}

// PrintTo gives the name, which tells more about a failed case than the value would.
struct WriteCase {
    std::string name;
    long double value;
    std::string separator;
    std::string expected;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class WriteNumber : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteNumber, FourSignificantDigits) {
    const WriteCase& c = GetParam();
    EXPECT_EQ(write_number(c.value, c.separator), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Format, WriteNumber,
    ::testing::Values(WriteCase{"RoundsToFour", 638.7993L, ".", "638.8"},
                      WriteCase{"Short", 7.3L, ".", "7.3"},
                      WriteCase{"TrailingZerosDropped", 250.035L, ".", "250"},
                      WriteCase{"IntegerPadded", 1200, ".", "1200"},
                      WriteCase{"SmallFixed", 0.0005L, ".", "0.0005"},
                      WriteCase{"LargeScientific", 12346, ".", "1.235E4"},
                      WriteCase{"SmallScientific", 0.00001234L, ".", "1.234E-5"},
                      WriteCase{"CarryChangesNotationUp", 9999.7L, ".", "1E4"},
                      WriteCase{"CarryChangesNotationDown", 0.000099995L, ".", "0.0001"},
                      WriteCase{"CarryLengthensInteger", 999.95L, ".", "1000"},
                      WriteCase{"FifthDigitCarriesIntoNewDigit", 9.9995L, ".", "10"},
                      // The nearest extended to 0.99995 lies below it; 18 digits give the half.
                      WriteCase{"HalfFromEighteenDigitsCarries", 0.99995L, ".", "1"},
                      WriteCase{"CarryToScientific", 99995, ".", "1E5"},
                      WriteCase{"JustBelowFifthDigitHalf", 9.99949999999999L, ".", "9.999"},
                      WriteCase{"LargeInShortcutRange", 1.23456e40L, ".", "1.235E40"},
                      WriteCase{"SmallInShortcutRange", -9.87654e-30L, ".", "-9.877E-30"},
                      WriteCase{"BeyondShortcutRange", 5.55555e200L, ",", "5,556E200"},
                      WriteCase{"HalfRoundsAwayFromZero", 1000.5L, ".", "1001"},
                      WriteCase{"HalfRoundsUp", 638.25L, ".", "638.3"},
                      // The nearest extended to 3.1415 lies below it, yet 18 digits round to half.
                      WriteCase{"EighteenDigitRoundingFirst", 3.1415L, ".", "3.142"},
                      WriteCase{"BinaryBelowHalfStillRoundsUp", 0.00012345L, ".", "0.0001235"},
                      WriteCase{"Negative", -2.5L, ".", "-2.5"},
                      WriteCase{"NegativeScientific", -12346, ".", "-1.235E4"},
                      WriteCase{"Zero", 0, ".", "0"}, WriteCase{"NegativeZero", -0.0L, ".", "0"},
                      WriteCase{"SubnormalIsZero", LDBL_TRUE_MIN * 1000, ".", "0"},
                      WriteCase{"SmallestNormal", LDBL_MIN, ".", "3.362E-4932"},
                      WriteCase{"LargestFinite", LDBL_MAX, ".", "1.19E4932"},
                      WriteCase{"CommaSeparator", 638.7993L, ",", "638,8"},
                      WriteCase{"CommaSeparatorSmall", 0.0073L, ",", "0,0073"},
                      WriteCase{"CommaSeparatorScientific", 0.00001234L, ",", "1,234E-5"}),
    [](const auto& info) { return info.param.name; });

TEST(TrimBlanks, RemovesOnlyCodesUpTo32) {
    // From the left the space and 0x1f go, and 0x7f stops the trimming; from the right only the
    // final space goes. The spaces around the 1 are inside and stay.
    EXPECT_EQ(trim_blanks(" \x1f\x7f 1 \x7f\x20"), "\x7f 1 \x7f");
    EXPECT_EQ(trim_blanks("\x01\x02"), "");
}

// Has no separator, unlike the short format's cases, because the full writer takes only the value.
struct FullCase {
    std::string name;
    long double value;
    std::string expected;
};

class WriteNumberFull : public ::testing::TestWithParam<FullCase> {};

TEST_P(WriteNumberFull, WritesSeventeenDigitsWithAPoint) {
    EXPECT_EQ(write_number_full(GetParam().value), GetParam().expected);
}

// Plain notation covers decimal exponents from -4 to 16; outside that an exponent of at least two
// digits follows, as in 1e-05. Unlike the short format, halves go to even and negative zero keeps
// its sign. Seventeen digits tell any two doubles apart, but not any two long doubles.
INSTANTIATE_TEST_SUITE_P(
    Texts, WriteNumberFull,
    ::testing::Values(FullCase{"Zero", 0.0L, "0"}, FullCase{"Integer", 220.0L, "220"},
                      // 0.1 rounds to 17 digits as 0.1 exactly: the zeros go.
                      FullCase{"ShortFraction", 0.1L, "0.1"},
                      FullCase{"SeventeenDigits", 1.0L / 3.0L, "0.33333333333333333"},
                      FullCase{"Negative", -696.68L, "-696.68"},
                      FullCase{"SmallUsesExponent", 0.000015L, "1.5e-05"},
                      FullCase{"LargeUsesExponent", 1e20L, "1e+20"},
                      FullCase{"LargestPlain", 12345678901234567.0L, "12345678901234567"},
                      FullCase{"SmallestExponentUsed", 1e17L, "1e+17"},
                      // A half of the 17th digit, to even: the odd one carries into 1e17.
                      FullCase{"HalfCarriesIntoExponent", 99999999999999999.5L, "1e+17"},
                      FullCase{"HalfStaysEven", 12345678901234568.5L, "12345678901234568"},
                      FullCase{"SmallestPlainExponent", -0.00012345L, "-0.00012345"},
                      FullCase{"NegativeExponent", 1e-5L, "1e-05"},
                      FullCase{"TwoDigitExponent", 2.5e40L, "2.5e+40"},
                      FullCase{"ThreeDigitExponent", -2.5e-100L, "-2.5e-100"},
                      FullCase{"NegativeZero", -0.0L, "-0"}),
    [](const auto& info) { return info.param.name; });

// A double written through its own formatter gives the long double writer's
// text of the same value: across every binade, both signs, subnormals and the
// ends of the range.
TEST(AppendNumberFull, WritesADoubleAsTheLongDoubleWriterDoes) {
    // Starts with values random bits would hardly hit: the ends of the range, both zeros, and both
    // sides of the points where the notation changes. 9.9999999999999991e-05 is the double just
    // below 1e-4, and 99999999999999984 the one just below 1e17, where doubles lie 16 apart.
    std::vector<double> values{0.0,
                               -0.0,
                               std::numeric_limits<double>::denorm_min(),
                               std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               0.1,
                               1e-4,
                               9.9999999999999991e-05,
                               1e17,
                               99999999999999984.0};
    // A fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 bits(20261222);
    while (values.size() < 20000) {
        // Random bits, not a random number from an interval, spread the values evenly over the
        // exponents; about one in 2048 is subnormal.
        const double v = std::bit_cast<double>(bits());
        // Infinities and NaNs are left out, so the loop runs on the vector's size and not on a
        // count of draws.
        if (std::isfinite(v)) values.push_back(v);
    }
    for (double v : values) {
        // The "x" already in the string shows that the function appends and does not overwrite.
        std::string appended = "x";
        append_number_full(appended, v);
        // Widening a double to long double is exact, so both writers start from the same value and
        // their texts must agree in every character.
        ASSERT_EQ(appended, "x" + write_number_full(v)) << std::hexfloat << v;
    }
}

}  // namespace
}  // namespace pik

namespace pik {
namespace {

// A text that is no number with the separator in force, but would be one with
// the other decimal separator: the hint pik-calc gives rests on this.
struct OtherSeparatorCase {
    // An empty expected text means that no hint is due.
    std::string name, text, separator, expected;
};

class OtherSeparatorReading : public ::testing::TestWithParam<OtherSeparatorCase> {};

TEST_P(OtherSeparatorReading, NamesTheSeparatorTheTextWouldReadWith) {
    const OtherSeparatorCase& c = GetParam();
    EXPECT_EQ(other_separator_reading(c.text, c.separator), c.expected);
}

// A hint needs both conditions: the text fails with the separator in force and reads with the
// other one. "0.1" under a point is already a number and gets none; "1.2.3" and "1.2e5000" fail
// either way. A lone "." under a comma gets one, because with a point it reads as zero. With a
// separator that is neither point nor comma, here a two-byte middle dot, a text with a point is
// still recognised.
INSTANTIATE_TEST_SUITE_P(
    Texts, OtherSeparatorReading,
    ::testing::Values(OtherSeparatorCase{"DotUnderComma", "0.1", ",", "."},
                      OtherSeparatorCase{"CommaUnderDot", "0,1", ".", ","},
                      OtherSeparatorCase{"DotUnderOtherSeparator", "2.5e3", "\xC2\xB7", "."},
                      OtherSeparatorCase{"BlanksAroundTrimmed", "  0.001\t", ",", "."},
                      OtherSeparatorCase{"SignAndExponent", "-1.5E-3", ",", "."},
                      OtherSeparatorCase{"LoneSeparatorIsZero", ".", ",", "."},
                      OtherSeparatorCase{"TwoDots", "1.2.3", ",", ""},
                      OtherSeparatorCase{"DotAndComma", "1.234,5", ",", ""},
                      OtherSeparatorCase{"NoSeparatorAtAll", "abc", ",", ""},
                      OtherSeparatorCase{"StillNoNumber", "0.1x", ",", ""},
                      OtherSeparatorCase{"BeyondRangeEitherWay", "1.2e5000", ",", ""},
                      OtherSeparatorCase{"SameAsInForce", "0.1", ".", ""}),
    [](const ::testing::TestParamInfo<OtherSeparatorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pik

namespace pik {
namespace {

// The significant digits of a number as typed, taken from both sides of the
// separator: what the sweep's decimal steps and the exact reading rest on.
struct DigitsCase {
    // The value is digits times ten to the power, with the sign held apart. The digits have no
    // zeros at either end; those typed after the last nonzero digit are counted in trailing_zeros.
    std::string name, text, separator;
    bool negative;
    std::string digits;
    // Their difference, power minus trailing_zeros, is the place of the last typed digit:
    // "-.00340" gives -4 - 1 = -5, the fifth decimal.
    std::int64_t power, trailing_zeros;
};

class ParseDecimal : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(ParseDecimal, TakesTheSignificantDigitsAcrossTheSeparator) {
    const DigitsCase& c = GetParam();
    DecimalDigits d;
    // Must succeed before the fields are compared, because d is filled by this call.
    ASSERT_TRUE(parse_decimal(c.text, c.separator, d));
    EXPECT_EQ(d.negative, c.negative);
    EXPECT_EQ(d.digits, c.digits);
    EXPECT_EQ(d.power, c.power);
    EXPECT_EQ(d.trailing_zeros, c.trailing_zeros);
}

// In "+250.000E-1" the 25 stands for 250, so its power is 1; the exponent lowers it to 0, and the
// zeros on both sides of the separator add up to 4. Zeros between nonzero digits count as digits,
// as in 100001. Zero has no digits, and its power and zero count are 0 whatever exponent was
// typed, but the sign stays. The long mantissa has 31 digits, more than a 64-bit integer holds,
// and none may be lost.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDecimal,
    ::testing::Values(DigitsCase{"WholeOnly", "1200", ".", false, "12", 2, 2},
                      DigitsCase{"FractionOnly", "-.00340", ".", true, "34", -4, 1},
                      DigitsCase{"AcrossTheSeparator", "0012.3400e2", ".", false, "1234", 0, 2},
                      DigitsCase{"ZerosAcrossTheSeparator", "100.001", ".", false, "100001", -3, 0},
                      DigitsCase{"LastDigitBeforeTheSeparator", "+250.000E-1", ".", false, "25", 0,
                                 4},
                      DigitsCase{"FirstDigitAfterTheSeparator", "000,5", ",", false, "5", -1, 0},
                      DigitsCase{"MultibyteSeparator", "7\u066b25", "\u066b", false, "725", -2, 0},
                      DigitsCase{"ZeroHasNoDigits", "-0.000e7", ".", true, "", 0, 0},
                      DigitsCase{"LongMantissa", "123456789012345678901234567890.5", ".", false,
                                 "1234567890123456789012345678905", -1, 0}),
    [](const ::testing::TestParamInfo<DigitsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pik
