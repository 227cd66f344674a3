#pragma once

#include <iosfwd>
#include <string_view>

#include <nlohmann/json.hpp>

#include "study/study_point.h"
#include "study/tolerance_study.h"

namespace pik::cli {

// The value of a toleranced input as the user types it: the capacitance in
// microfarads.
long double shown_value(const study::Tolerance& t, const TPulseParams& p,
                        const CircuitValues& circuit);

// The readable report of a tolerance study: the nominal result (the three
// texts of a single run), the statistics table with units, the failed samples
// by reason and the two worst-case corners. Numbers through the window's
// writer, with `separator`.
void write_tolerance_report(std::ostream& out, const study::ToleranceStudy& study,
                            const study::ToleranceResult& result, const study::StudyPoint& nominal,
                            std::string_view separator);

// The same as one JSON object; `nominal` is the single-run object of the
// nominal inputs.
nlohmann::ordered_json tolerance_json(const study::ToleranceStudy& study,
                                      const study::ToleranceResult& result,
                                      nlohmann::ordered_json nominal);

}  // namespace pik::cli
