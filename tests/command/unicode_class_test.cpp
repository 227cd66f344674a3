// The two character classes against ICU's character database, code point by
// code point over the whole of Unicode.

#include "command/unicode_class.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

namespace {

TEST(UnicodeClass, EveryCodePointAsIcuClassifiesIt) {
    ASSERT_STREQ(U_UNICODE_VERSION, "15.0") << "the tables are Unicode 15.0's";
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const auto type = u_charType(static_cast<UChar32>(c));
        ASSERT_EQ(pik::unicode::is_decimal_digit(c), type == U_DECIMAL_DIGIT_NUMBER)
            << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(pik::unicode::is_invisible_format(c), type == U_FORMAT_CHAR ||
                                                            type == U_LINE_SEPARATOR ||
                                                            type == U_PARAGRAPH_SEPARATOR)
            << std::hex << static_cast<unsigned>(c);
    }
}

}  // namespace
