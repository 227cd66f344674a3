#include "number_text.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "decimal_fast_path.h"
#include "subnormal.h"
#include "utf8.h"

namespace pik {

namespace {

// Messages are cut after this many characters, as the platform's message
// formatting did; the error box's full stop comes after the cut.
constexpr std::size_t kMessageCharacters = 1023;

// The exponent's digits are taken while the exponent read so far is below
// this, so up to 4999 is read whole and a larger one leaves a digit over.
constexpr int kExponentDigitsWhileBelow = 500;

// Significant digits of the largest finite extended number (about 1.19e4932).
constexpr std::int64_t kMaxIntegerDigits = 4933;

// write_number's layout: plain from 0.0001 to 9999, else d.dddEx.
constexpr DigitLayout kFourDigitLayout{-4, 3, 'E'};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string conversion_message(std::string_view trimmed_text) {
    std::string message = "'";
    message += trimmed_text;
    message += "' is not a valid floating point value";
    // Each byte that is not part of a well-formed UTF-8 sequence counts as one
    // character, so the cut bounds the message's length for any input.
    return std::string(utf8::first_characters(message, kMessageCharacters));
}

}  // namespace

bool parse_decimal(std::string_view t, std::string_view separator, DecimalDigits& out) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) out.negative = t[i++] == '-';

    // The mantissa's digits, before and after the separator, are read in place.
    std::size_t start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    const std::string_view whole = t.substr(start, i - start);
    std::string_view fraction;
    bool has_separator = false;
    if (!separator.empty() && t.substr(i).starts_with(separator)) {
        has_separator = true;
        i += separator.size();
        start = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        fraction = t.substr(start, i - start);
    }
    if (whole.empty() && fraction.empty() && !has_separator) return false;

    std::int64_t exponent = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool exponent_negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponent_negative = t[i++] == '-';
        while (i < t.size() && is_digit(t[i]) && exponent < kExponentDigitsWhileBelow)
            exponent = exponent * 10 + (t[i++] - '0');
        if (exponent_negative) exponent = -exponent;
    }
    if (i != t.size()) return false;

    // The significant digits run from the first digit that is not zero to the
    // last one, across the separator: positions in whole digits then fraction.
    constexpr std::size_t npos = std::string_view::npos;
    const std::size_t w = whole.size();
    std::size_t first = whole.find_first_not_of('0');
    if (first == npos) {
        first = fraction.find_first_not_of('0');
        if (first == npos) return true;  // zero
        first += w;
    }
    std::size_t last = fraction.find_last_not_of('0');
    last = last == npos ? whole.find_last_not_of('0') : last + w;
    if (last < w) {
        out.digits.assign(whole.substr(first, last - first + 1));
    } else if (first >= w) {
        out.digits.assign(fraction.substr(first - w, last - first + 1));
    } else {
        out.digits.reserve(last - first + 1);
        out.digits.assign(whole.substr(first));
        out.digits.append(fraction.substr(0, last - w + 1));
    }
    out.trailing_zeros = static_cast<std::int64_t>(w + fraction.size() - 1 - last);
    out.power = exponent - static_cast<std::int64_t>(fraction.size()) + out.trailing_zeros;
    return true;
}

namespace {

// The C library's strtold on "digits" or "digits e power": correctly rounded on
// glibc and in MinGW-w64's (gdtoa). std::from_chars is not used for long double:
// MinGW's reads through double, so "0.1" would get double's bits and "1e4000" would
// be out of range. The text holds no decimal separator and no locale's grouping, so
// the C locale that Qt replaces plays no part. Returns false when the value lies
// outside the normal extended range (strtold's ERANGE: overflow or underflow).
bool read_plain_decimal(const std::string& text, long double& value) {
    char* end = nullptr;
    const int saved_errno = errno;
    errno = 0;
    value = std::strtold(text.c_str(), &end);
    const bool in_range = errno != ERANGE;
    errno = saved_errno;
    return in_range && end == text.c_str() + text.size();
}

// Returns false when the value lies outside the normal extended range.
bool convert_normal(const DecimalDigits& d, long double& value) {
    std::string text = d.digits;
    text += 'e';
    text += std::to_string(d.power);
    return read_plain_decimal(text, value);
}

// Whether the mantissa's digits, as one whole number, exceed the extended range.
bool integer_exceeds_range(const DecimalDigits& d) {
    const std::int64_t count = static_cast<std::int64_t>(d.digits.size()) + d.trailing_zeros;
    if (count < kMaxIntegerDigits) return false;
    if (count > kMaxIntegerDigits) return true;
    std::string whole = d.digits;
    whole.append(static_cast<std::size_t>(d.trailing_zeros), '0');
    long double value;
    return !read_plain_decimal(whole, value);
}

}  // namespace

