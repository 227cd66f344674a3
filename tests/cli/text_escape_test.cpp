// Escaping for the terminal and for JSON: valid UTF-8 out, no control
// characters, and nothing lost (the escaped text reads back as the bytes).

#include "cli/text_escape.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>

#include "command/utf8.h"

namespace {

using pik::cli::escape_text;

// Reads escape_text's output back into the original bytes.
std::string unescape(const std::string& text) {
    // Decoding works without ambiguity because a backslash in the text starts one of three forms:
    // a doubled backslash, \0, or \x with exactly two hex digits. The loop's own ++i accounts for
    // one character, so each branch adds just the rest of its form.
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes += text[i];
        } else if (text[i + 1] == '\\') {
            bytes += '\\', ++i;
        } else if (text[i + 1] == '0') {
            bytes += '\0', ++i;
        } else {
            EXPECT_EQ(text[i + 1], 'x');
            // For \x1B the digits start two places after the backslash, and "1B" in base 16 gives
            // byte 27. Adding 3 here and 1 in the loop passes all four characters.
            bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        }
    }
    return bytes;
}

bool valid_utf8_without_controls(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const pik::utf8::Sequence s = pik::utf8::sequence_at(text, pos);
        // A zero length means no valid sequence starts here. Returning is also what keeps the loop
        // from standing still, since pos advances by the length.
        if (s.length == 0) return false;
        // Valid encoding is not enough: C2 9B decodes properly to U+009B, yet it is a control
        // character and has to be rejected.
        if (s.code_point < 0x20 || s.code_point == 0x7F ||
            (s.code_point >= 0x80 && s.code_point <= 0x9F))
            return false;
        pos += s.length;
    }
    return true;
}

struct EscapeCase {
    std::string name, text, escaped;
};

class EscapeText : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeText, WritesEachOddByteVisibly) {
    EXPECT_EQ(escape_text(GetParam().text), GetParam().escaped);
}

// The Nul case passes its length, because construction from a plain literal would stop at the zero
// byte. In InvalidBytes each byte is escaped separately, including the start of a sequence that
// breaks off. TypedEscapeKeptApart shows why backslashes are doubled: a typed \xFF must not read
// like an escaped byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapeText,
    ::testing::Values(EscapeCase{"Plain", "Готов ... 1.5", "Готов ... 1.5"},
                      EscapeCase{"Nul", std::string("a\0b", 3), "a\\0b"},
                      EscapeCase{"Backslash", "a\\b", "a\\\\b"},
                      EscapeCase{"TabAndLineEnds", "\t\r\n", "\\x09\\x0D\\x0A"},
                      EscapeCase{"EscapeSequence", "\x1B[31m", "\\x1B[31m"},
                      EscapeCase{"Delete", "\x7F", "\\x7F"},
                      EscapeCase{"C1Control", "\xC2\x9B", "\\xC2\\x9B"},
                      EscapeCase{"InvalidBytes", "\xFF\xC0\xAF\xE2\x82",
                                 "\\xFF\\xC0\\xAF\\xE2\\x82"},
                      EscapeCase{"NoBreakSpaceKept", "\xC2\xA0", "\xC2\xA0"},
                      EscapeCase{"ByteOrderMark", "\xEF\xBB\xBFmains", "\\xEF\\xBB\\xBFmains"},
                      EscapeCase{"ZeroWidthSpace", "1\u200B2", "1\\xE2\\x80\\x8B2"},
                      EscapeCase{"RightToLeftOverride", "\u202E1", "\\xE2\\x80\\xAE1"},
                      EscapeCase{"LineSeparator", "\u2028", "\\xE2\\x80\\xA8"},
                      EscapeCase{"SoftHyphen", "\u00AD", "\\xC2\\xAD"},
                      EscapeCase{"TypedEscapeKeptApart", "\\xFF", "\\\\xFF"}),
    [](const auto& info) { return info.param.name; });

TEST(EscapeTextProperty, RandomBytesComeOutValidAndReadBack) {
    // The standard fixes the sequence of this generator, so the constant seed gives the same bytes
    // on every run and a failure can be repeated.
    std::mt19937 random(42);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 39, so the empty string is covered as well.
        std::string bytes(random() % 40, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        const std::string escaped = escape_text(bytes);
        EXPECT_TRUE(valid_utf8_without_controls(escaped)) << escaped;
        EXPECT_EQ(unescape(escaped), bytes);
        // For JSON: valid UTF-8, which the writer accepts (it throws otherwise).
        EXPECT_NO_THROW((void)nlohmann::json(escaped).dump());
    }
}

}  // namespace
