// Stepping through UTF-8: which byte sequences are characters (RFC 3629).

#include "command/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks which bytes make up one UTF-8 character and how many characters a string holds. A row's
// bytes go to sequence_at at offset 0, and its length and code point are compared with the row.
// The counting test then fixes the rule for bad input: a byte that starts no character still
// counts as one.
struct SequenceCase {
    std::string name;
    std::string bytes;
    std::size_t length;  // 0: the first byte starts no character
    char32_t code_point;
};

class Utf8Sequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequence, ReadsTheFirstCharacterOrRejectsIt) {
    const SequenceCase& c = GetParam();
    const pik::utf8::Sequence s = pik::utf8::sequence_at(c.bytes, 0);
    EXPECT_EQ(s.length, c.length);
    // A rejected row has no character, so its code_point goes unread. Nul also holds 0 there, but
    // its length is 1, so it is compared.
    if (c.length != 0) {
        EXPECT_EQ(s.code_point, c.code_point);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Sequence,
    ::testing::Values(
        SequenceCase{"Ascii", "a", 1, U'a'}, SequenceCase{"Nul", std::string(1, '\0'), 1, 0},
        SequenceCase{"TwoBytes", "\xD0\xB6", 2, U'ж'},
        SequenceCase{"ThreeBytes", "\xE2\x82\xAC", 3, U'€'},
        SequenceCase{"FourBytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
        SequenceCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        SequenceCase{"BeyondLargest", "\xF4\x90\x80\x80", 0, 0},
        SequenceCase{"LoneContinuation", "\x80", 0, 0}, SequenceCase{"LoneLeadByte", "\xD0", 0, 0},
        SequenceCase{"LeadThenAscii", "\xE2\x82x", 0, 0},
        SequenceCase{"OverlongSlash", "\xC0\xAF", 0, 0},
        SequenceCase{"OverlongThreeBytes", "\xE0\x80\xAF", 0, 0},
        SequenceCase{"OverlongFourBytes", "\xF0\x80\x80\xAF", 0, 0},
        SequenceCase{"Surrogate", "\xED\xA0\x80", 0, 0}, SequenceCase{"ByteFF", "\xFF", 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(Utf8Count, EachInvalidByteIsOneCharacter) {
    EXPECT_EQ(pik::utf8::count_characters(""), 0u);
    EXPECT_EQ(pik::utf8::count_characters("a\xD0\xB6\xE2\x82\xAC"), 3u);
    // E2 82 lacks its third byte: E2 counts alone, then 82 counts as a stray continuation, 2 + 2 =
    // 4.
    EXPECT_EQ(pik::utf8::count_characters("\x80\x80\xE2\x82"), 4u);
    // The stray 80 uses up the second place, so the cut falls after three bytes.
    EXPECT_EQ(pik::utf8::first_characters("\xD0\xB6\x80\xD0\xB6", 2), "\xD0\xB6\x80");
    EXPECT_EQ(pik::utf8::first_characters("ab", 5), "ab");
}

}  // namespace
