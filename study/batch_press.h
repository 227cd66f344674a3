#pragma once

#include <string>
#include <string_view>

#include "calc/pulse.h"
#include "command/calculate.h"

namespace pik::study {

// What one press of Calculate came to, as the window would show it.
struct Press {
    enum class Kind { Calculated, CheckFailed, Error } kind;
    OutputTexts texts;            // the boxes' new texts; unused after an error
    std::string error;            // the error box's text: the message and a full stop
    CircuitOptions circuit = {};  // the circuit calculated, when Calculated
    // After a text that is not a number but would be one with the other
    // decimal separator ("." or ","): that separator, and the one in force.
    std::string other_separator = {}, separator = {};
};

// Runs the Calculate command for one source, turning its errors into the text
// the error box would show.
Press press_calculate(PulseState& state, const InputTexts& texts, bool capacitor,
                      std::string_view separator, const CalculateOptions& options = {});

// One line of a batch: the source and the eight input texts.
struct PressInput {
    bool capacitor = false;
    InputTexts texts;
};

// A press computed on a state of its own (a batch line, a single run or a study point), with what
// it did to that state. Of everything the shared state carries from press to press, only the peak's
// time can reach a later press's output: Calculate reads all eight texts
// before it uses any parameter, and every scan sets the peak current from
// f(0). But the scan sets Tmax only where a sample is not below the running
// maximum, a fault stops the checked scan part-way, and a failed check or a
// conversion error leaves the peak alone; so after a press Tmax is either set
// to a grid time or still the previous press's. BatchState::apply puts the
// previous value in where it was kept.
struct PressOutcome {
    Press press;
    TPulseParams params;  // as Calculate left them (checked when press.kind is Calculated)
    TPeak peak;           // the grid peak; peak.Tmax is the kept one only after apply
    bool tmax_set = false;
};

PressOutcome press_alone(const PressInput& input, std::string_view separator,
                         const CalculateOptions& options = {});

}  // namespace pik::study
