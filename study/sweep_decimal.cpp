#include "sweep_decimal.h"

#include <charconv>
#include <numeric>
#include <stdexcept>
#include <system_error>

#include "command/number_text.h"

namespace pik::study {

namespace {

// Aligned to one exponent, each end keeps at most this many digits, so that
// end * intervals + index * difference stays far inside 128 bits for up to
// 1e7 intervals.
constexpr int kMaxAlignedDigits = 30;

std::string digits_of(unsigned __int128 value) {
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return s;
}

int digit_count(__int128 value) {
    return static_cast<int>(digits_of(value < 0 ? -value : value).size());
}

__int128 power_of_ten(int n) {
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Whether 1/d has a finite decimal expansion.
bool is_finite_decimal_denominator(long long d) {
    while (d % 2 == 0) d /= 2;
    while (d % 5 == 0) d /= 5;
    return d == 1;
}

std::string not_a_number(std::string_view text) {
    std::string message = "'";
    message.append(text).append("' is not a number");
    return message;
}

// A sweep's values are plain for a leading digit from 10^-7 to 10^20.
constexpr DigitLayout kSweepLayout{-7, 20, 'e'};

}  // namespace

Decimal read_decimal(std::string_view text, std::string_view separator) {
    try {
        (void)read_number(text, separator);
    } catch (const ConversionError&) {
        throw std::invalid_argument(not_a_number(text));
    }
    // read_number accepted it (its value is in range), so the grammar holds.
    DecimalDigits d;
    (void)parse_decimal(trim_blanks(text), separator, d);
    if (d.digits.empty()) return {0, 0};
    if (d.digits.size() > kMaxAlignedDigits) {
        std::string message = "'";
        message.append(text)
            .append("' has more than ")
            .append(std::to_string(kMaxAlignedDigits))
            .append(" significant digits");
        throw std::invalid_argument(message);
    }
    __int128 mantissa = 0;
    for (char c : d.digits) mantissa = mantissa * 10 + (c - '0');
    return {d.negative ? -mantissa : mantissa, static_cast<int>(d.power)};
}

LinearDecimalSteps::LinearDecimalSteps(Decimal from, Decimal to, long long intervals)
    : intervals_(intervals) {
    // A zero end takes the other end's exponent, so that it never forces a shift.
    if (from.mantissa == 0) from.exponent = to.exponent;
    if (to.mantissa == 0) to.exponent = from.exponent;
    exponent_ = std::min(from.exponent, to.exponent);
    const int shift_from = from.exponent - exponent_, shift_to = to.exponent - exponent_;
    if (digit_count(from.mantissa) + shift_from > kMaxAlignedDigits ||
        digit_count(to.mantissa) + shift_to > kMaxAlignedDigits)
        throw std::invalid_argument(
            "the ends of a linear sweep are too far apart in magnitude (use :log)");
    from_ = from.mantissa * power_of_ten(shift_from);
    difference_ = to.mantissa * power_of_ten(shift_to) - from_;
}

std::string LinearDecimalSteps::text(long long index, std::string_view separator) const {
    // from + index * difference / intervals, as the fraction numerator / intervals.
    const __int128 numerator = from_ * intervals_ + index * difference_;
    const unsigned __int128 magnitude =
        static_cast<unsigned __int128>(numerator < 0 ? -numerator : numerator);
    const auto n = static_cast<unsigned __int128>(intervals_);
    unsigned __int128 remainder = magnitude % n;
    std::string digits = digits_of(magnitude / n);
    int exponent = exponent_;

    const long long reduced_denominator =
        intervals_ / std::gcd(static_cast<long long>(remainder), intervals_);
    const bool exact = is_finite_decimal_denominator(reduced_denominator);
    // Long division: every digit when the expansion ends, else one beyond the
    // digits kept, for rounding (an expansion that does not end is never a tie).
    auto significant = [&digits] {
        const std::size_t first = digits.find_first_not_of('0');
        return first == std::string::npos ? 0 : static_cast<int>(digits.size() - first);
    };
    while (remainder != 0 && (exact || significant() <= kLinearSweepDigits)) {
        remainder *= 10;
        digits += static_cast<char>('0' + static_cast<int>(remainder / n));
        remainder %= n;
        --exponent;
    }
    if (!exact) {
        const std::size_t first = digits.find_first_not_of('0');
        digits.erase(0, first);
        if (digits.size() > static_cast<std::size_t>(kLinearSweepDigits)) {
            const bool up = digits[kLinearSweepDigits] >= '5';
            exponent += static_cast<int>(digits.size()) - kLinearSweepDigits;
            digits.resize(kLinearSweepDigits);
            for (std::size_t i = digits.size(); up && i-- > 0;) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                    if (i == 0) digits.insert(digits.begin(), '1');
                } else {
                    ++digits[i];
                    break;
                }
            }
        }
    }
    if (numerator < 0) digits.insert(digits.begin(), '-');
    return write_decimal_digits(std::move(digits), exponent, separator);
}

std::string write_decimal_digits(std::string digits, int exponent, std::string_view separator) {
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.erase(0, 1);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    digits.erase(0, first);
    const int leading_exponent = static_cast<int>(digits.size()) - 1 + exponent;
    return lay_out_digits(std::move(digits), negative, leading_exponent, kSweepLayout, separator);
}

std::string write_rounded(long double value, int digits, std::string_view separator) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, digits - 1);
    if (r.ec != std::errc()) throw std::invalid_argument("value cannot be written");
    // "-d.ddddde+xx": the digits without the point, then the exponent.
    const std::string_view s(buffer, static_cast<std::size_t>(r.ptr - buffer));
    const std::size_t e = s.find('e');
    std::string mantissa;
    for (char c : s.substr(0, e))
        if (c != '.') mantissa += c;
    int exponent = 0;
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    return write_decimal_digits(std::move(mantissa), exponent - (digits - 1), separator);
}

}  // namespace pik::study
