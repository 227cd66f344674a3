#pragma once

#include <string_view>

#include "calc/circuit.h"
#include "command/calculate.h"

namespace pik {

// pik-calc's circuit inputs as numbers, before they are checked. half_cycles
// is 0 when its text is empty: TImp then says how many half-cycles are driven.
struct CircuitValues {
    long double frequency_Hz = 50;
    long double firing_angle_deg = 0;
    long double half_cycles = 0;
};

// The most driven half-cycles: ten thousand mains periods, far beyond any
// pulse a thyristor is rated for, and a bound on the pieces the closed forms sum.
inline constexpr long double kMaxHalfCycles = 10000;

// Reads the circuit texts of `in` with `separator`; an empty text keeps the
// default. Throws ConversionError for a text that is not a number.
CircuitValues read_circuit_values(const InputTexts& in, std::string_view separator);

// The message of the first circuit check that fails, or nullptr: the
// frequency > 0, 0 <= firing angle < 180, half-cycles a whole number from 1 to
// kMaxHalfCycles (or 0, not given).
const char* first_failed_circuit_check(const CircuitValues& v);

// The circuit of checked values with the bank's switch and the coil's wire.
CircuitOptions circuit_options(const CircuitValues& v, const CalculateOptions& options);

}  // namespace pik
