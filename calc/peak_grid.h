#pragma once

#include "checked.h"
#include "pulse.h"

namespace pik {

// The grid the peak search samples: t(k) = (k * c1) * c2 for k = 0..n, each
// product rounded as the search rounds it, so that a time computed here is the
// very number the search compared.
struct PeakGrid {
    long double c1 = 0;
    long double c2 = 0;
    int n = 0;

    long double time(int k) const { return (static_cast<long double>(k) * c1) * c2; }
    long double span() const { return time(n); }
};

// Mains: 10001 steps of 0.1 ms.
inline PeakGrid mains_peak_grid() { return {0.02L, 0.005L, 10001}; }

// Capacitor: 5001 steps of a hundredth of the undamped period 2 pi sqrt(L C),
// with 62.831852 standing for 20 pi.
inline PeakGrid capacitor_peak_grid(const TPulseParams& p) {
    return {sqrt(p.L * p.C) * 62.831852L, 0.001L, 5001};
}

}  // namespace pik
