#pragma once

#include <string>
#include <string_view>

#include "calc/pulse.h"
#include "command/calculate.h"

namespace pik::cli {

// What one press of Calculate came to, as the window would show it.
struct Press {
    enum class Kind { Calculated, CheckFailed, Error } kind;
    OutputTexts texts;  // the boxes' new texts; unused after an error
    std::string error;  // the error box's text: the message and a full stop
};

// Runs the Calculate command for one source, turning its errors into the text
// the error box would show.
Press press_calculate(PulseState& state, const InputTexts& texts, bool capacitor,
                      std::string_view separator);

}  // namespace pik::cli
