#pragma once

#include <string>
#include <string_view>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/input_fields.h"

namespace pik::study {

// An input a study can vary: any of the eight boxes, from the one table of
// them (name, text, parameter, unit and scale, and the sources that use it).
// Varying an input the chosen source does not use changes nothing but the
// range checks.
using StudyInput = InputField;
inline constexpr const auto& kStudyInputs = kInputFields;

// The input called `name`; throws std::invalid_argument naming the choices.
const StudyInput& study_input(std::string_view name);

// Whether the pulse of the source (capacitor or mains) depends on `input`.
inline bool source_uses(const StudyInput& input, bool capacitor) {
    return (input.used_by & (capacitor ? kUsedByCapacitor : kUsedByMains)) != 0;
}

// Throws std::invalid_argument, "OPTION: the mains source does not use C", when
// the source does not use `input`: varying it would be an option without effect.
void require_used(const StudyInput& input, bool capacitor, std::string_view option);

}  // namespace pik::study
