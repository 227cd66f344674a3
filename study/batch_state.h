#pragma once

#include <string>
#include <string_view>

#include "command/calculate.h"
#include "study/batch_press.h"

namespace pik::study {

// The one state a batch's lines share, like presses of Calculate in one
// window: lines pressed alone (press_alone, on any thread) are applied here
// in input order, which makes each exactly what it would have been had it
// run after all the lines before it on one PulseState.
class BatchState {
  public:
    explicit BatchState(std::string_view separator);

    // Completes `line` as if pressed after every line applied so far: where
    // its scan kept Tmax, puts the previous Tmax into line.peak and its text
    // into the Tmax box. Returns the boxes as shown after it (an error leaves
    // them as they were).
    const OutputTexts& apply(PressOutcome& line);

    const OutputTexts& shown() const { return shown_; }
    // TPeak.Tmax of the shared state after the lines applied so far, seconds.
    long double tmax() const { return tmax_; }

  private:
    std::string separator_;
    OutputTexts shown_;
    long double tmax_ = 0;  // TPeak.Tmax of the shared state
};

}  // namespace pik::study
