#pragma once

#include <string>
#include <string_view>

#include "command/calculate.h"
#include "study/batch_press.h"

namespace pik::study {

// One calculation as a single run of pik-calc makes it, and so each point of a
// study: the first press in a fresh window (press_alone, then the boxes as a
// fresh window shows them after it).
struct StudyPoint {
    bool capacitor = false;
    CalculateOptions options;
    InputTexts texts;  // as calculated, for the JSON's "inputs"
    std::string separator;
    PressOutcome line;
    OutputTexts shown;  // the boxes after the press
};

StudyPoint calculate_point(const InputTexts& texts, bool capacitor, std::string_view separator,
                           const CalculateOptions& options);

}  // namespace pik::study
