#pragma once

#include <cmath>

#include "command/circuit_inputs.h"
#include "command/input_fields.h"
#include "command/messages.h"

namespace pik {

// What a range check asks of a value.
enum class CheckKind {
    Above,    // value > limit
    AtLeast,  // value >= limit
    AtMost,   // value <= limit
    Below,    // value < limit
    OneOf,    // value == limit or value == other
    Finite,   // no infinity
    Whole,    // a whole number
};

// One range check of an input, its limits in the parameter's SI unit (farads
// for C). The checks of an input run in the order of the table and the first
// that fails gives the message; NaN fails every check. One table holds them so
// that Calculate, the studies and the reference of the inputs read the same.
struct InputCheck {
    const InputField* field;
    CheckKind kind;
    long double limit;
    const char* message;
    bool product_limit = false;  // the window's own limits, dropped by --ranges=open
    long double other = 0;       // OneOf's second value
    bool zero_is_unset = false;  // 0 stands for a text not given: nothing to check
};

inline constexpr const InputField* kFieldR = &kInputFields[0];
inline constexpr const InputField* kFieldL = &kInputFields[1];
inline constexpr const InputField* kFieldEd = &kInputFields[2];
inline constexpr const InputField* kFieldRi = &kInputFields[3];
inline constexpr const InputField* kFieldTImp = &kInputFields[4];
inline constexpr const InputField* kFieldC = &kInputFields[5];
inline constexpr const InputField* kFieldUC = &kInputFields[6];
inline constexpr const InputField* kFieldRiC = &kInputFields[7];

// The eight boxes' checks, in the order the user is told about them: every
// value > 0 and TImp 10 or 30, then the product's limits. The capacitance's
// accepted range is a tenth of a microfarad below 100 uF and one microfarad
// above 1000 uF wider than its message says, as the window has always taken it.
inline constexpr InputCheck kBoxChecks[] = {
    {kFieldR, CheckKind::Above, 0.0L, messages::kResistance},
    {kFieldL, CheckKind::Above, 0.0L, messages::kInductance},
    {kFieldEd, CheckKind::Above, 0.0L, messages::kMainsVoltage},
    {kFieldRi, CheckKind::Above, 0.0L, messages::kMainsResistance},
    {kFieldTImp, CheckKind::OneOf, 10.0L, messages::kPulseDuration, false, 30.0L},
    {kFieldC, CheckKind::Above, 0.0L, messages::kCapacitance},
    {kFieldUC, CheckKind::Above, 0.0L, messages::kBankVoltage},
    {kFieldRiC, CheckKind::Above, 0.0L, messages::kBankResistance},
    {kFieldEd, CheckKind::AtMost, 220.0L, messages::kMainsVoltageLimit, true},
    {kFieldC, CheckKind::AtLeast, 9.99e-5L, messages::kCapacitanceRange, true},
    {kFieldC, CheckKind::AtMost, 0.001001L, messages::kCapacitanceRange, true},
    {kFieldUC, CheckKind::AtMost, 300.0L, messages::kBankVoltageLimit, true},
};

// pik-calc's circuit inputs: the frequency > 0, 0 <= firing angle < 180,
// half-cycles a whole number from 1 to kMaxHalfCycles (or 0, not given).
inline constexpr InputCheck kCircuitChecks[] = {
    {&kCircuitFields[0], CheckKind::Above, 0.0L, messages::kFrequency},
    {&kCircuitFields[0], CheckKind::Finite, 0.0L, messages::kFrequency},
    {&kCircuitFields[1], CheckKind::AtLeast, 0.0L, messages::kFiringAngle},
    {&kCircuitFields[1], CheckKind::Below, 180.0L, messages::kFiringAngle},
    {&kCircuitFields[2], CheckKind::AtLeast, 1.0L, messages::kHalfCycles, false, 0.0L, true},
    {&kCircuitFields[2], CheckKind::AtMost, kMaxHalfCycles, messages::kHalfCycles, false, 0.0L,
     true},
    {&kCircuitFields[2], CheckKind::Whole, 0.0L, messages::kHalfCycles, false, 0.0L, true},
};

// Whether `value` passes the check `c`.
// Inline: a study runs a sample's dozen checks millions of times.
inline bool check_passes(const InputCheck& c, long double value) {
    if (c.zero_is_unset && value == 0) return true;
    switch (c.kind) {
        case CheckKind::Above:
            return value > c.limit;
        case CheckKind::AtLeast:
            return value >= c.limit;
        case CheckKind::AtMost:
            return value <= c.limit;
        case CheckKind::Below:
            return value < c.limit;
        case CheckKind::OneOf:
            return value == c.limit || value == c.other;
        case CheckKind::Finite:
            return std::isfinite(value);
        case CheckKind::Whole:
            return value == std::floor(value);
    }
    return false;
}

}  // namespace pik
