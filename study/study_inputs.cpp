/*
 * Finds a study input by its exact name and refuses one that the chosen source does not use,
 * reporting both failures as std::invalid_argument.
 */
#include "study_inputs.h"

#include <stdexcept>

namespace pik::study {

// The reference is to an element of the constant table, so its address may be kept.
const StudyInput& study_input(std::string_view name) {
    for (const StudyInput& input : kStudyInputs)
        if (name == input.name) return input;
    std::string message = "unknown input '";
    message.append(name).append(
        "' (one of R L Ed Ri TImp C UC RiC frequency firing_angle half_cycles)");
    throw std::invalid_argument(message);
}

void require_used(const StudyInput& input, bool capacitor, std::string_view option) {
    if (source_uses(input, capacitor)) return;
    std::string message(option);
    message.append(": the ")
        .append(capacitor ? "capacitor" : "mains")
        .append(" source does not use ")
        .append(input.name);
    throw std::invalid_argument(message);
}

}  // namespace pik::study
