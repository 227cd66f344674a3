#pragma once

#include <string>
#include <string_view>

namespace pik::cli {

// Makes a text safe to write to a terminal or into a tab-separated field:
// a backslash becomes "\\", NUL "\0", every other control character (C0, DEL
// and the C1 controls U+0080..U+009F, which some terminals obey as escape
// sequences) "\xNN" per byte, and each byte outside well-formed UTF-8 "\xNN".
// Everything else is copied; the result is valid UTF-8 without controls.
std::string escape_text(std::string_view text);

// Makes a text valid UTF-8 for a JSON string: each byte outside well-formed
// UTF-8 and each byte of a C1 control becomes the four characters "\xNN"; the
// rest is left to the JSON writer, which escapes C0 controls its own way.
std::string escape_for_json(std::string_view text);

}  // namespace pik::cli
