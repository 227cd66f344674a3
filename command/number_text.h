#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pik {

// A text that is not a number. what() is the message the user sees, without
// the full stop the error box adds.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(std::string_view trimmed_text);
    // The whole message: what() ends at a NUL the typed text may hold.
    const std::string& message() const noexcept { return message_; }
    // The trimmed text that is not a number.
    const std::string& text() const noexcept { return text_; }

  private:
    std::string message_;
    std::string text_;
};

// The separator a text that is not a number would be one with: "." or "," when
// the text holds exactly one full stop or comma, that character is not
// `separator`, and the text reads as a number with the separator in its place.
// Empty otherwise. Engineers' files mix dot and comma decimals; this is what a
// hint to the one who typed such a text can rest on.
std::string_view other_separator_reading(std::string_view text, std::string_view separator);

// Removes leading and trailing bytes with codes up to 32 (space and controls).
std::string_view trim_blanks(std::string_view text);

// A decimal number as written: its significant digits taken as one whole
// number, times ten to the power `power`.
struct DecimalDigits {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    std::int64_t power = 0;
    std::int64_t trailing_zeros = 0;  // of the mantissa as typed: digits * 10^trailing_zeros
};

// The one decimal grammar of every number read: optional sign, digits with an
// optional decimal separator (at least one digit or the separator), optional
// exponent (E or e, optional sign, digits; an exponent of 5000 or more is no
// number). `text` is taken as it is, untrimmed. Returns false for a text that
// is not a number, whatever its value.
bool parse_decimal(std::string_view text, std::string_view separator, DecimalDigits& out);

// Reads a decimal number: optional sign, digits with an optional decimal
// separator, optional exponent (E or e, optional sign, digits). `separator` is
// one character in UTF-8. The text is trimmed first; throws ConversionError
// when it is not a number, or when its value or the whole number its mantissa's
// digits form lies beyond the extended range. A value too small for the range
// reads as a subnormal number or zero.
long double read_number(std::string_view text, std::string_view separator);

// read_number by the general path alone: the C library's correctly rounded
// strtold and exact integer arithmetic below the normal range. read_number
// takes an exact shortcut (command/decimal_fast_path.h) first where it
// applies; this stays as the fallback and as the reference it is held to.
long double read_number_general(std::string_view text, std::string_view separator);

// How decimal digits are laid out: plainly while the exponent of the leading
// digit lies in [min_plain, max_plain], else as d.ddd, the letter and the
// exponent of the leading digit.
struct DigitLayout {
    int min_plain;
    int max_plain;
    char exponent_letter;
};

// The one writer of the layout of decimal digits: `digits` (significant
// digits from the first that is not zero; trailing zeros are dropped), the
// first one times ten to the power `leading_exponent`, a '-' first when
// `negative`; "0" when `digits` is empty or starts with a zero.
std::string lay_out_digits(std::string digits, bool negative, int leading_exponent,
                           DigitLayout layout, std::string_view separator);

// Writes a finite value with 4 significant digits: fixed notation for decimal
// exponents -3..4, else d.dddEx; trailing zeros dropped, halves away from zero.
std::string write_number(long double value, std::string_view separator);

// write_number by the general path alone, the C library's exact formatting to
// 18 digits: the fallback and the reference of the shortcut write_number
// takes where its integer arithmetic is exact.
std::string write_number_general(long double value, std::string_view separator);

// Writes a finite value for other programs to read: up to 17 significant
// digits (enough to single out a double), a full stop whatever the locale,
// no trailing zeros, and an exponent ("1.5e-05") below 1e-4 or from 1e17 on.
std::string write_number_full(long double value);

// write_number_full by the C library's exact formatting alone: the fallback and
// the reference of the integer shortcut write_number_full takes.
std::string write_number_full_general(long double value);

// The same text of a double, appended to `out`: a double is formatted far
// sooner than a long double, which matters where a study writes a row a sample.
void append_number_full(std::string& out, double value);

}  // namespace pik
