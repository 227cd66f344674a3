#pragma once

namespace pik {

// The continuous maximum of a pulse: its time in seconds and the current in amperes.
struct PulsePeak {
    long double time_s = 0;
    long double current_A = 0;
};

}  // namespace pik
