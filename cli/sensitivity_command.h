#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "options.h"
#include "stream_io.h"
#include "study/sensitivity.h"

namespace pik::cli {

// --sensitivity: at the options' inputs, the elasticities of the exact peak
// current, its time and the whole pulse's I2t to each input the source uses.
// A header line (input, then the three keys) and one row per input, 17
// significant digits and a full stop, an empty field where an elasticity has
// no value; with --json the single run's object with "sensitivity". Inputs
// that fail their check or stop with an error end it as a single run would.
// Returns the exit status; throws IoError.
int run_sensitivity_command(const Options& options, std::string_view separator, Output& out);

// "sensitivity" of the JSON: {NAME: {KEY: elasticity or null}}.
nlohmann::ordered_json sensitivity_json(const std::vector<study::InputSensitivity>& rows);

// The tolerance report's block of the nominal's sensitivities, after an empty
// line: one row per input, the window's number writer with `separator`.
void write_sensitivity_block(std::ostream& out, const std::vector<study::InputSensitivity>* rows,
                             std::string_view separator);

}  // namespace pik::cli
