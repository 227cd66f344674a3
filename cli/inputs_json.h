#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "command/calculate.h"

namespace pik::cli {

// The "inputs" object of a press, so that a JSON line describes itself: the
// eight texts as typed, the ranges, the circuit's frequency (Hz), firing angle
// (degrees) and driven half-cycles (null where the texts do not say), and the
// bank's switch.
nlohmann::ordered_json inputs_json(const InputTexts& texts, const CalculateOptions& options,
                                   std::string_view separator);

}  // namespace pik::cli
