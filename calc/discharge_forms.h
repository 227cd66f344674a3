#pragma once

#include <cmath>
#include <numbers>

#include "capacitor_model.h"
#include "checked.h"
#include "decay_integral.h"
#include "min_max.h"
#include "pulse.h"

namespace pik::discharge {

// Closed forms of the capacitor discharge from t = 0, in the regime the model
// chooses and on the model's own constants, arranged so that no digits are
// lost next to critical damping or at very light or very heavy damping. Each
// gives its current, di/dt, the first maximum, and the integrals of i and i^2
// over [0, T] and over the whole discharge (T -> infinity).

using Model = CapacitorCurrent<long double>;

// Overdamped: i = k (e^(p1 t) - e^(p2 t)) with p2 < p1 < 0. Written with the
// decay rates a = -p1 and b = -p2. At extreme damping the model's p1 = beta -
// alpha can round to zero or even above it; its current then never turns, and
// neither does this one.
struct Overdamped {
    long double a, b, k;
    // a again, from the product of the rates a b = 1/(L C): beta - alpha
    // cancels at heavy damping, and the whole discharge's integrals, which
    // divide by a, would carry that loss into Q = C UC.
    long double a_accurate;

    Overdamped(const Model& m, const TPulseParams& p)
        : a(-m.p1()), b(-m.p2()), k(m.k()), a_accurate(1 / (p.L * p.C * b)) {}

    // The slower decay rate, which the current's tail follows.
    long double rate() const { return a; }

    // k e^(-a t) (1 - e^(-(b - a) t)): no cancellation when b is close to a.
    long double current(long double t) const {
        return -k * pik::exp(-a * t) * pik::expm1(-(b - a) * t);
    }

    // di/dt = k (b e^(-b t) - a e^(-a t)).
    long double slope(long double t) const {
        return k * (b * pik::exp(-b * t) - a * pik::exp(-a * t));
    }

    // The whole discharge: k (b - a)/(a b) and k^2 (b - a)^2 / (2 a b (a + b)).
    long double whole_charge() const {
        const long double a = a_accurate;
        return k * (b - a) / (a * b);
    }
    long double whole_i2t() const {
        const long double a = a_accurate;
        return k * (b - a) / a * (k * (b - a) / (2 * b * (a + b)));
    }

    // ln(b/a)/(b - a) as log1p((b - a)/a)/(b - a); a current that never turns
    // (a rounded to zero) rises to the span's end.
    long double peak_time(long double span) const {
        if (!(a > 0)) return span;
        return pik::fmin(pik::log1p((b - a) / a) / (b - a), span);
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
        return whole - k * (pik::exp(-a * T) / a - pik::exp(-b * T) / b);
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
            k * (k * (pik::exp(-2 * a * T) / (2 * a) - 2 * pik::exp(-(a + b) * T) / (a + b) +
                      pik::exp(-2 * b * T) / (2 * b)));
        return whole - tail;
    }
};

// Critically damped: i = k t e^(-alpha t), k = UC/L.
struct Critical {
    long double alpha, k;

    explicit Critical(const Model& m) : alpha(-m.p1()), k(m.k()) {}

    long double rate() const { return alpha; }

    long double current(long double t) const { return k * t * pik::exp(-alpha * t); }
    long double peak_time(long double span) const { return pik::fmin(1 / alpha, span); }
    long double slope(long double t) const { return k * pik::exp(-alpha * t) * (1 - alpha * t); }

    // The whole discharge: k / alpha^2 and k^2 / (4 alpha^3).
    long double whole_charge() const { return k / alpha / alpha; }
    long double whole_i2t() const {
        const long double scale = k / alpha;
        return scale * (scale / (4 * alpha));
    }

    // k/alpha^2 (1 - e^(-x)(1 + x)), x = alpha T, about 314 over the span.
    long double charge(long double T) const {
        const long double x = alpha * T;
        return k / alpha / alpha * (1 - pik::exp(-x) * (1 + x));
    }

    // k^2/(4 alpha^3) (1 - e^(-2x)(1 + 2x + 2x^2)), as (2 UC/Rt) times a charge:
    // k^2 alone can overflow where the integral does not.
    long double i2t(long double T) const {
        const long double x = alpha * T, scale = k / alpha;
        return scale * (scale / (4 * alpha) * (1 - pik::exp(-2 * x) * (1 + 2 * x + 2 * x * x)));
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
        return u * pik::exp(-alpha * t) * pik::sin(wd * t) / wd;
    }
    long double peak_time(long double span) const {
        return pik::fmin(pik::atan2(wd, alpha) / wd, span);
    }
    // di/dt = u e^(-alpha t) (cos wd t - alpha sin(wd t)/wd).
    long double slope(long double t) const {
        const auto [sin_t, cos_t] = pik::sincos(wd * t);
        return u * pik::exp(-alpha * t) * (cos_t - alpha * sin_t / wd);
    }

    // The whole discharge: u / w0^2 = C UC and u^2 / (4 w0^2 alpha).
    long double whole_charge() const { return u / w0_squared; }
    long double whole_i2t() const {
        const long double scale = u / std::sqrt(w0_squared);
        return scale * (scale / (4 * alpha));
    }

    // The integral of |i| over the whole discharge. Over the n-th half-period
    // between current zeros, [n pi/wd, (n+1) pi/wd], the integral of i is
    // (-q)^n u (1 + q)/w0^2 with q = e^(-alpha pi/wd); the sum of the
    // magnitudes is u/w0^2 (1 + q)/(1 - q), written with expm1 so that light
    // damping (q next to 1) keeps its digits.
    long double whole_abs_charge() const {
        const long double m = pik::expm1(-alpha * std::numbers::pi_v<long double> / wd);
        return u / w0_squared * ((2 + m) / -m);
    }

    // u/w0^2 (1 - e^(-alpha T)(alpha S + cos th)), th = wd T, S = sin(th)/wd,
    // with 1 - cos th = 2 sin^2(th/2).
    long double charge(long double T) const {
        const long double theta = wd * T;
        const long double s = pik::sin(theta) / wd;
        const long double half_sine = pik::sin(theta / 2);
        return u / w0_squared *
               (-pik::expm1(-alpha * T) +
                pik::exp(-alpha * T) * (2 * half_sine * half_sine - alpha * s));
    }

    // u^2/(4 w0^2) [(1 - e^(-2 alpha T))/alpha - 2 e^(-2 alpha T) S (alpha S + cos th)],
    // with u/w0 = UC sqrt(C/L) taken first: u^2 alone can overflow where the
    // integral does not.
    long double i2t(long double T) const {
        const long double theta = wd * T;
        const long double s = pik::sin(theta) / wd;
        const long double growth = 2 * T * relative_decay_integral(2 * alpha * T);
        const long double tail = 2 * pik::exp(-2 * alpha * T) * s * (alpha * s + pik::cos(theta));
        const long double scale = u / std::sqrt(w0_squared);
        return scale * (scale * (growth - tail) / 4);
    }
};

}  // namespace pik::discharge
