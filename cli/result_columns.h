#pragma once

#include <string>
#include <string_view>

#include "command/calculate.h"
#include "study/batch_press.h"

namespace pik::cli {

// "ok", "check" or "error": a press's outcome in TSV and JSON output.
const char* outcome_name(study::Press::Kind kind);

// The header of the result columns that --batch and a sweep write.
inline constexpr std::string_view kResultColumnsHeader = "outcome\tI0\tTmax\tstatus";

// Appends a press's result columns and the line's end: the outcome, the peak
// current and its time as the boxes show them, and `status`, the status box's
// text or the error box's, already escaped for output.
void append_result_columns(std::string& row, study::Press::Kind kind, const OutputTexts& shown,
                           std::string_view status);

}  // namespace pik::cli
