#pragma once

#include <optional>

// The command line of the window program, read before any window system is
// opened, so that it is answered on a machine without a display too.
//
// Returns the exit status when the program must end without a window: after
// --help or --version (0), for an option it does not know or an argument it
// does not take (64), when there is no display to open (1), or when the
// answer could not be written (74). Returns nothing when the window may start.
std::optional<int> answer_without_window(int argc, char** argv);
