#pragma once

#include <string>
#include <string_view>

namespace pik::study {

// A number as typed, kept exactly: mantissa times ten to the power `exponent`.
struct Decimal {
    __int128 mantissa = 0;  // signed
    int exponent = 0;
};

// Significant digits a linear sweep's value keeps when the step between its
// points is not a finite decimal (a third, say).
inline constexpr int kLinearSweepDigits = 12;

// Reads a decimal text (optional sign, digits with an optional separator, an
// optional exponent), the grammar read_number accepts. Throws
// std::invalid_argument when the text is not a number or carries more
// significant digits than a sweep can interpolate exactly.
Decimal read_decimal(std::string_view text, std::string_view separator);

// The value at `index` of `intervals` equal steps from `from` to `to`
// (index 0 is `from`, index `intervals` is `to`), computed exactly on the
// decimal digits and written with `separator`; a value that is not a finite
// decimal is rounded to kLinearSweepDigits significant digits. Throws
// std::invalid_argument when the two ends are too far apart in magnitude to be
// brought to one exponent.
class LinearDecimalSteps {
  public:
    LinearDecimalSteps(Decimal from, Decimal to, long long intervals);
    std::string text(long long index, std::string_view separator) const;

  private:
    __int128 from_ = 0;  // both ends times 10^-exponent_
    __int128 difference_ = 0;
    int exponent_ = 0;
    long long intervals_ = 1;
};

// Writes `value` rounded to `digits` significant digits, plain for decimal
// exponents -7..20, else as d.ddde±x.
std::string write_rounded(long double value, int digits, std::string_view separator);

// Writes the decimal `digits` (an integer's digits, a leading '-' allowed) times
// ten to the power `exponent`: plain for decimal exponents -7..20 of the
// leading digit, else as d.ddde±x; trailing zeros are dropped.
std::string write_decimal_digits(std::string digits, int exponent, std::string_view separator);

}  // namespace pik::study
