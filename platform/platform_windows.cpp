#include "platform/platform.h"

#include <windows.h>

#include <bit>
#include <string>

namespace pik::platform {

namespace {

std::wstring to_utf16(std::string_view text) {
    if (text.empty()) return {};
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            units);
    return wide;
}

std::string to_utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                            bytes, nullptr, nullptr);
    return narrow;
}

// One character in UTF-16: one unit that is no surrogate, or a surrogate pair.
bool is_one_character(std::wstring_view s) {
    auto high = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto low = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (s.size() == 1) return !high(s[0]) && !low(s[0]);
    return s.size() == 2 && high(s[0]) && low(s[1]);
}

}  // namespace

// Windows keeps the separator in the locale's data, with the user's own choice
// from the Region settings applied to the user's locale; LC_ALL and LANG play no part.
std::string locale_decimal_separator(std::string_view locale_name) {
    const std::wstring name = to_utf16(locale_name);
    wchar_t point[8] = {};  // LOCALE_SDECIMAL holds at most three characters
    const int length = GetLocaleInfoEx(name.c_str(), LOCALE_SDECIMAL, point, 8);
    if (length < 2) return ".";  // failed, or empty (the count holds the NUL)
    const std::wstring_view separator(point, static_cast<std::size_t>(length - 1));
    return is_one_character(separator) ? to_utf8(separator) : ".";
}

std::string numeric_locale_name() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (length < 2) return std::string(1, 'C');
    return to_utf8(std::wstring_view(name, static_cast<std::size_t>(length - 1)));
}

// The processors of the process's affinity mask: one processor group (up to 64
// processors), the one Windows starts the process in.
unsigned usable_core_count() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) return 1;
    const int count = std::popcount(static_cast<unsigned long long>(process_mask));
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace pik::platform
