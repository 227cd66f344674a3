#include "mains.h"

#include <cmath>

#include "mains_model.h"
#include "narrowed_scan.h"
#include "peak_grid.h"
#include "peak_search.h"

namespace pik {

// The narrowed scan of the mains pulse (the argument in narrowed_scan.h).
//
// Pieces, by the model's own branches on the computed grid time:
// - the driven half-cycles, t <= T1 and, for 30 ms, T2 < t <= T3: a hundred
//   points each, scanned in full, so their shape needs no argument;
// - the free decays after them, i0 e^(-R (t - t0) / L): with R >= 0 and the
//   computed current i0 at the break point positive, non-increasing.
// Error bound of a decay sample: the exponent R (t - t0) / L = x is computed
// with three roundings (the difference, the product, the quotient), so e^(-x)
// carries a relative error below 3.01 u x, the exponential 1.1 u and the
// product with i0 u: |f~ - f| <= u i0 e^(-x) (3.01 x + 2.11) <= 3.3 u i0, since
// x e^(-x) <= 1/e. E = 4 u i0 (a subnormal e^(-x), below 2^-16382, errs by less
// than 2^-16445 i0 absolute, far inside it as i0 >= 2^-16000).
//
// No grid point can fault when: L > 0, R >= 0 and Rs > 0 are finite, so every
// divisor is positive and every exponent non-positive; Rs/L stays below
// 2^16000, so -Rs s / L cannot overflow for s <= 1.0001 s; A (2 w + Rs/L) and
// the break-point currents are far below LDBL_MAX, so no sample, sum or product
// can overflow; and nothing is NaN. Anything else takes the full scan.
bool TryNarrowedPeakGI(const TPulseParams& p, TPeak& peak) {
    using Model = MainsCurrent<long double>;
    const long double R = p.R, L = p.L, Rs = p.R + p.Ri;
    if (!(L > 0 && R >= 0 && Rs > 0 && std::isfinite(L) && std::isfinite(Rs) &&
          std::isfinite(p.Um)))
        return false;
    const bool two_half_cycles = p.TImp == 30.0L;

    TPeak fast = peak;
    fp::clear_flags();
    Model current(p);
    const long double a = current.rs_over_l(), A = current.amplitude();
    if (!(a < narrowed::kLargestScale && A > 0 &&
          A * (2 * Model::kOmega + a) < narrowed::kLargestScale))
        return false;
    const long double i1 = current(Model::kT1);  // the memo the model decays from
    const long double i3 = two_half_cycles ? current(Model::kT3) : 0;
    auto usable_start = [](long double i0) {
        return i0 >= narrowed::kSmallestScale && i0 < narrowed::kLargestScale;
    };
    if (!usable_start(i1) || (two_half_cycles && !usable_start(i3))) return false;

    narrowed::Scan<Model> scan(current, mains_peak_grid());
    const int n = scan.count();
    scan.seed();
    const int end1 = scan.last_at_or_before(Model::kT1);
    scan.all(1, end1);
    if (!two_half_cycles) {
        scan.non_increasing(end1 + 1, n, 4 * narrowed::kUnitRoundoff * i1);
    } else {
        const int end2 = scan.last_at_or_before(Model::kT2);
        const int end3 = scan.last_at_or_before(Model::kT3);
        scan.non_increasing(end1 + 1, end2, 4 * narrowed::kUnitRoundoff * i1);
        scan.all(end2 + 1, end3);
        scan.non_increasing(end3 + 1, n, 4 * narrowed::kUnitRoundoff * i3);
    }
    scan.replay(fast);
    fp::pin(fast.I0);
    fp::pin(fast.Tmax);
    if (fp::raised_faults()) return false;
    peak = fast;
    return true;
}

long double CurrentGI(const TPulseParams& p, long double t) {
    if (t < 0) return 0;
    fp::clear_flags();
    MainsCurrent<Checked> current(p);
    return current(t).value();
}

void FindPeakGIByFullScan(const TPulseParams& p, TPeak& peak) {
    scan_with_fault_check(peak, [&p]<class Real>(TPeak& into) {
        MainsCurrent<Real> current(p);
        const PeakGrid grid = mains_peak_grid();
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return 0;
    });
}

void FindPeakGI(const TPulseParams& p, TPeak& peak) {
    if (!TryNarrowedPeakGI(p, peak)) FindPeakGIByFullScan(p, peak);
}

}  // namespace pik
