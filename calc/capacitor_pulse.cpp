#include "capacitor_pulse.h"

#include <cmath>

#include "capacitor_model.h"
#include "decay_integral.h"

namespace pik {

namespace {

using Model = CapacitorCurrent<long double>;

// Overdamped: i = k (e^(p1 t) - e^(p2 t)) with p2 < p1 < 0. Written with the
// decay rates a = -p1 and b = -p2. At extreme damping the model's p1 = beta -
// alpha can round to zero or even above it; its current then never turns, and
// neither does this one.
struct Overdamped {
    long double a, b, k;

    explicit Overdamped(const Model& m) : a(-m.p1()), b(-m.p2()), k(m.k()) {}

    // k e^(-a t) (1 - e^(-(b - a) t)): no cancellation when b is close to a.
    long double current(long double t) const {
        return -k * std::exp(-a * t) * std::expm1(-(b - a) * t);
    }

    // ln(b/a)/(b - a) as log1p((b - a)/a)/(b - a); a current that never turns
    // (a rounded to zero) rises to the span's end.
    long double peak_time(long double span) const {
        if (!(a > 0)) return span;
        return std::fmin(std::log1p((b - a) / a) / (b - a), span);
    }

    // Where the rates are far apart (b >= 3a) the integral of each exponential
    // is taken over [0, T] on its own; nearer to critical damping those two
    // nearly cancel, and the integral is the whole discharge's, in closed
    // form, less the tail beyond T. Over the peak search's span, fifty
    // undamped periods, alpha T is about 314 zeta, so a T > 157 there and the
    // tail is below e^(-157) of the whole.
    bool rates_apart() const { return b >= 3 * a; }

    long double charge(long double T) const {
        if (rates_apart())
            return k * T * (relative_decay_integral(a * T) - relative_decay_integral(b * T));
        const long double whole = k * (b - a) / (a * b);
        return whole - k * (std::exp(-a * T) / a - std::exp(-b * T) / b);
    }

    // k^2 times a time: the second k multiplies last, so that only an I2t
    // beyond the format overflows, not k^2.
    long double i2t(long double T) const {
        if (rates_apart())
            return k *
                   (k * T *
                    (relative_decay_integral(2 * a * T) - 2 * relative_decay_integral((a + b) * T) +
                     relative_decay_integral(2 * b * T)));
        const long double whole = k * (b - a) / a * (k * (b - a) / (2 * b * (a + b)));
        const long double tail =
            k * (k * (std::exp(-2 * a * T) / (2 * a) - 2 * std::exp(-(a + b) * T) / (a + b) +
                      std::exp(-2 * b * T) / (2 * b)));
        return whole - tail;
    }
};

// Critically damped: i = k t e^(-alpha t), k = UC/L.
struct Critical {
    long double alpha, k;

    explicit Critical(const Model& m) : alpha(-m.p1()), k(m.k()) {}

    long double current(long double t) const { return k * t * std::exp(-alpha * t); }
    long double peak_time(long double span) const { return std::fmin(1 / alpha, span); }

    // k/alpha^2 (1 - e^(-x)(1 + x)), x = alpha T, about 314 over the span.
    long double charge(long double T) const {
        const long double x = alpha * T;
        return k / alpha / alpha * (1 - std::exp(-x) * (1 + x));
    }

    // k^2/(4 alpha^3) (1 - e^(-2x)(1 + 2x + 2x^2)), as (2 UC/Rt) times a charge:
    // k^2 alone can overflow where the integral does not.
    long double i2t(long double T) const {
        const long double x = alpha * T, scale = k / alpha;
        return scale * (scale / (4 * alpha) * (1 - std::exp(-2 * x) * (1 + 2 * x + 2 * x * x)));
    }
};

// Oscillatory: i = (UC/L) e^(-alpha t) sin(wd t)/wd, w0^2 = alpha^2 + wd^2.
// Every sin(wd x)/wd keeps its digits as wd goes to zero, and every
// 1 - e^(-alpha x) is an expm1, so light damping loses nothing either.
struct Oscillatory {
    long double alpha, wd, u, w0_squared;

    Oscillatory(const Model& m, const TPulseParams& p)
        : alpha(m.alpha()), wd(m.omega_d()), u(p.UC / p.L), w0_squared(alpha * alpha + wd * wd) {}

    long double current(long double t) const {
        return u * std::exp(-alpha * t) * std::sin(wd * t) / wd;
    }
    long double peak_time(long double span) const {
        return std::fmin(std::atan2(wd, alpha) / wd, span);
    }

    // u/w0^2 (1 - e^(-alpha T)(alpha S + cos th)), th = wd T, S = sin(th)/wd,
    // with 1 - cos th = 2 sin^2(th/2).
    long double charge(long double T) const {
        const long double theta = wd * T;
        const long double s = std::sin(theta) / wd;
        const long double half_sine = std::sin(theta / 2);
        return u / w0_squared *
               (-std::expm1(-alpha * T) +
                std::exp(-alpha * T) * (2 * half_sine * half_sine - alpha * s));
    }

    // u^2/(4 w0^2) [(1 - e^(-2 alpha T))/alpha - 2 e^(-2 alpha T) S (alpha S + cos th)],
    // with u/w0 = UC sqrt(C/L) taken first: u^2 alone can overflow where the
    // integral does not.
    long double i2t(long double T) const {
        const long double theta = wd * T;
        const long double s = std::sin(theta) / wd;
        const long double growth = 2 * T * relative_decay_integral(2 * alpha * T);
        const long double tail = 2 * std::exp(-2 * alpha * T) * s * (alpha * s + std::cos(theta));
        const long double scale = u / std::sqrt(w0_squared);
        return scale * (scale * (growth - tail) / 4);
    }
};

template <class Visit>
auto with_regime(const TPulseParams& p, Visit visit) {
    const Model model(p);
    switch (model.regime()) {
        case DischargeRegime::Overdamped:
            return visit(Overdamped(model));
        case DischargeRegime::CriticallyDamped:
            return visit(Critical(model));
        case DischargeRegime::Oscillatory:
            break;
    }
    return visit(Oscillatory(model, p));
}

}  // namespace

PulsePeak capacitor_exact_peak(const TPulseParams& p, long double span) {
    return with_regime(p, [span](const auto& form) {
        const long double t = form.peak_time(span);
        return PulsePeak{t, form.current(t)};
    });
}

long double capacitor_charge(const TPulseParams& p, long double span) {
    return with_regime(p, [span](const auto& form) { return form.charge(span); });
}

long double capacitor_i2t(const TPulseParams& p, long double span) {
    return with_regime(p, [span](const auto& form) { return form.i2t(span); });
}

}  // namespace pik
