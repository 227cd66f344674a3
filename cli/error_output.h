#pragma once

#include <string_view>

// The one way pik-calc writes to standard error: messages, the error text of a
// calculation, the progress bar. A write that fails (stderr closed, a full
// disk, a reader that has gone) is dropped without a word: there is nowhere
// left to report it, and so it never changes the exit status of any mode.

namespace pik::cli {

// Writes `text` as it is.
void write_stderr(std::string_view text);

// Writes `text` and a newline.
void write_stderr_line(std::string_view text);

// Writes "pik-calc: ", the message and a newline.
void report_error(std::string_view message);

}  // namespace pik::cli
