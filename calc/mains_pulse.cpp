#include "mains_pulse.h"

#include <numbers>

#include "brent_root.h"
#include "decay_integral.h"
#include "gauss_kronrod.h"
#include "mains_model.h"

namespace pik {

namespace {

using Model = MainsCurrent<long double>;

constexpr long double kOmega = Model::kOmega;
constexpr long double kT1 = Model::kT1, kT2 = Model::kT2, kT3 = Model::kT3;

// Far below the accuracy asked of the integrals (1e-9), far above rounding.
constexpr long double kQuadratureTolerance = 1e-13L;

constexpr long double kBoundaryLayerTimeConstants = 40;

// The driven current of a half-cycle, s counted from its start, with the
// current i_start left from before decaying with L/Rs beside it.
class DrivenHalfCycle {
  public:
    DrivenHalfCycle(const TPulseParams& p, long double i_start, long double length)
        : model_(p), i_start_(i_start), length_(length) {}

    long double length() const { return length_; }
    long double rs_over_l() const { return model_.rs_over_l(); }

    long double current(long double s) const {
        return i_start_ * exp(-rs_over_l() * s) + model_.driven(s);
    }

    // dF/ds = A w [(Rs/L)(cos ws - e^(-Rs s/L)) + w sin ws], minus the decay of i_start.
    long double slope(long double s) const {
        const long double k = rs_over_l();
        const long double decay = exp(-k * s);
        const auto [sin_ws, cos_ws] = sincos(kOmega * s);
        const long double forced =
            model_.amplitude() * kOmega * (k * (cos_ws - decay) + kOmega * sin_ws);
        return forced - k * i_start_ * decay;
    }

    // The half-cycle's maximum. Before the sine's crest di/dt cannot change
    // from rising to falling (where it is zero, its own derivative is
    // Um w cos ws / L > 0), and after it it changes at most once; so either the
    // zero of di/dt past the crest is the maximum, or the current still rises
    // at the end, or it has fallen since the start.
    PulsePeak maximum() const {
        const long double crest = (std::numbers::pi_v<long double> / 2) / kOmega;
        const long double slope_end = slope(length_);
        if (!(slope_end < 0)) return {length_, current(length_)};
        const long double slope_crest = slope(crest);
        if (!(slope_crest > 0)) {
            const long double s = current(0) > current(crest) ? 0 : crest;
            return {s, current(s)};
        }
        const long double s = brent_root([this](long double x) { return slope(x); }, crest, length_,
                                         slope_crest, slope_end);
        return {s, current(s)};
    }

  private:
    Model model_;
    long double i_start_;
    long double length_;
};

// The current at the break points, from the model itself.
struct BreakCurrents {
    long double at_T1, at_T2, at_T3;
};

BreakCurrents break_currents(const TPulseParams& p) {
    Model model(p);
    const long double i1 = model(kT1);
    if (p.TImp != 30.0L) return {i1, 0, 0};
    const long double i2 = model(kT2);
    return {i1, i2, model(kT3)};
}

bool two_half_cycles(const TPulseParams& p) { return p.TImp == 30.0L; }

// The integral of i^power over the free decay i0 e^(-R (t - t0)/L), t0..t_end.
long double decay_integral(const TPulseParams& p, long double i0, long double t0, long double t_end,
                           int power) {
    const long double length = t_end - t0;
    const long double scale = power == 1 ? i0 : i0 * i0;
    return scale * length * relative_decay_integral(power * p.R * length / p.L);
}

// The transient e^(-Rs s/L) is a boundary layer at the half-cycle's start;
// where it is far thinner than the half-cycle, the fifteen nodes would step
// over it (its share of the charge is about (w L/Rs)^2 / 2), so it gets a
// piece of its own, forty time constants wide, beyond which it is below 1e-17.
long double driven_integral(const DrivenHalfCycle& half_cycle, int power) {
    const auto integrand = [&half_cycle, power](long double s) {
        const long double i = half_cycle.current(s);
        return power == 1 ? i : i * i;
    };
    const long double length = half_cycle.length();
    const long double rs_over_l = half_cycle.rs_over_l();
    if (!(rs_over_l * length > 2 * kBoundaryLayerTimeConstants))
        return integrate_gauss_kronrod(integrand, 0, length, kQuadratureTolerance);
    const long double layer = kBoundaryLayerTimeConstants / rs_over_l;
    return integrate_gauss_kronrod(integrand, 0, layer, kQuadratureTolerance) +
           integrate_gauss_kronrod(integrand, layer, length, kQuadratureTolerance);
}

long double mains_integral(const TPulseParams& p, long double span, int power) {
    const BreakCurrents at = break_currents(p);
    long double sum = driven_integral(DrivenHalfCycle(p, 0, kT1), power);
    if (!two_half_cycles(p)) return sum + decay_integral(p, at.at_T1, kT1, span, power);
    sum += decay_integral(p, at.at_T1, kT1, kT2, power);
    sum += driven_integral(DrivenHalfCycle(p, at.at_T2, kT3 - kT2), power);
    return sum + decay_integral(p, at.at_T3, kT3, span, power);
}

}  // namespace

PulsePeak mains_exact_peak(const TPulseParams& p) {
    const PulsePeak first = DrivenHalfCycle(p, 0, kT1).maximum();
    if (!two_half_cycles(p)) return first;
    const BreakCurrents at = break_currents(p);
    const PulsePeak third = DrivenHalfCycle(p, at.at_T2, kT3 - kT2).maximum();
    if (first.current_A > third.current_A) return first;
    return {kT2 + third.time_s, third.current_A};
}

long double mains_charge(const TPulseParams& p, long double span) {
    return mains_integral(p, span, 1);
}

long double mains_i2t(const TPulseParams& p, long double span) {
    return mains_integral(p, span, 2);
}

}  // namespace pik
