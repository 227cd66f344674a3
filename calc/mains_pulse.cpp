#include "mains_pulse.h"

#include <numbers>

#include "brent_root.h"
#include "decay_integral.h"
#include "mains_model.h"

namespace pik {

namespace {

using Model = MainsCurrent<long double>;

constexpr long double kOmega = Model::kOmega;
constexpr long double kT1 = Model::kT1, kT2 = Model::kT2, kT3 = Model::kT3;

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

// A 30 ms pulse is driven in the first and the third half-cycle, as the model has it.
bool two_half_cycles(const TPulseParams& p) { return p.TImp == 30.0L; }

BreakCurrents break_currents(const TPulseParams& p) {
    Model model(p);
    const long double i1 = model(kT1);
    if (!two_half_cycles(p)) return {i1, 0, 0};
    const long double i2 = model(kT2);
    return {i1, i2, model(kT3)};
}

// The integral of i^power over the free decay i0 e^(-R (t - t0)/L), t0..t_end.
long double decay_integral(const TPulseParams& p, long double i0, long double t0, long double t_end,
                           int power) {
    const long double length = t_end - t0;
    const long double charge = i0 * length * relative_decay_integral(power * p.R * length / p.L);
    return power == 1 ? charge : i0 * charge;
}

// The integrals of a driven half-cycle's current over [0, T] in closed form.
// Written as i(s) = P sin ws + Q cos ws + E e^(-ks), k = Rs/L, with P = A k,
// Q = -A w and E = A w + i_start, its square integrates term by term:
//   sin^2: T/2 - sin 2wT/(4w), cos^2: T/2 + sin 2wT/(4w), sin cos: sin^2 wT/(2w),
//   e^(-2ks): T (1 - e^(-2kT))/(2kT),
//   e^(-ks) sin ws: (w - e^(-kT)(k sin wT + w cos wT))/(k^2 + w^2),
//   e^(-ks) cos ws: (k + e^(-kT)(w sin wT - k cos wT))/(k^2 + w^2).
// None of the sums cancels badly: for a short time constant the P term
// carries the integral, for a long one the Q and E terms, which then add.
// Each product of two currents takes a time factor before the second
// current, so that only an I2t beyond the format overflows, not i^2.
class HalfCycleIntegrals {
  public:
    HalfCycleIntegrals(const Model& model, long double i_start, long double length)
        : k_(model.rs_over_l()),
          T_(length),
          P_(model.amplitude() * k_),
          Q_(-model.amplitude() * kOmega),
          E_(model.amplitude() * kOmega + i_start) {
        const auto [sin_wt, cos_wt] = sincos(kOmega * T_);
        sin_wt_ = sin_wt;
        cos_wt_ = cos_wt;
        half_sin_wt_ = sin(kOmega * T_ / 2);
    }

    long double charge() const {
        return P_ * (2 * half_sin_wt_ * half_sin_wt_) / kOmega + Q_ * sin_wt_ / kOmega +
               E_ * T_ * relative_decay_integral(k_ * T_);
    }

    long double i2t() const {
        const long double w = kOmega;
        const long double sin_2wt = 2 * sin_wt_ * cos_wt_;
        // With both rates divided by the larger, k^2 + w^2 cannot overflow.
        const long double scale = std::fmax(k_, w), ks = k_ / scale, ws = w / scale;
        const long double decay = exp(-k_ * T_);
        const long double norm = scale * (ks * ks + ws * ws);
        const long double exp_sin = (ws - decay * (ks * sin_wt_ + ws * cos_wt_)) / norm;
        const long double exp_cos = (ks + decay * (ws * sin_wt_ - ks * cos_wt_)) / norm;
        return P_ * (P_ * (T_ / 2 - sin_2wt / (4 * w))) + Q_ * (Q_ * (T_ / 2 + sin_2wt / (4 * w))) +
               P_ * (Q_ * sin_wt_ * sin_wt_ / w) +
               E_ * (E_ * T_ * relative_decay_integral(2 * k_ * T_)) +
               2 * E_ * (P_ * exp_sin + Q_ * exp_cos);
    }

  private:
    long double k_, T_, P_, Q_, E_;
    long double sin_wt_ = 0, cos_wt_ = 0, half_sin_wt_ = 0;
};

long double driven_integral(const TPulseParams& p, long double i_start, long double length,
                            int power) {
    const HalfCycleIntegrals integrals(Model(p), i_start, length);
    return power == 1 ? integrals.charge() : integrals.i2t();
}

long double mains_integral(const TPulseParams& p, long double span, int power) {
    const BreakCurrents at = break_currents(p);
    long double sum = driven_integral(p, 0, kT1, power);
    if (!two_half_cycles(p)) return sum + decay_integral(p, at.at_T1, kT1, span, power);
    sum += decay_integral(p, at.at_T1, kT1, kT2, power);
    sum += driven_integral(p, at.at_T2, kT3 - kT2, power);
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
