#pragma once

#include "pulse.h"

namespace pik {

// Current in the R-L load switched onto the 50 Hz mains at a voltage zero
// crossing, t seconds after switching. Throws FloatingPointError on a fault.
long double CurrentGI(const TPulseParams& p, long double t);

// Peak of CurrentGI on the grid t(k) = (k * 0.02) * 0.005 s, k = 1..10001.
// Throws FloatingPointError on the first fault of the scan.
void FindPeakGI(const TPulseParams& p, TPeak& peak);

}  // namespace pik
