#pragma once

#include <string>
#include <string_view>

namespace pik::cli {

// The one rule by which pik-calc writes a text it did not make itself (a typed
// text, a message quoting one) anywhere: on the terminal, into a tab-separated
// field, into a JSON string. A backslash becomes "\\", NUL "\0", every other
// control character (C0, DEL and the C1 controls U+0080..U+009F, which some
// terminals obey as escape sequences) "\xNN" per byte, each byte outside
// well-formed UTF-8 "\xNN", and so does each byte of a character that shows
// nothing but changes how text reads: the format characters (Unicode's Cf: a
// byte-order mark, zero-width and bidirectional marks) and the line and
// paragraph separators. Everything else is copied; the result is valid UTF-8
// with none of those, so that a JSON writer has only '"' and '\\' left to quote,
// and a typed "\xFF" (written "\\xFF") never looks like a byte 0xFF.
std::string escape_text(std::string_view text);

}  // namespace pik::cli