ConversionError::ConversionError(std::string_view trimmed_text)
    : std::runtime_error(conversion_message(trimmed_text)),
      message_(conversion_message(trimmed_text)),
      text_(trimmed_text) {}

std::string_view other_separator_reading(std::string_view text, std::string_view separator) {
    const std::string_view trimmed = trim_blanks(text);
    std::size_t at = std::string_view::npos;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] != '.' && trimmed[i] != ',') continue;
        if (at != std::string_view::npos) return {};
        at = i;
    }
    if (at == std::string_view::npos) return {};
    const std::string_view other = trimmed[at] == '.' ? "." : ",";
    if (other == separator) return {};
    std::string swapped(trimmed.substr(0, at));
    swapped += separator;
    swapped += trimmed.substr(at + 1);
    try {
        read_number(swapped, separator);
    } catch (const ConversionError&) {
        return {};
    }
    return other;
}

std::string_view trim_blanks(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

namespace {

// The general path's value of the digits of `trimmed`, a number.
long double convert_general(const DecimalDigits& d, std::string_view trimmed) {
    if (d.digits.empty()) return d.negative ? -0.0L : 0.0L;
    if (integer_exceeds_range(d)) throw ConversionError(trimmed);

    long double value;
    if (!convert_normal(d, value)) {
        // Out of range: past the largest number it is no number; below the
        // smallest normal one it is a subnormal or zero, rounded exactly.
        const std::int64_t decimal_exponent = static_cast<std::int64_t>(d.digits.size()) + d.power;
        if (decimal_exponent > 0) throw ConversionError(trimmed);
        value = subnormal_from_decimal(d.digits, d.power);
    }
    return d.negative ? -value : value;
}

}  // namespace

long double read_number(std::string_view text, std::string_view separator) {
    const std::string_view trimmed = trim_blanks(text);
    DecimalDigits d;
    if (!parse_decimal(trimmed, separator, d)) throw ConversionError(trimmed);
    long double value;
    if (decimal_fast_path::read_exactly(d, value)) return value;
    return convert_general(d, trimmed);
}

long double read_number_general(std::string_view text, std::string_view separator) {
    const std::string_view trimmed = trim_blanks(text);
    DecimalDigits d;
    if (!parse_decimal(trimmed, separator, d)) throw ConversionError(trimmed);
    return convert_general(d, trimmed);
}

std::string write_number(long double value, std::string_view separator) {
    const long double magnitude = std::fabs(value);
    decimal_fast_path::RoundedDigits rounded;
    if (!(magnitude >= LDBL_MIN) || !decimal_fast_path::round_to_digits(magnitude, 18, rounded))
        return write_number_general(value, separator);

    // The same cut to 4 digits as below, on the 18 digits as one number:
    // adding 5 in the fifth digit carries into the fourth when it is 5 or more.
    constexpr std::uint64_t kFifthDigitHalf = 50'000'000'000'000;    // 5 * 10^13
    constexpr std::uint64_t kBelowFourDigits = 100'000'000'000'000;  // 10^14
    std::uint64_t four = (rounded.digits + kFifthDigitHalf) / kBelowFourDigits;
    int exponent = rounded.exponent;
    if (four == 10'000) {  // 9999.5 and up: one digit more, the trailing zeros go
        four = 1'000;
        ++exponent;
    }
    std::string digits(4, '0');
    for (int k = 3; k >= 0; --k, four /= 10)
        digits[static_cast<std::size_t>(k)] += static_cast<char>(four % 10);
    return lay_out_digits(std::move(digits), value < 0, exponent, kFourDigitLayout, separator);
}

std::string write_number_general(long double value, std::string_view separator) {
    long double magnitude = std::fabs(value);
    if (!(magnitude >= LDBL_MIN)) return "0";

    // Round to 18 significant digits first: d.ddddddddddddddddde[+-]x.
    char buf[64];
    auto [end, ec] =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    (void)ec;  // 64 bytes always hold 18 digits and a 4-digit exponent
    std::string_view sci(buf, static_cast<std::size_t>(end - buf));
    std::size_t e_pos = sci.find('e');
    int exponent = 0;
    std::from_chars(sci.data() + e_pos + (sci[e_pos + 1] == '+' ? 2 : 1), end, exponent);
    int x = exponent + 1;  // digits before the decimal point

    // Then cut to 4, rounding half up on the fifth digit.
    std::string digits{sci[0], sci[2], sci[3], sci[4]};
    if (sci[5] >= '5') {
        int i = 3;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.assign(1, '1');
            ++x;
        }
    }
    return lay_out_digits(std::move(digits), value < 0, x - 1, kFourDigitLayout, separator);
}

