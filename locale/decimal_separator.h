#pragma once

#include <string>

namespace pik {

// The decimal separator of the system's default locale as one UTF-8
// character; a full stop when the locale's separator is longer than one
// character or empty. The window and pik-calc both read it here, once at
// start-up, so that they agree in the same environment.
std::string system_decimal_separator();

}  // namespace pik
