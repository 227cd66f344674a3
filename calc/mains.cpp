#include "mains.h"

#include <cmath>
#include <numbers>

#include "mains_model.h"
#include "narrowed_scan.h"
#include "peak_grid.h"
#include "peak_search.h"

namespace pik {

// The narrowed scan of the mains pulse (the argument in narrowed_scan.h).
//
// Pieces, by the model's own branches on the computed grid time:
// - the first driven half-cycle, t <= T1: unimodal (below);
// - the third, for 30 ms, T2 < t <= T3: the decay of the current left at T2
//   plus a new driven response, which falls and may then rise to a crest and
//   fall again (below);
// - the free decays after them, i0 e^(-R (t - t0) / L): with R >= 0 and the
//   computed current i0 at the break point positive, non-increasing.
//
// The driven half-cycle. Take as exact function the model's formula with its
// computed constants A > 0, c = Rs/L > 0 (the rounded quotient, standing also
// for the exponent's Rs s / L) and w = 314.15926:
//   F(s) = A (c sin ws - w cos ws + w e^(-cs)),  F'(s) = A w g(s),
//   g(s) = c cos ws + w sin ws - c e^(-cs) = r sin(ws + phi) - c e^(-cs),
// r = sqrt(c^2 + w^2), phi = atan(c/w) in (0, pi/2). For ws + phi <= pi both
// terms of g are concave, so g is concave on [0, s_ss], s_ss = (pi - phi)/w;
// with g(0) = 0 and g'(0) = w^2 + c^2 > 0 it is positive up to at most one
// root s* and negative after it. On (s_ss, pi/w] both terms are negative. So
// F rises up to s* and falls after it on [0, pi/w], which holds every grid time
// up to T1 since w T1 < pi. Error bound of a sample, u = 2^-64: w s rounds
// (at most u pi), the sine and cosine err by 1.1 u, so each is within 4.25 u;
// the products with c and w and their difference add u each, within
// 6.3 u (c + w) together; e^(-cs) is within u (3.01 cs + 1.1) e^(-cs) <= 2.3 u
// (the exponent rounds three times, x e^(-x) <= 1/e), times w with one more
// rounding; the sum rounds (u (c + 2w)) and so does the product with A:
// |F~ - F| <= u A (8.3 c + 13.6 w) < E = 16 u A (c + w), which is also 8 u times
// the bound A (c + 2w) of the samples, as the replayed test needs. A (c + w)
// is kept above the subnormal range, where absolute errors would escape it.
// The walk starts at the grid point nearest s*; where that lands does not
// matter for the result, only for the number of points walked.
//
// The third half-cycle, s = t - T2 as the model computes it (rising with t):
// h(s) = i2 e^(-cs) + F(s), i2 >= 0 the computed current at T2. Its slope
// h'(s) = A w g(s) - c i2 e^(-cs) is concave on [0, s_ss] (both terms are),
// starts at -c i2 <= 0 and is negative on (s_ss, pi/w]; so h falls to a valley
// v and, if the slope turns positive at all, rises to a crest and falls after
// it. The walk: non-increasing from the first point, which is sound on
// [0, v]; then, from a start k whose computed sample exceeds the one before by
// more than 2E (so the exact h rises there and t_k > v), the unimodal walk,
// sound on [v, pi/w] for its right side, and for its left side anywhere (it
// stops only left of the crest, and what it leaves out there, down to v, is
// below where it stopped); what neither walk reached lies in (v's side of) one
// of the two, so it is excluded. Without such a start the rest of the piece is
// scanned in full. Error bound: F's E above, i2 e^(-cs) within 3.3 u i2 as the
// decays below, the sum rounding once more: E3 = 20 u A (c + w) + 8 u i2, which
// is 8 u times the bound i2 + A (c + 2w) of the samples.
//
// Decay error bound: the exponent R (t - t0) / L = x is computed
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
namespace {

// Where the walk of a driven half-cycle starts: the crest of
// i2 e^(-cs) + F(s) (see above; i2 = 0 for the first half-cycle), by Newton's
// iteration on its slope from s_ss, where the slope is negative. That is right
// of the crest and on the stretch where the slope is concave, so each step
// stays right of the crest and moves towards it, and a few come within a grid
// step; should anything go astray (a NaN, say, or no rise at all) the walk
// merely starts farther from the crest.
long double driven_crest(long double A, long double c, long double w, long double i2) {
    long double s = (std::numbers::pi_v<long double> - pik::atan2(c, w)) / w;
    for (int step = 0; step < 8; ++step) {
        const auto [sin_ws, cos_ws] = pik::sincos(w * s);
        const long double e = pik::exp(-c * s);
        const long double slope = A * w * (c * cos_ws + w * sin_ws - c * e) - c * i2 * e;
        const long double bend =
            A * w * (w * (w * cos_ws - c * sin_ws) + c * c * e) + c * c * i2 * e;
        if (!(slope < 0 && bend < 0)) break;
        const long double next = s - slope / bend;
        if (!(next < s && next > 0)) break;
        s = next;
    }
    return s;
}

}  // namespace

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

    const long double w = Model::kOmega;
    const long double driven_error = 16 * narrowed::kUnitRoundoff * (A * (a + w));
    if (!(A * (a + w) >= narrowed::kSmallestScale)) return false;

    narrowed::Scan<Model> scan(current, mains_peak_grid());
    const int n = scan.count();
    scan.seed();
    const int end1 = scan.last_at_or_before(Model::kT1);
    const long double step = scan.time(1);
    const long double crest = std::nearbyint(driven_crest(A, a, w, 0) / step);
    const int start = crest >= 1 && crest <= end1 ? static_cast<int>(crest) : end1;
    scan.unimodal(1, end1, start, driven_error);
    if (!two_half_cycles) {
        scan.non_increasing(end1 + 1, n, 4 * narrowed::kUnitRoundoff * i1);
    } else {
        const int end2 = scan.last_at_or_before(Model::kT2);
        const int end3 = scan.last_at_or_before(Model::kT3);
        scan.non_increasing(end1 + 1, end2, 4 * narrowed::kUnitRoundoff * i1);
        const long double i2 = current(Model::kT2);  // the memo the third half-cycle decays from
        if (!(i2 >= 0)) return false;
        const long double third_error = narrowed::kUnitRoundoff * (20 * (A * (a + w)) + 8 * i2);
        const int fell_to = scan.non_increasing(end2 + 1, end3, third_error);
        const long double rise = std::nearbyint((Model::kT2 + driven_crest(A, a, w, i2)) / step);
        const int from = rise > fell_to + 1 && rise <= end3 ? static_cast<int>(rise) : -1;
        if (from > 0 && current(scan.time(from)) - current(scan.time(from - 1)) > 2 * third_error) {
            scan.unimodal(fell_to + 1, end3, from, third_error);
        } else {
            scan.all(fell_to + 1, end3);
        }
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
