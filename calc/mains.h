#pragma once

#include "pulse.h"

namespace pik {

// Current in the R-L load switched onto the 50 Hz mains at a voltage zero
// crossing, t seconds after switching. Throws FloatingPointError on a fault.
long double CurrentGI(const TPulseParams& p, long double t);

// Peak of CurrentGI on the grid t(k) = (k * 0.02) * 0.005 s, k = 1..10001.
// Throws FloatingPointError on the first fault of the scan.
// Tries the narrowed search first (TryNarrowedPeakGI) and runs the full scan
// where it does not apply; the result is the full scan's either way.
void FindPeakGI(const TPulseParams& p, TPeak& peak);

// The full scan of every grid point: the reference the narrowed search is held
// to, and its fallback.
void FindPeakGIByFullScan(const TPulseParams& p, TPeak& peak);

// The narrowed search alone (calc/narrowed_scan.h): true with `peak` set
// exactly as the full scan would set it; false, `peak` untouched, where its
// argument does not apply or a sample it evaluated raised a fault flag.
bool TryNarrowedPeakGI(const TPulseParams& p, TPeak& peak);

}  // namespace pik
