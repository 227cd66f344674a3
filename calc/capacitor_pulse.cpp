#include "capacitor_pulse.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <type_traits>

#include "brent_root.h"
#include "capacitor_model.h"
#include "discharge_forms.h"
#include "min_max.h"

namespace pik {

namespace {

using namespace discharge;

// The discharge's ring in one of its closed forms, from 0 to `end`: for ever
// with a gap, or up to the switch's moment.
template <class Form>
class RingPiece : public PulsePiece {
  public:
    RingPiece(const Form& form, long double end, long double span, long double u)
        : PulsePiece(0, end), form_(form), span_(span), u_(u) {}

    long double current(long double t) const override { return form_.current(t); }

    // The peak comes before the switch's moment: at the peak u_C = Rt i > 0.
    std::optional<PulsePeak> maximum() const override {
        const long double t = form_.peak_time(span_);
        return PulsePeak{t, form_.current(t)};
    }

    long double integral(int power, long double T) const override {
        const long double until = pik::fmin(T, end());
        if (std::isinf(until)) return power == 1 ? form_.whole_charge() : form_.whole_i2t();
        return power == 1 ? form_.charge(until) : form_.i2t(until);
    }

    // Up to the first current zero the current is positive; a ring that goes
    // on reverses every half-period.
    long double abs_charge() const override {
        if (!std::isinf(end())) return form_.charge(end());
        if constexpr (std::is_same_v<Form, Oscillatory>)
            return form_.whole_abs_charge();
        else
            return form_.whole_charge();
    }

    // L di/dt = u_C - Rt i is UC at t = 0 and smaller in magnitude ever after
    // in every regime: its later extremes are e^(-alpha t1) UC (oscillatory,
    // t1 = (pi - 2 atan(alpha/wd))/wd) and UC e^(p1 t2) |p1/p2| (overdamped).
    SteepestSlope steepest() const override { return {0, u_}; }

    std::optional<long double> last_time_at_least(long double level) const override {
        const long double peak_t = form_.peak_time(INFINITY);
        const long double peak = form_.current(peak_t);
        const auto above = [this, level](long double t) {
            return std::fabs(form_.current(t)) - level;
        };
        if (!std::isinf(end())) {
            if (above(end()) >= 0) return end();
            if (!(peak >= level)) return std::nullopt;
            return brent_root(above, peak_t, end(), above(peak_t), above(end()));
        }
        if (!(peak >= level)) return std::nullopt;
        if constexpr (std::is_same_v<Form, Oscillatory>) {
            // |i| has its maxima q^n i(t*) at t* + n pi/wd, q = e^(-alpha pi/wd),
            // and its zeros at n pi/wd: the last crossing follows the last
            // maximum not below the level.
            const long double half_period = std::numbers::pi_v<long double> / form_.wd;
            const long double decades = pik::log(peak / level);
            long double n = std::floor(decades / (form_.alpha * half_period));
            // Beyond 2^52 half-periods a time no longer resolves the ring's
            // phase: the envelope's crossing is all there is to say.
            if (!(n < 0x1p52L)) return peak_t + decades / form_.alpha;
            for (int back = 0; back < 4 && n > 0 && above(peak_t + n * half_period) < 0; ++back)
                --n;
            const long double a = peak_t + n * half_period, b = (n + 1) * half_period;
            if (!(above(a) >= 0)) return a;
            return brent_root(above, a, b, above(a), above(b));
        } else {
            // An aperiodic current falls for ever after its peak.
            long double step = peak_t > 0 ? peak_t : 1 / form_.rate();
            while (above(peak_t + step) >= 0 && std::isfinite(step)) step *= 2;
            const long double b = peak_t + step;
            return brent_root(above, peak_t, b, above(peak_t), above(b));
        }
    }

  private:
    Form form_;
    long double span_, u_;
};

template <class Visit>
auto with_regime(const Model& model, const TPulseParams& p, Visit visit) {
    switch (model.regime()) {
        case DischargeRegime::Overdamped:
            return visit(Overdamped(model, p));
        case DischargeRegime::CriticallyDamped:
            return visit(Critical(model));
        case DischargeRegime::Oscillatory:
            break;
    }
    return visit(Oscillatory(model, p));
}

RingMoments moments_of(const Oscillatory& ring) {
    const long double pi = std::numbers::pi_v<long double>;
    const long double half_period = pi / ring.wd;
    const long double peak_t = ring.peak_time(INFINITY);
    RingMoments m;
    m.current_zero_s = half_period;
    m.reversal = exp(-ring.alpha * half_period);
    m.voltage_zero_s = (pi - pik::atan2(ring.wd, ring.alpha)) / ring.wd;
    m.reverse_peak = {peak_t + half_period, ring.current(peak_t + half_period)};
    m.ring_frequency_Hz = ring.wd / (2 * pi);
    return m;
}

}  // namespace

RingMoments ring_moments(const TPulseParams& p) { return moments_of(Oscillatory(Model(p), p)); }

Pulse bank_pulse(const TPulseParams& p, const CircuitOptions& options, long double span) {
    return bank_pulse(p, Model(p), options, span);
}

// One model serves every piece: its constants are those each piece would
// compute again from p, bit for bit, with the same flags raised.
Pulse bank_pulse(const TPulseParams& p, const Model& model, const CircuitOptions& options,
                 long double span) {
    Pulse pulse;
    const long double u = p.UC / p.L;
    const bool switched =
        model.regime() == DischargeRegime::Oscillatory && options.bank_switch != BankSwitch::Gap;
    if (!switched) {
        with_regime(model, p, [&](const auto& form) {
            using Form = std::decay_t<decltype(form)>;
            pulse.add(std::make_unique<RingPiece<Form>>(form, INFINITY, span, u));
        });
        return pulse;
    }
    const Oscillatory ring(model, p);
    const RingMoments m = moments_of(ring);
    if (options.bank_switch == BankSwitch::Thyristor) {
        pulse.add(std::make_unique<RingPiece<Oscillatory>>(ring, m.current_zero_s, span, u));
        pulse.add(std::make_unique<NoCurrentPiece>(m.current_zero_s, INFINITY));
    } else {
        const long double t_c = m.voltage_zero_s;
        pulse.add(std::make_unique<RingPiece<Oscillatory>>(ring, t_c, span, u));
        pulse.add(std::make_unique<DecayPiece>(t_c, INFINITY, ring.current(t_c), p.R + p.RiC, p.L));
    }
    return pulse;
}

}  // namespace pik
