#pragma once

#include <string_view>

#include "command/calculate.h"
#include "stream_io.h"
#include "study_options.h"

namespace pik::cli {

class FieldColumns;

// pik-calc --sweep: reads the sweeps (throwing std::invalid_argument before
// any work for one that is wrong), then calculates every point of the grid as
// a single run on its texts would, from a fresh state, on `jobs` threads, and
// writes one row per point in order, flushed after each chunk of points: TSV
// after a header line, or with `json` JSON Lines. Returns the exit status;
// throws IoError when a write fails.
int run_sweep_command(const StudyOptions& options, const InputTexts& base, bool capacitor,
                      const CalculateOptions& calculate, std::string_view separator, unsigned jobs,
                      bool json, const FieldColumns* fields, Output& out);

}  // namespace pik::cli
