#pragma once

#include "checked.h"
#include "pulse.h"

namespace pik {

// The peak search: seed I0 with f(0), then sample f on the grid
// t(k) = (k * c1) * c2 for k = 1..n. A sample not below the running maximum
// replaces it, so among equal maxima the latest gives Tmax. Tmax is not reset:
// if no sample reaches f(0) it keeps the previous scan's value. Every grid point
// is visited; stopping early would change Tmax when equal samples follow.
template <class Real, class Model>
void scan_peak(Model& f, Real c1, Real c2, int n, TPeak& peak) {
    Real i0 = f(Real(0));
    peak.I0 = value_of(i0);
    for (int k = 1; k <= n; ++k) {
        Real t = (Real(static_cast<long double>(k)) * c1) * c2;
        Real v = f(t);
        if (!(i0 > v)) {
            i0 = v;
            peak.I0 = value_of(v);
            peak.Tmax = value_of(t);
        }
    }
}

// Runs a scan on plain long double, reading the fault flags once at the end.
// Only if a flag was raised does it run the scan again on Checked numbers,
// which stops at the first faulting operation and throws its error; the
// arithmetic is deterministic, so the checked run meets the same first fault.
// Should the checked run finish cleanly after all, its result stands: it is
// the one that examined every operation. On success `peak` receives the
// result; after a fault it holds what the checked scan had reached.
template <class Scan>
auto scan_with_fault_check(TPeak& peak, Scan scan) {
    TPeak fast = peak;
    fp::clear_flags();
    auto result = scan.template operator()<long double>(fast);
    fp::pin(fast.I0);
    fp::pin(fast.Tmax);
    if (fp::raised_faults()) [[unlikely]] {
        fp::clear_flags();
        return scan.template operator()<Checked>(peak);
    }
    peak = fast;
    return result;
}

}  // namespace pik
