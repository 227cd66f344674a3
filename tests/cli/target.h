#pragma once

// Which pik-calc the process tests run. By default the one this suite was built
// with (PIK_CALC); PIK_CALC_UNDER_TEST names another, such as the launcher that
// runs the Windows build under Wine, and PIK_CALC_SYSTEM=windows says that it is
// the Windows build, so that the tables pick the texts and behaviours that differ
// there (the system's error texts, no signals, no pseudo-terminal).

#include <cstdlib>
#include <string>
#include <string_view>

namespace pik_test {

inline const std::string& pik_calc_path() {
    static const std::string path = [] {
        const char* other = std::getenv("PIK_CALC_UNDER_TEST");
        return std::string(other != nullptr && *other != '\0' ? other : PIK_CALC);
    }();
    return path;
}

inline bool windows_build_under_test() {
    static const bool windows = [] {
        const char* system = std::getenv("PIK_CALC_SYSTEM");
        return system != nullptr && std::string_view(system) == "windows";
    }();
    return windows;
}

// What Wine passes a Windows program for each byte sequence of argv that is not
// UTF-8 (U+FFFD, in UTF-8): such bytes cannot reach it otherwise, as its command
// line is UTF-16.
inline constexpr const char* kWineReplacement = "\xEF\xBF\xBD";

// The text a case expects from the build under test: the Windows build's where
// the case names one, otherwise the same as on Linux.
inline const std::string& expected_text(const std::string& linux_text,
                                        const std::string& windows_text) {
    return windows_build_under_test() && !windows_text.empty() ? windows_text : linux_text;
}

}  // namespace pik_test