std::string lay_out_digits(std::string digits, bool negative, int leading_exponent,
                           DigitLayout layout, std::string_view separator) {
    if (digits.empty() || digits[0] == '0') return "0";
    digits.erase(digits.find_last_not_of('0') + 1);
    const int length = static_cast<int>(digits.size());
    std::string text = negative ? "-" : "";
    if (leading_exponent < layout.min_plain || leading_exponent > layout.max_plain) {
        text += digits[0];
        if (length > 1) text.append(separator).append(digits, 1);
        text += layout.exponent_letter;
        return text.append(std::to_string(leading_exponent));
    }
    const int whole_digits = leading_exponent + 1;  // before the separator
    if (whole_digits >= length)
        return text.append(digits).append(static_cast<std::size_t>(whole_digits - length), '0');
    if (whole_digits > 0) {
        const auto whole = static_cast<std::size_t>(whole_digits);
        return text.append(digits, 0, whole).append(separator).append(digits, whole);
    }
    return text.append("0")
        .append(separator)
        .append(static_cast<std::size_t>(-whole_digits), '0')
        .append(digits);
}

std::string write_number_full(long double value) {
    constexpr int kDigits = 17;
    const long double magnitude = std::fabs(value);
    decimal_fast_path::RoundedDigits rounded;
    if (!(magnitude >= LDBL_MIN) ||
        !decimal_fast_path::round_to_digits(magnitude, kDigits, rounded))
        return write_number_full_general(value);

    // printf's "%.17Lg" of the same digits: plainly for leading exponents from
    // -4 to 16, else d.ddde+XX; trailing zeros dropped, and the point with them.
    char digits[kDigits];
    for (int k = kDigits - 1; k >= 0; --k, rounded.digits /= 10)
        digits[k] = static_cast<char>('0' + rounded.digits % 10);
    int length = kDigits;
    while (digits[length - 1] == '0') --length;  // the leading digit is not zero
    const auto kept = [&](int from, int to) {
        return std::string_view(digits + from, static_cast<std::size_t>(to - from));
    };
    const int exponent = rounded.exponent;
    std::string text = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= kDigits) {
        text += digits[0];
        if (length > 1) text.append(".").append(kept(1, length));
        const int shown = exponent < 0 ? -exponent : exponent;
        text.append(exponent < 0 ? "e-" : "e+");
        if (shown < 10) text += '0';
        return text.append(std::to_string(shown));
    }
    if (exponent < 0)
        return text.append("0.")
            .append(static_cast<std::size_t>(-exponent - 1), '0')
            .append(kept(0, length));
    const int whole = exponent + 1;
    if (length <= whole)
        return text.append(kept(0, length)).append(static_cast<std::size_t>(whole - length), '0');
    return text.append(kept(0, whole)).append(".").append(kept(whole, length));
}

std::string write_number_full_general(long double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    (void)ec;  // 64 bytes always hold 17 digits, a sign and a 4-digit exponent
    return std::string(buf, end);
}

void append_number_full(std::string& out, double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
    (void)ec;  // 32 bytes always hold 17 digits, a sign and a 3-digit exponent
    out.append(buf, end);
}

}  // namespace pik
