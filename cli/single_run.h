#pragma once

#include <string_view>

#include "exit_status.h"
#include "options.h"
#include "stream_io.h"

namespace pik::cli {

class FieldColumns;

// One Calculate from the options' texts, written as three lines, as JSON or
// as the waveform table. Returns the exit status; throws IoError.
int run_single(const Options& options, std::string_view separator, const FieldColumns* fields,
               Output& out);

}  // namespace pik::cli
