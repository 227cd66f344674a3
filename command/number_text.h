#pragma once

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

  private:
    std::string message_;
};

// Removes leading and trailing bytes with codes up to 32 (space and controls).
std::string_view trim_blanks(std::string_view text);

// Reads a decimal number: optional sign, digits with an optional decimal
// separator, optional exponent (E or e, optional sign, digits). `separator` is
// one character in UTF-8. The text is trimmed first; throws ConversionError
// when it is not a number, or when its value or the whole number its mantissa's
// digits form lies beyond the extended range. A value too small for the range
// reads as a subnormal number or zero.
long double read_number(std::string_view text, std::string_view separator);

// Writes a finite value with 4 significant digits: fixed notation for decimal
// exponents -3..4, else d.dddEx; trailing zeros dropped, halves away from zero.
std::string write_number(long double value, std::string_view separator);

// Writes a finite value for other programs to read: up to 17 significant
// digits (enough to single out a double), a full stop whatever the locale,
// no trailing zeros, and an exponent ("1.5e-05") below 1e-4 or from 1e17 on.
std::string write_number_full(long double value);

}  // namespace pik
