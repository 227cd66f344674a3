#pragma once

#include <string_view>

#include "exit_status.h"
#include "options.h"
#include "stream_io.h"
#include "study/batch_press.h"

namespace pik::cli {

class FieldColumns;

// One Calculate from the options' texts, written as three lines, as JSON or
// as the waveform table. Returns the exit status; throws IoError.
int run_single(const Options& options, std::string_view separator, const FieldColumns* fields,
               Output& out);

// The exit status of a single run whose Calculate ended as `kind`: also that of
// --solve, whose answer is a single run on the text it found.
int single_run_exit_status(study::Press::Kind kind);

}  // namespace pik::cli
