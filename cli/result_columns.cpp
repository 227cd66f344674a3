/*
 * Formats the outcome and result columns of one press as a tab-separated line, in the order of
 * kResultColumnsHeader.
 */
#include "result_columns.h"

namespace pik::cli {

const char* outcome_name(study::Press::Kind kind) {
    switch (kind) {
        case study::Press::Kind::Calculated:
            return "ok";
        case study::Press::Kind::CheckFailed:
            return "check";
        case study::Press::Kind::Error:
            return "error";
    }
    return "";
}

void append_result_columns(std::string& row, study::Press::Kind kind, const OutputTexts& shown,
                           std::string_view status) {
    // No field is escaped here: a tab or line break in status would shift the columns.
    row.append(outcome_name(kind))
        .append("\t")
        .append(shown.I0)
        .append("\t")
        .append(shown.Tmax)
        .append("\t")
        .append(status)
        .push_back('\n');
}

}  // namespace pik::cli
