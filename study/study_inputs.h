#pragma once

#include <string>
#include <string_view>

#include "calc/pulse.h"
#include "command/calculate.h"

namespace pik::study {

// An input a study can vary: its option name, its text and the parameter the
// Calculate command reads it into.
struct StudyInput {
    const char* name;
    std::string InputTexts::*text;
    long double TPulseParams::*param;
};

inline constexpr StudyInput kStudyInputs[] = {
    {"R", &InputTexts::R, &TPulseParams::R},          {"L", &InputTexts::L, &TPulseParams::L},
    {"Ed", &InputTexts::Ed, &TPulseParams::Ed},       {"Ri", &InputTexts::Ri, &TPulseParams::Ri},
    {"TImp", &InputTexts::TImp, &TPulseParams::TImp}, {"C", &InputTexts::C, &TPulseParams::C},
    {"UC", &InputTexts::UC, &TPulseParams::UC},       {"RiC", &InputTexts::RiC, &TPulseParams::RiC},
};

// The input called `name`; throws std::invalid_argument naming the choices.
const StudyInput& study_input(std::string_view name);

}  // namespace pik::study
