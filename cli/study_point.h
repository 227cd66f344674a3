#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "command/calculate.h"
#include "study/batch_press.h"

namespace pik::cli {

// One calculation as a single run of pik-calc makes it, and so each point of a
// study: the first press in a fresh window.
struct StudyPoint {
    bool capacitor = false;
    CalculateOptions options;
    study::PressOutcome line;
    OutputTexts shown;  // the boxes after the press
};

StudyPoint calculate_point(const InputTexts& texts, bool capacitor, std::string_view separator,
                           const CalculateOptions& options);

// The single run's --json object of the point.
nlohmann::ordered_json point_json(const StudyPoint& point);

}  // namespace pik::cli
