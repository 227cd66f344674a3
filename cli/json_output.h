#pragma once

#include <nlohmann/json.hpp>

#include "calc/analysis.h"
#include "command/calculate.h"
#include "study/batch_press.h"
#include "study/study_point.h"

namespace pik::cli {

// The JSON object of one press: outcome, source, the boxes' texts (with the
// error box's text under texts.error after an error), the grid peak, and the
// pulse analysis (null on a failed check or an error). A value without a
// number is null, its reason under "unavailable", keyed by its path
// ("exact_peak.current_A"). Numbers are written as doubles; one beyond the
// range of a double is unavailable too. `line` must have been put in order
// (BatchState::apply) and `shown` be the boxes after it.
nlohmann::ordered_json press_json(const study::PressOutcome& line, bool capacitor,
                                  const OutputTexts& shown, const PulseAnalysis* analysis);

// The single run's --json object of a study point.
nlohmann::ordered_json point_json(const study::StudyPoint& point);

// The analysis's keys as press_json writes them, into `j`, each reason for a
// value without a number into `unavailable`.
void add_analysis_json(nlohmann::ordered_json& j, nlohmann::ordered_json& unavailable,
                       const PulseAnalysis& analysis);

}  // namespace pik::cli
