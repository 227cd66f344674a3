#pragma once

#include "pulse.h"
#include "pulse_peak.h"

namespace pik {

// Closed forms of the capacitor discharge over [0, span], in the regime the
// model chooses and on the model's own constants, arranged so that no digits
// are lost next to critical damping or at very light or very heavy damping.

// The first maximum, where di/dt = 0: overdamped t* = ln(p2/p1)/(p1 - p2),
// critically damped t* = 2L/Rt, oscillatory t* = atan(wd/alpha)/wd; the span's
// end if t* lies beyond it.
PulsePeak capacitor_exact_peak(const TPulseParams& p, long double span);

// The integrals of i and i^2 over [0, span].
long double capacitor_charge(const TPulseParams& p, long double span);
long double capacitor_i2t(const TPulseParams& p, long double span);

}  // namespace pik
