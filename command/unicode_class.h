#pragma once

namespace pik::unicode {

// Two classes of Unicode characters the written texts and the separator need,
// by their General_Category in Unicode 15.0.

// A decimal digit of any script (Nd): '0'..'9', the Arabic-Indic, Devanagari,
// fullwidth, mathematical digits and the others.
bool is_decimal_digit(char32_t c);

// A character that shows nothing but changes how text reads: the format
// characters (Cf: soft hyphen, zero-width and bidirectional marks, the
// byte-order mark, tags) and the line and paragraph separators (Zl, Zp).
bool is_invisible_format(char32_t c);

}  // namespace pik::unicode
