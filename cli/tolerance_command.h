#pragma once

#include <string_view>

#include "command/calculate.h"
#include "stream_io.h"
#include "study_options.h"

namespace pik::cli {

// pik-calc --tolerance: reads the study's options (throwing
// std::invalid_argument before any work for one that is wrong), calculates the
// nominal inputs as a single run would, runs the samples on `jobs` threads
// with a progress bar on stderr when `progress` is set, then writes the report
// or, with `json`, one JSON object on `out`. Returns the exit status: that of a
// single run when the nominal inputs end in an error (a text that is not a
// number, an arithmetic fault), else 0; throws IoError when a write fails.
int run_tolerance_command(const StudyOptions& options, const InputTexts& nominal, bool capacitor,
                          const CalculateOptions& calculate, std::string_view separator,
                          unsigned jobs, bool json, bool progress, Output& out);

}  // namespace pik::cli
