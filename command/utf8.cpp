/*
 * Decodes UTF-8 one sequence at a time, and counts or cuts text by character. Both character
 * functions step one byte where sequence_at returns length 0, so they advance through malformed
 * text and agree on its characters.
 */
#include "command/utf8.h"

namespace pik::utf8 {

// `pos` must be below text.size(): the lead byte is read before any length check.
Sequence sequence_at(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {1, lead};
    std::size_t length;
    char32_t code_point;
    char32_t smallest;  // below this the form is overlong
    // 0xC0 and 0xC1 are left out, as they could only start overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, smallest = 0x10000;
    } else {
        return {0, 0};
    }
    if (text.size() - pos < length) return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) return {0, 0};
        code_point = (code_point << 6) | (byte(pos + i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800; F4 90 80 80 decodes to 0x110000, above the limit.
    if (code_point < smallest || code_point > 0x10FFFF) return {0, 0};
    if (code_point >= 0xD800 && code_point <= 0xDFFF) return {0, 0};
    return {length, code_point};
}

std::string_view first_characters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t seen = 0; pos < text.size() && seen < count; ++seen) {
        const std::size_t length = sequence_at(text, pos).length;
        pos += length == 0 ? 1 : length;
    }
    return text.substr(0, pos);
}

std::size_t count_characters(std::string_view text) {
    std::size_t seen = 0;
    for (std::size_t pos = 0; pos < text.size(); ++seen) {
        const std::size_t length = sequence_at(text, pos).length;
        pos += length == 0 ? 1 : length;
    }
    return seen;
}

}  // namespace pik::utf8
