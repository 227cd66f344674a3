#pragma once

#include <string>
#include <string_view>

#include "calc/pulse.h"
#include "command/calculate.h"

namespace pik::study {

// The sources whose pulse an input enters (a bit set): varying an input the
// chosen source does not use changes nothing but the range checks.
inline constexpr unsigned kUsedByMains = 1, kUsedByCapacitor = 2;

// An input a study can vary: its option name, its text, the parameter the
// Calculate command reads it into, and the sources that use it.
struct StudyInput {
    const char* name;
    std::string InputTexts::*text;
    long double TPulseParams::*param;
    unsigned used_by;
};

inline constexpr StudyInput kStudyInputs[] = {
    {"R", &InputTexts::R, &TPulseParams::R, kUsedByMains | kUsedByCapacitor},
    {"L", &InputTexts::L, &TPulseParams::L, kUsedByMains | kUsedByCapacitor},
    {"Ed", &InputTexts::Ed, &TPulseParams::Ed, kUsedByMains},
    {"Ri", &InputTexts::Ri, &TPulseParams::Ri, kUsedByMains},
    {"TImp", &InputTexts::TImp, &TPulseParams::TImp, kUsedByMains},
    {"C", &InputTexts::C, &TPulseParams::C, kUsedByCapacitor},
    {"UC", &InputTexts::UC, &TPulseParams::UC, kUsedByCapacitor},
    {"RiC", &InputTexts::RiC, &TPulseParams::RiC, kUsedByCapacitor},
};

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
