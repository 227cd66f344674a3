#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "calc/circuit.h"
#include "calc/pulse.h"
#include "study/tolerance_sample.h"

namespace pik::cli {

// The figures of the analysis by the dotted paths of the single run's --json
// object ("exact_peak.current_A", "zeta"), so that limits, targets and columns
// name a figure as the JSON does and follow it as it grows.

// The analysis part of the --json object of parameters that passed the checks,
// with "unavailable" holding the reason of each value without a number.
nlohmann::ordered_json analysis_object(const TPulseParams& checked, bool capacitor,
                                       const CircuitOptions& circuit = {});

// The value at a dotted path, or nullptr where the path leads nowhere.
const nlohmann::ordered_json* value_at(const nlohmann::ordered_json& object, std::string_view path);

// The number at `path`, or none (null, or not a number).
std::optional<double> number_at(const nlohmann::ordered_json& object, std::string_view path);

// Throws std::invalid_argument, "OPTION: unknown key 'KEY' ...", unless `key`
// is a numeric key of the source's analysis.
void require_numeric_key(std::string_view option, const std::string& key, bool capacitor);

// The numeric keys of the source's analysis, in the object's order.
std::vector<std::string> numeric_keys(bool capacitor);

// The dotted paths of every value (number, text, boolean or null) of the
// single run's --json object of the source, "unavailable" left out, in the
// object's order: those of a calculated run, then those only an error writes
// (texts.error, hint).
std::vector<std::string> run_value_keys(bool capacitor);

// A study's function for the further figures `keys` (numeric keys of the
// source's analysis).
study::FigureFunction figure_function(std::vector<std::string> keys, bool capacitor);

}  // namespace pik::cli
