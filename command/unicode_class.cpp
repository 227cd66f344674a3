// The tables below are Unicode 15.0's, as ICU 72 holds them. They are written
// out because the command line links no Unicode library (ICU would be the
// only one, tens of megabytes of data for two questions, and the Windows
// cross build has none); tests/command/unicode_class_test.cpp checks every
// code point against ICU's u_charType.

#include "command/unicode_class.h"

#include <algorithm>
#include <iterator>

namespace pik::unicode {

namespace {

// The zero of each run of Nd digits. Unicode encodes every set of decimal
// digits as one contiguous run from 0 to 9 (The Unicode Standard, section
// 4.6, "Numeric Value"), so a zero stands for its ten digits.
constexpr char32_t kDigitZeros[] = {
    0x30,    0x660,   0x6F0,   0x7C0,   0x966,   0x9E6,   0xA66,   0xAE6,   0xB66,   0xBE6,
    0xC66,   0xCE6,   0xD66,   0xDE6,   0xE50,   0xED0,   0xF20,   0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

struct Range {
    char32_t first, last;
};

// Cf, Zl and Zp, in order.
constexpr Range kInvisible[] = {
    {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},
    {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

bool is_decimal_digit(char32_t c) {
    // The last zero not above c.
    const auto* after = std::upper_bound(std::begin(kDigitZeros), std::end(kDigitZeros), c);
    return after != std::begin(kDigitZeros) && c - *(after - 1) < 10;
}

bool is_invisible_format(char32_t c) {
    const auto* after = std::upper_bound(std::begin(kInvisible), std::end(kInvisible), c,
                                         [](char32_t v, const Range& r) { return v < r.first; });
    return after != std::begin(kInvisible) && c <= (after - 1)->last;
}

}  // namespace pik::unicode
