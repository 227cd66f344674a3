#pragma once

#include <optional>

#include "pulse.h"

namespace pik {

// The formula a capacitor discharge is computed with.
enum class DischargeRegime { Overdamped, CriticallyDamped, Oscillatory };

// Overdamped and critically damped discharges are aperiodic.
inline bool is_aperiodic(DischargeRegime regime) { return regime != DischargeRegime::Oscillatory; }

// Current of the capacitor bank discharging into the R-L load, t seconds after
// the start of the discharge. Throws FloatingPointError on a fault.
long double CurrentE(const TPulseParams& p, long double t);

// Peak of CurrentE on the grid t(k) = (k * a) * 0.001 s, k = 1..5001, where
// a = sqrt(L C) * 62.831852 is about ten periods of the undamped circuit.
// Returns the regime whose formula ran. Throws FloatingPointError on the first
// fault of the scan.
// Tries the narrowed search first (TryNarrowedPeakE) and runs the full scan
// where it does not apply; the result is the full scan's either way.
DischargeRegime FindPeakE(const TPulseParams& p, TPeak& peak);

// The full scan of every grid point: the reference the narrowed search is held
// to, and its fallback.
DischargeRegime FindPeakEByFullScan(const TPulseParams& p, TPeak& peak);

// The narrowed search alone (calc/narrowed_scan.h): the regime with `peak` set
// exactly as the full scan would set it; nothing, `peak` untouched, where its
// argument does not apply or a sample it evaluated raised a fault flag.
std::optional<DischargeRegime> TryNarrowedPeakE(const TPulseParams& p, TPeak& peak);

}  // namespace pik
