#pragma once

#include <string>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"

namespace pik {

// The sources whose pulse an input enters (a bit set).
inline constexpr unsigned kUsedByMains = 1, kUsedByCapacitor = 2;

// One of the eight input boxes: the name pik-calc gives it (--R, a sweep's or
// a tolerance's NAME), its text, the parameter Calculate reads it into, the
// unit the user types it in, the factors between that unit and the
// parameter's SI unit, and the sources that use it. Both factors are written
// out because 1e-6 has no exact binary form: Calculate multiplies the typed
// value by `to_si`, as it always has, and a value is shown in the typed unit
// by multiplying by `from_si`. pik-calc's circuit inputs (kCircuitFields)
// have no parameter but a circuit value, and one takes whole numbers only.
struct InputField {
    const char* name;
    std::string InputTexts::*text;
    long double TPulseParams::*param;
    const char* unit;
    long double to_si;
    long double from_si;
    unsigned used_by;
    long double CircuitValues::*circuit_param = nullptr;
    bool whole = false;  // swept in whole numbers, never toleranced
};

// In the order Calculate reads the boxes. The capacitance box is in
// microfarads; every other box is in its SI unit.
inline constexpr InputField kInputFields[] = {
    {"R", &InputTexts::R, &TPulseParams::R, "ohm", 1.0L, 1.0L, kUsedByMains | kUsedByCapacitor},
    {"L", &InputTexts::L, &TPulseParams::L, "H", 1.0L, 1.0L, kUsedByMains | kUsedByCapacitor},
    {"Ed", &InputTexts::Ed, &TPulseParams::Ed, "V", 1.0L, 1.0L, kUsedByMains},
    {"Ri", &InputTexts::Ri, &TPulseParams::Ri, "ohm", 1.0L, 1.0L, kUsedByMains},
    {"TImp", &InputTexts::TImp, &TPulseParams::TImp, "ms", 1.0L, 1.0L, kUsedByMains},
    {"C", &InputTexts::C, &TPulseParams::C, "uF", 0.000001L, 1e6L, kUsedByCapacitor},
    {"UC", &InputTexts::UC, &TPulseParams::UC, "V", 1.0L, 1.0L, kUsedByCapacitor},
    {"RiC", &InputTexts::RiC, &TPulseParams::RiC, "ohm", 1.0L, 1.0L, kUsedByCapacitor},
};

// pik-calc's circuit inputs beyond the boxes, each in its SI unit; empty
// texts keep the window's circuit.
inline constexpr InputField kCircuitFields[] = {
    {"frequency", &InputTexts::frequency, nullptr, "Hz", 1.0L, 1.0L, kUsedByMains,
     &CircuitValues::frequency_Hz},
    {"firing_angle", &InputTexts::firing_angle, nullptr, "deg", 1.0L, 1.0L, kUsedByMains,
     &CircuitValues::firing_angle_deg},
    {"half_cycles", &InputTexts::half_cycles, nullptr, "", 1.0L, 1.0L, kUsedByMains,
     &CircuitValues::half_cycles, true},
};

// The parameter's value in the unit the user types: microfarads for C.
inline long double typed_value(const InputField& field, const TPulseParams& p) {
    return p.*field.param * field.from_si;
}

}  // namespace pik
