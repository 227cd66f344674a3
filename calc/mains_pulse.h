#pragma once

#include "pulse.h"
#include "pulse_peak.h"

namespace pik {

// The mains pulse's continuous maximum over [0, span]. The current only decays
// while the mains is off, so the maximum is that of a driven half-cycle: the
// zero of di/dt after the sine's crest, found by Brent's method, or the
// half-cycle's end where the current is still rising there.
PulsePeak mains_exact_peak(const TPulseParams& p);

// The integrals of i and i^2 over [0, span], in closed form piece by piece:
// the driven half-cycles and the free decays between and after them.
long double mains_charge(const TPulseParams& p, long double span);
long double mains_i2t(const TPulseParams& p, long double span);

}  // namespace pik
