#pragma once

#include <limits>

// The calculation works in the x87 80-bit extended format throughout; every
// result the program shows depends on its 64-bit significand.
static_assert(std::numeric_limits<long double>::digits == 64,
              "PIK needs long double to be the 80-bit x87 extended format");

namespace pik {

// Circuit parameters of the current calculation, in SI units. TPulseParams,
// TPeak and the model functions CurrentGI, FindPeakGI (GI: the mains pulse
// generator) and CurrentE, FindPeakE (E: the capacitive energy store, the
// capacitor bank) are fixed names, T marking a type, not this code's
// snake_case; ui/PIKProg.h explains the window's.
struct TPulseParams {
    long double R = 0;     // load resistance, ohm
    long double L = 0;     // load inductance, henry
    long double Ed = 0;    // rms mains voltage, volt
    long double Ri = 0;    // internal resistance of the mains, ohm
    long double TImp = 0;  // mains pulse duration, millisecond (10 or 30)
    long double UC = 0;    // charge voltage of the capacitor bank, volt
    long double RiC = 0;   // internal resistance of the bank, ohm
    long double C = 0;     // capacitance of the bank, farad
    long double Um = 0;    // mains amplitude, volt
};

// Result of the last peak search.
struct TPeak {
    long double Tmax = 0;  // time of the peak, second
    long double I0 = 0;    // peak current, ampere
};

// Everything a run of the program remembers between calculations. The caller
// owns one for the lifetime of the process; it starts zeroed.
struct PulseState {
    TPulseParams params;
    TPeak peak;
};

}  // namespace pik
