/*
 * Calculates one press on its own, then applies its outcome to a BatchState built for this call,
 * so the boxes shown do not depend on earlier points.
 */
#include "study/study_point.h"

#include "study/batch_state.h"

namespace pik::study {

StudyPoint calculate_point(const InputTexts& texts, bool capacitor, std::string_view separator,
                           const CalculateOptions& options) {
    StudyPoint p{capacitor,
                 options,
                 texts,
                 std::string(separator),
                 press_alone({capacitor, texts}, separator, options),
                 {}};
    BatchState state(separator);
    p.shown = state.apply(p.line);
    return p;
}

}  // namespace pik::study
