#include "mains.h"

#include "mains_model.h"
#include "peak_grid.h"
#include "peak_search.h"

namespace pik {

long double CurrentGI(const TPulseParams& p, long double t) {
    if (t < 0) return 0;
    fp::clear_flags();
    MainsCurrent<Checked> current(p);
    return current(t).value();
}

void FindPeakGI(const TPulseParams& p, TPeak& peak) {
    scan_with_fault_check(peak, [&p]<class Real>(TPeak& into) {
        MainsCurrent<Real> current(p);
        const PeakGrid grid = mains_peak_grid();
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return 0;
    });
}

}  // namespace pik
