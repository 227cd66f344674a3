#include "capacitor.h"

#include <cmath>
#include <numbers>

#include "capacitor_model.h"
#include "narrowed_scan.h"
#include "peak_grid.h"
#include "peak_search.h"

namespace pik {

namespace {
constexpr long double u = narrowed::kUnitRoundoff;
}  // namespace

// The narrowed scan of the bank's discharge (the argument in narrowed_scan.h).
// Each regime's formula, exact with the model's computed constants, and its
// error bound, u = 2^-64, the exponentials and sines within 1.1 u relative:
//
// Overdamped, i = k (e^(p1 t) - e^(p2 t)) with p2 < p1 < 0, k > 0: zero at 0,
// positive after, one crest (i' = 0 only where e^((p1 - p2) t) = p2/p1):
// unimodal over the whole grid. Each exponent p t is rounded (u |p| t), each
// exponential errs by 1.1 u, the difference and the product round once:
// |f~ - f| <= u k (e^(p1 t)(|p1| t + 1.1) + e^(p2 t)(|p2| t + 1.1) + 2) <= 5 u k,
// as x e^(-x) <= 1/e. E = 8 u k.
//
// Critically damped, i = (k t) e^(p1 t) with p1 < 0, k > 0: one crest at
// -1/p1, unimodal. The error, relative u (|p1| t + 3.1), is largest in absolute
// terms below (k/|p1|) max x e^(-x)(x + 3.1) = 1.56 k/|p1|. E = 2 u k/|p1|.
//
// Oscillatory, i = K e^(-a t)(wd cos(wd t + phi) - a sin(wd t + phi)) with
// a, wd > 0, K < 0: since wd cos x - a sin x = R cos(x + psi), R = sqrt(wd^2 +
// a^2), psi = atan(a/wd) = pi/2 - atan(wd/a), the formula is exactly
// |K| R e^(-a t) sin(wd t + eps), eps = phi - atan(wd/a), where |eps| < 8 u: phi
// is the arctangent of the rounded wd/a. On the first lobe, t <= pi/wd, it is
// unimodal: rising while wd t + eps < atan(wd/a), falling up to the trough at
// wd t + eps = atan(wd/a) + pi, which lies beyond pi/wd as long as atan(wd/a)
// exceeds a few ulps (asked below as wd > 1e-12 a). After pi/wd (computed, so
// wd t > pi (1 - 2u)) every exact value is at most |K| R sin(10.3 u) while the
// sine is not past its next zero, and at most the envelope |K| R e^(-a t) after
// it, t >= (2 pi - 1e-6)/wd. So if the first lobe's best sample exceeds
//   U = |K| (wd + a) max(16 u, e^(-a (2 pi - 1e-6) / wd))
// by more than 2E, no later point can reach it; otherwise (a bank damped so
// lightly that a later lobe comes within rounding of the first) the full scan
// runs. The error: the phase wd t + phi rounds twice (2 u theta, theta <=
// wd t_max + 2), which moves the bracket by (wd + a) 2 u theta; the sine and
// cosine 1.1 u each, times wd and a; the two products and the difference u
// (wd + a) each; e^(-a t) relative u a t + 1.1 u, K e^(-a t) and the last
// product u each; with a t e^(-a t) <= 1/e:
//   |f~ - f| <= u |K| e^(-a t)(wd + a)(7.3 + 2 theta + a t)
//            <= E = u |K| (wd + a)(24 + 2 wd t_max).
//
// No grid point can fault when the constants are finite with the products
// p t, k t, a t, wd t and |K| (wd + a) far below LDBL_MAX (every exponent is
// non-positive and every divisor is gone by the time the scan starts); every
// E is then at least 8 u times a bound of the samples, as the replayed test
// needs, and above the subnormal range.
std::optional<DischargeRegime> TryNarrowedPeakE(const TPulseParams& p, TPeak& peak) {
    using Model = CapacitorCurrent<long double>;
    TPeak fast = peak;
    fp::clear_flags();
    const PeakGrid grid = capacitor_peak_grid(p);
    Model current(p);
    const DischargeRegime regime = current.regime();
    const long double t_max = grid.span();
    const long double step = grid.c1 * grid.c2;
    if (!(t_max > 0 && t_max < narrowed::kLargestScale && step > 0)) return std::nullopt;
    auto in_scale = [](long double x) {
        return x >= narrowed::kSmallestScale && x < narrowed::kLargestScale;
    };
    auto index_near = [&](long double t) {
        const long double k = std::nearbyint(t / step);
        return k >= 1 && k <= grid.n ? static_cast<int>(k) : 1;
    };

    narrowed::Scan<Model> scan(current, grid);
    switch (regime) {
        case DischargeRegime::Overdamped: {
            const long double p1 = current.p1(), p2 = current.p2(), k = current.k();
            if (!(p2 < p1 && p1 < 0 && in_scale(-p2 * t_max) && in_scale(k))) return std::nullopt;
            scan.seed();
            const long double crest = pik::log(p2 / p1) / (p1 - p2);
            scan.unimodal(1, grid.n, index_near(crest), 8 * u * k);
            break;
        }
        case DischargeRegime::CriticallyDamped: {
            const long double p1 = current.p1(), k = current.k();
            if (!(p1 < 0 && in_scale(-p1 * t_max) && in_scale(k * t_max) && in_scale(k / -p1)))
                return std::nullopt;
            scan.seed();
            scan.unimodal(1, grid.n, index_near(-1 / p1), 2 * u * (k / -p1));
            break;
        }
        case DischargeRegime::Oscillatory: {
            const long double a = current.alpha(), wd = current.omega_d(), K = current.k();
            const long double scale = -K * (wd + a);
            if (!(a > 0 && wd > 1e-12L * a && K < 0 && in_scale(a * t_max) &&
                  in_scale(wd * t_max) && in_scale(scale)))
                return std::nullopt;
            const long double error = u * scale * (24 + 2 * wd * t_max);
            const long double rest_bound =
                scale *
                std::fmax(16 * u,
                          pik::exp(-a * (2 * std::numbers::pi_v<long double> - 1e-6L) / wd)) *
                (1 + 0x1p-40L);
            scan.seed();
            const int first_lobe_end = scan.last_at_or_before(std::numbers::pi_v<long double> / wd);
            scan.unimodal(1, first_lobe_end, index_near(pik::atan2(wd, a) / wd), error);
            if (!(scan.best() > rest_bound + 4 * error)) return std::nullopt;
            break;
        }
    }
    scan.replay(fast);
    fp::pin(fast.I0);
    fp::pin(fast.Tmax);
    if (fp::raised_faults()) return std::nullopt;
    peak = fast;
    return regime;
}

long double CurrentE(const TPulseParams& p, long double t) {
    fp::clear_flags();
    CapacitorCurrent<Checked> current(p);
    return current(t).value();
}

DischargeRegime FindPeakEByFullScan(const TPulseParams& p, TPeak& peak) {
    return scan_with_fault_check(peak, [&p]<class Real>(TPeak& into) {
        // L C stays far inside the range for any finite L and a bank of at most
        // 1001 uF, so the step needs no checked arithmetic.
        const PeakGrid grid = capacitor_peak_grid(p);
        CapacitorCurrent<Real> current(p);
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return current.regime();
    });
}

DischargeRegime FindPeakE(const TPulseParams& p, TPeak& peak) {
    if (const std::optional<DischargeRegime> regime = TryNarrowedPeakE(p, peak)) return *regime;
    return FindPeakEByFullScan(p, peak);
}

}  // namespace pik
