#include "circuit_inputs.h"

#include <cmath>

#include "messages.h"
#include "number_text.h"

namespace pik {

namespace {

constexpr long double kFullAngle = 180.0L;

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
    if (!(v.frequency_Hz > 0 && std::isfinite(v.frequency_Hz))) return messages::kFrequency;
    if (!(v.firing_angle_deg >= 0 && v.firing_angle_deg < kFullAngle))
        return messages::kFiringAngle;
    if (v.half_cycles != 0 && !(v.half_cycles >= 1 && v.half_cycles <= kMaxHalfCycles &&
                                v.half_cycles == std::floor(v.half_cycles)))
        return messages::kHalfCycles;
    return nullptr;
}

CircuitOptions circuit_options(const CircuitValues& v, BankSwitch bank_switch) {
    return {v.frequency_Hz, v.firing_angle_deg, static_cast<int>(v.half_cycles), bank_switch};
}

}  // namespace pik
