/*
 * Turns a press's other separator into one line of advice, and limits such lines to one per
 * SeparatorHintOnce object.
 */
#include "cli/separator_hint.h"

#include "cli/error_output.h"
#include "cli/text_escape.h"

namespace pik::cli {

std::string separator_hint(const study::Press& press) {
    if (press.other_separator.empty()) return {};
    const char* kind = press.other_separator == "." ? "dot" : "comma";
    return "the decimal separator here is '" + escape_text(press.separator) + "'; for " + kind +
           "-decimal input pass --separator=" + press.other_separator;
}

void SeparatorHintOnce::note(const std::string& hint) {
    // An empty hint leaves `written_` false, so a later press can still give its own.
    if (written_ || hint.empty()) return;
    report_error(hint);
    written_ = true;
}

}  // namespace pik::cli
