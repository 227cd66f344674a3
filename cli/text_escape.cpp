/*
 * Copies text one UTF-8 sequence at a time, replacing what would be unreadable or misleading with
 * visible escapes.
 */
#include "text_escape.h"

#include "command/unicode_class.h"
#include "command/utf8.h"

namespace pik::cli {

namespace {

void append_hex(std::string& out, std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // unsigned char keeps the index within 0 to 15; byte 0x9B becomes "\x9B".
    for (unsigned char b : bytes) {
        out.append("\\x");
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
}

bool is_control(char32_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

}  // namespace

std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const utf8::Sequence s = utf8::sequence_at(text, pos);
        // Length 0 marks a malformed byte: it is taken alone, so the loop still advances.
        const std::size_t length = s.length == 0 ? 1 : s.length;
        const std::string_view bytes = text.substr(pos, length);
        // NUL counts as a control character too, so it is excluded here to reach its own branch.
        if (s.length == 0 || (is_control(s.code_point) && s.code_point != 0) ||
            unicode::is_invisible_format(s.code_point)) {
            append_hex(out, bytes);
        } else if (s.code_point == 0) {
            out.append("\\0");
        } else if (s.code_point == '\\') {
            out.append("\\\\");
        } else {
            out.append(bytes);
        }
        pos += length;
    }
    return out;
}

}  // namespace pik::cli
