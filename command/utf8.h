#pragma once

#include <cstddef>
#include <string_view>

namespace pik::utf8 {

// One step through UTF-8 text: the length of the well-formed sequence that
// starts at `pos` (1 to 4 bytes) and the code point it encodes, or length 0
// when the byte at `pos` starts none (a stray continuation byte, a lead byte
// without its continuations, an overlong form, a surrogate, or a value beyond
// U+10FFFF; RFC 3629, section 4).
struct Sequence {
    std::size_t length;
    char32_t code_point;
};
Sequence sequence_at(std::string_view text, std::size_t pos);

// Characters in `text`, each byte outside a well-formed sequence counting as one.
std::size_t count_characters(std::string_view text);

// The first `count` characters of `text`, counted as count_characters does.
std::string_view first_characters(std::string_view text, std::size_t count);

}  // namespace pik::utf8
