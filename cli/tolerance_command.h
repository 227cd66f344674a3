#pragma once

#include <string_view>

#include "command/calculate.h"
#include "options.h"
#include "stream_io.h"

namespace pik::cli {

// pik-calc --tolerance: reads the study's options (throwing
// std::invalid_argument before any work for one that is wrong), calculates the
// nominal inputs as a single run would, runs the samples on `jobs` threads
// with a progress bar on stderr when `progress` is set, then writes the report
// or, with --json, one JSON object on `out`; with --samples-out also the
// samples file, and with --sample-range only that file, for those samples.
// Returns the exit status: that of a single run when the nominal inputs end in
// an error (a text that is not a number, an arithmetic fault), else 0; throws
// IoError when a write fails.
int run_tolerance_command(const Options& options, std::string_view separator, unsigned jobs,
                          bool progress, Output& out);

// pik-calc --tolerance-report FILE...: the report of the study the samples
// files record, byte for byte that of the whole run. Exit 65 when the files do
// not hold one study's every sample once.
int run_tolerance_report_command(const Options& options, unsigned jobs, Output& out);

}  // namespace pik::cli
