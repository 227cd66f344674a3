#pragma once

#include <string_view>

#include "calc/circuit.h"
#include "command/calculate.h"
#include "options.h"
#include "study/sweep.h"

namespace pik::cli {

// pik-calc's circuit options beyond the window's boxes: --ranges, --frequency,
// --firing-angle, --half-cycles and --switch.

// Reads a switch name: "gap", "thyristor" or "crowbar". Throws UsageError.
BankSwitch read_bank_switch(std::string_view name);
const char* bank_switch_name(BankSwitch s);
const char* ranges_name(Ranges r);

// Throws UsageError for a circuit option without effect: the mains options
// with the capacitor, --switch with the mains, --half-cycles with --TImp
// (given or swept), a sweep over a circuit input that is also given.
void check_circuit_combinations(const Options& o);

// Throws UsageError for a circuit option's text that is not a number or is
// out of its range, read with `separator`.
void check_circuit_texts(const Options& o, std::string_view separator);

// Throws std::invalid_argument when a sweep over an input that takes whole
// numbers (half_cycles) has a value that is not one of them, before any work.
void check_whole_sweep(const study::Sweep& sweep, std::string_view separator);

}  // namespace pik::cli
