/*
 * Calculates one point from its input texts, keeping both the press outcome and the texts it
 * shows, and renders that point as JSON.
 */
#include "study_point.h"

#include <optional>

#include "calc/analysis.h"
#include "json_output.h"
#include "study/batch_state.h"

namespace pik::cli {

StudyPoint calculate_point(const InputTexts& texts, bool capacitor, std::string_view separator,
                           const CalculateOptions& options) {
    StudyPoint p{
        capacitor, options, study::press_alone({capacitor, texts}, separator, options), {}};
    // A new state for each call, so nothing from another point can show in this one's boxes.
    study::BatchState state(separator);
    p.shown = state.apply(p.line);
    return p;
}

nlohmann::ordered_json point_json(const StudyPoint& point) {
    std::optional<PulseAnalysis> analysis;
    // Other kinds have no analysis, and press_json gets a null pointer.
    if (point.line.press.kind == study::Press::Kind::Calculated)
        analysis = analyse_pulse(point.line.params, point.capacitor, false);
    return press_json(point.line, point.capacitor, point.shown, analysis ? &*analysis : nullptr);
}

}  // namespace pik::cli
