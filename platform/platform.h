#pragma once

// What pik-calc and the engines need to know about the operating system, in one
// place: each system has its own file (platform_posix.cpp, ...) behind this
// header, and nothing above this layer tests which system it is built for.

#include <string>
#include <string_view>

namespace pik::platform {

// The decimal separator of the locale a locale name names, by the rules the
// window's Qt follows, as one UTF-8 character; a full stop when the locale's
// separator is not one character. POSIX names are language[_territory]
// [.codeset][@modifier], with an optional script after the language.
std::string locale_decimal_separator(std::string_view locale_name);

// The name of the locale that numbers are written in, from the process's
// environment (POSIX: LC_ALL, else LC_NUMERIC, else LANG, else "C").
std::string numeric_locale_name();

// The decimal separator of the process's numeric locale: what the window shows
// in the same environment.
inline std::string system_decimal_separator() {
    return locale_decimal_separator(numeric_locale_name());
}

// The number of processors this process may run on (its affinity mask), at least 1.
unsigned usable_core_count();

}  // namespace pik::platform
