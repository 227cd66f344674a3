/*
 * Reads the optional circuit texts over their defaults, checks the numbers and packs them for the
 * calculation, to be called in that order.
 */
#include "circuit_inputs.h"

#include "command/input_checks.h"
#include "number_text.h"

namespace pik {

namespace {

// An empty text leaves `value` as it was, which is how the defaults survive.
void read_if_given(const std::string& text, std::string_view separator, long double& value) {
    if (!text.empty()) value = read_number(text, separator);
}

}  // namespace

CircuitValues read_circuit_values(const InputTexts& in, std::string_view separator) {
    CircuitValues v;
    read_if_given(in.frequency, separator, v.frequency_Hz);
    read_if_given(in.firing_angle, separator, v.firing_angle_deg);
    read_if_given(in.half_cycles, separator, v.half_cycles);
    // A text given as 0 is a value, not "not given".
    if (!in.half_cycles.empty() && v.half_cycles == 0) v.half_cycles = -1;
    return v;
}

const char* first_failed_circuit_check(const CircuitValues& v) {
    for (const InputCheck& c : kCircuitChecks)
        if (!check_passes(c, v.*c.field->circuit_param)) return c.message;
    return nullptr;
}

// Needs checked values: the cast to int would silently cut 2.5 half-cycles to 2.
CircuitOptions circuit_options(const CircuitValues& v, const CalculateOptions& options) {
    return {v.frequency_Hz, v.firing_angle_deg, static_cast<int>(v.half_cycles),
            options.bank_switch, options.wire};
}

}  // namespace pik
