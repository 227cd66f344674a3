#pragma once

#include <string_view>

#include "options.h"
#include "stream_io.h"

namespace pik::cli {

// --solve=NAME=LOW:HIGH --target=KEY=VALUE: the value of NAME in the bracket
// at which the figure KEY of the exact analysis equals VALUE, written as the
// text a user would type (NAME=TEXT, 12 significant digits), then the single
// run on that text (its three lines, or with --json its object with "solve").
// Returns the exit status: the single run's, or kNoSolution when the bracket
// holds no root, several, or a point without the figure. Throws
// std::invalid_argument for a bad bracket, target or key; IoError.
int run_solve_command(const Options& options, std::string_view separator, Output& out);

}  // namespace pik::cli
