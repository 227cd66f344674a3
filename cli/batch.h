#pragma once

#include <iosfwd>
#include <string_view>

#include "calc/pulse.h"

namespace pik::cli {

// Exit status for a batch line that is not source plus eight texts.
inline constexpr int kBadBatchLine = 65;

// Runs one Calculate per input line against one state, like presses of the
// button, and writes one result line each. Returns the exit status.
int run_batch(PulseState& state, std::string_view separator, std::istream& in, std::ostream& out,
              std::ostream& err);

}  // namespace pik::cli
