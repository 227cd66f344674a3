#pragma once

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "command/input_fields.h"

namespace pik::study {

// An input a study can vary: any of the eight boxes, from the one table of
// them (name, text, parameter, unit and scale, and the sources that use it),
// or one of pik-calc's circuit inputs (kCircuitFields). Varying an input the
// chosen source does not use changes nothing but the range checks.
using StudyInput = InputField;

// The eight boxes, then the circuit inputs.
inline constexpr auto kStudyInputs = [] {
    std::array<InputField, std::size(kInputFields) + std::size(kCircuitFields)> all{};
    std::size_t i = 0;
    for (const InputField& f : kInputFields) all[i++] = f;
    for (const InputField& f : kCircuitFields) all[i++] = f;
    return all;
}();

// The value of `input` in a press's parameters or circuit values.
inline long double& input_value(const StudyInput& input, TPulseParams& p, CircuitValues& c) {
    return input.param != nullptr ? p.*input.param : c.*input.circuit_param;
}
inline long double input_value(const StudyInput& input, const TPulseParams& p,
                               const CircuitValues& c) {
    return input.param != nullptr ? p.*input.param : c.*input.circuit_param;
}
// The same in the unit the user types: microfarads for C.
inline long double typed_input_value(const StudyInput& input, const TPulseParams& p,
                                     const CircuitValues& c) {
    return input.param != nullptr ? typed_value(input, p) : c.*input.circuit_param;
}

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
