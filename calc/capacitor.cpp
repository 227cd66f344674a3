#include "capacitor.h"

#include "capacitor_model.h"
#include "peak_grid.h"
#include "peak_search.h"

namespace pik {

long double CurrentE(const TPulseParams& p, long double t) {
    fp::clear_flags();
    CapacitorCurrent<Checked> current(p);
    return current(t).value();
}

DischargeRegime FindPeakE(const TPulseParams& p, TPeak& peak) {
    return scan_with_fault_check(peak, [&p]<class Real>(TPeak& into) {
        // L C stays far inside the range for any finite L and a bank of at most
        // 1001 uF, so the step needs no checked arithmetic.
        const PeakGrid grid = capacitor_peak_grid(p);
        CapacitorCurrent<Real> current(p);
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return current.regime();
    });
}

}  // namespace pik
