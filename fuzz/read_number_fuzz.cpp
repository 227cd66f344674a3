// Feeds arbitrary bytes to read_number and holds every number it accepts to
// the C library's correctly rounded strtold.
//
// Input: the first byte picks the separator (low bit: 0 for ".", 1 for ","),
// the rest is the text.

#include <locale.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "command/number_text.h"

namespace {

// The value bytes of the x87 extended format; the rest of a long double is padding.
constexpr std::size_t kValueBytes = 10;

locale_t c_locale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view separator = (data[0] & 1) ? "," : ".";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    long double value;
    try {
        value = pik::read_number(text, separator);
    } catch (const pik::ConversionError&) {
        return 0;
    }

    // An accepted text holds only sign, digit, separator and exponent
    // characters, so it carries no NUL and no other '.' or ','.
    std::string c_text(pik::trim_blanks(text));
    for (char& c : c_text)
        if (c == separator[0]) c = '.';

    char* end = nullptr;
    const long double expected = strtold_l(c_text.c_str(), &end, c_locale());
    // Texts strtold does not read whole, such as "." or "2E+", have no value to compare.
    if (end != c_text.c_str() + c_text.size()) return 0;

    // Bitwise, so that the sign of zero counts; an overflow to infinity that
    // read_number accepted differs here too.
    if (std::memcmp(&value, &expected, kValueBytes) != 0) __builtin_trap();
    return 0;
}
