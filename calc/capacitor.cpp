#include "capacitor.h"

#include "capacitor_model.h"
#include "peak_search.h"

namespace pik {

long double CurrentE(const TPulseParams& p, long double t) {
    fp::clear_flags();
    CapacitorCurrent<Checked> current(p);
    return current(t).value();
}

DischargeRegime FindPeakE(const TPulseParams& p, TPeak& peak) {
    return scan_with_fault_check(peak, [&p]<class Real>(TPeak& into) {
        // The step is a hundredth of 2*pi*sqrt(L C), with 62.831852 standing for 20*pi.
        Real a = sqrt(Real(p.L) * Real(p.C)) * Real(62.831852L);
        CapacitorCurrent<Real> current(p);
        scan_peak<Real>(current, a, Real(0.001L), 5001, into);
        return current.regime();
    });
}

}  // namespace pik
