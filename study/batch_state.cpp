/*
 * Carries Tmax and the shown boxes from line to line: apply either takes over a line's Tmax or
 * fills in the kept one.
 */
#include "study/batch_state.h"

#include "command/messages.h"
#include "command/number_text.h"

namespace pik::study {

BatchState::BatchState(std::string_view separator)
    : separator_(separator), shown_{"", "", messages::kReady} {}

const OutputTexts& BatchState::apply(PressOutcome& line) {
    if (line.tmax_set) {
        tmax_ = line.peak.Tmax;
    } else {
        line.peak.Tmax = tmax_;
        // From seconds to milliseconds: a kept 0.002 gives 2.
        if (line.press.kind == Press::Kind::Calculated)
            line.press.texts.Tmax = write_number(tmax_ * 1000.0L, separator_);
    }
    if (line.press.kind != Press::Kind::Error) shown_ = line.press.texts;
    return shown_;
}

}  // namespace pik::study
