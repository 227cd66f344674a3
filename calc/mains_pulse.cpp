#include "mains_pulse.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <numbers>

#include "brent_root.h"
#include "decay_integral.h"
#include "driven_crest.h"
#include "mains_circuit_model.h"
#include "min_max.h"

namespace pik {

namespace {

using Response = MainsDrivenResponse<long double>;

// sin and cos of one argument.
struct Turn {
    long double sin = 0, cos = 0;
};

// The integrals of i(x) = P sin wx + Q cos wx + E e^(-kx) over [0, T] in closed
// form. Its square integrates term by term:
//   sin^2: T/2 - sin 2wT/(4w), cos^2: T/2 + sin 2wT/(4w), sin cos: sin^2 wT/(2w),
//   e^(-2kx): T (1 - e^(-2kT))/(2kT),
//   e^(-kx) sin wx: (w - e^(-kT)(k sin wT + w cos wT))/(k^2 + w^2),
//   e^(-kx) cos wx: (k + e^(-kT)(w sin wT - k cos wT))/(k^2 + w^2).
// None of the sums cancels badly: for a short time constant the P term
// carries the integral, for a long one the Q and E terms, which then add.
// Each product of two currents takes a time factor before the second
// current, so that only an I2t beyond the format overflows, not i^2.
class SineAndDecayIntegrals {
  public:
    // `turn` holds sin wT and cos wT and `decay` e^(-kT) where the caller
    // has them already, bit for bit.
    SineAndDecayIntegrals(long double w, long double k, long double P, long double Q, long double E,
                          long double T, const Turn* turn, const long double* decay)
        : w_(w), k_(k), T_(T), P_(P), Q_(Q), E_(E), decay_(decay) {
        if (turn != nullptr) {
            sin_wt_ = turn->sin;
            cos_wt_ = turn->cos;
        } else {
            const auto [sin_wt, cos_wt] = sincos(w_ * T_);
            sin_wt_ = sin_wt;
            cos_wt_ = cos_wt;
        }
    }

    // sin(wT/2) only here: I2t, the figure asked for most, has no use for it.
    // Its argument is finite wherever w T is, so that computing it here
    // rather than beside sin wT raises no flag the other would not.
    long double charge() const {
        const long double half_sin_wt = sin(w_ * T_ / 2);
        return P_ * (2 * half_sin_wt * half_sin_wt) / w_ + Q_ * sin_wt_ / w_ +
               E_ * T_ * relative_decay_integral(k_ * T_);
    }

    long double i2t() const {
        const long double w = w_;
        const long double sin_2wt = 2 * sin_wt_ * cos_wt_;
        // With both rates divided by the larger, k^2 + w^2 cannot overflow.
        const long double scale = pik::fmax(k_, w), ks = k_ / scale, ws = w / scale;
        const long double decay = decay_ != nullptr ? *decay_ : exp(-k_ * T_);
        const long double norm = scale * (ks * ks + ws * ws);
        const long double exp_sin = (ws - decay * (ks * sin_wt_ + ws * cos_wt_)) / norm;
        const long double exp_cos = (ks + decay * (ws * sin_wt_ - ks * cos_wt_)) / norm;
        return P_ * (P_ * (T_ / 2 - sin_2wt / (4 * w))) + Q_ * (Q_ * (T_ / 2 + sin_2wt / (4 * w))) +
               P_ * (Q_ * sin_wt_ * sin_wt_ / w) +
               E_ * (E_ * T_ * relative_decay_integral(2 * k_ * T_)) +
               2 * E_ * (P_ * exp_sin + Q_ * exp_cos);
    }

  private:
    long double w_, k_, T_, P_, Q_, E_;
    const long double* decay_;
    long double sin_wt_ = 0, cos_wt_ = 0;
};

// sin and cos of a half-cycle's end angle w s1, remembered on each thread for
// the last angle: the samples of a study, the lines of a batch and the points
// of most sweeps share their frequency and so this angle, bit for bit. The
// same bits as computing them; for a finite angle sincos raises no fault
// flag, so that taking them from memory hides none.
Turn end_turn(long double angle) {
    // No finite angle has a NaN's bits, so the first call always computes.
    struct Remembered {
        long double angle = std::numeric_limits<long double>::quiet_NaN();
        Turn turn;
    };
    thread_local Remembered last;
    // Compared as the x87 format's ten bytes, the rest being padding: == would
    // take -0 for +0, whose sines differ.
    if (std::memcmp(&angle, &last.angle, 10) == 0) return last.turn;
    const auto [sin_end, cos_end] = sincos(angle);
    last = {angle, {sin_end, cos_end}};
    return last.turn;
}

// The conduction of a driven half-cycle that starts at t_k, from the closing
// at s0 after t_k to the half-cycle's end s1, with the current i_f left at the
// closing decaying with L/Rs beside the driven response F (see
// MainsCircuitCurrent).
//
// Every use of the piece evaluates it at its end s1: the current left there,
// di/dt there (the maximum's first test), the integrals over the whole piece.
// sin ws1, cos ws1 and e^(-k(s1 - s0)) are computed once, in the constructor;
// where their arguments are finite those raise no fault flag (sincos and exp
// raise only what their results call for: none for a finite argument but
// exp's overflow, which a non-positive argument cannot reach), so that reusing
// them moves no fault from one value of the analysis to another. Otherwise
// each use computes them again, as it would without the cache.
class DrivenPiece : public PulsePiece {
  public:
    DrivenPiece(const Response& response, long double t_k, long double s1, long double i_f)
        : PulsePiece(t_k + response.delay(), t_k + s1),
          response_(response),
          t_k_(t_k),
          s0_(response.delay()),
          s1_(s1),
          i_f_(i_f),
          w_(response.omega()),
          k_(response.rs_over_l()),
          A_(response.amplitude()),
          c0_(response.c0()),
          // c0/w, 1 exactly at a zero firing angle
          r_(s0_ > 0 ? response.c0() / w_ : 1) {
        const long double turn_argument = w_ * s1_;
        if (std::isfinite(turn_argument)) end_turn_ = end_turn(turn_argument);
        const long double decay_argument = -k_ * (s1_ - s0_);
        if (std::isfinite(decay_argument)) end_decay_ = exp(decay_argument);
    }

    long double current(long double t) const override { return at(t - t_k_); }

    // Before the sine's crest di/dt cannot change from rising to falling
    // (where it is zero, its own derivative is Um w cos ws / L > 0), and after
    // it it changes at most once; so the maximum is the zero of di/dt past
    // the crest, or the end where the current still rises there, or, where it
    // falls at the crest, the closing or the crest.
    std::optional<PulsePeak> maximum() const override {
        const Maximum m = find_maximum(true);
        return PulsePeak{t_k_ + m.s, m.current ? *m.current : at(m.s)};
    }

    // The zero of di/dt bracketed by Brent's method, as before driven_crest.
    std::optional<PulsePeak> maximum_by_bracketing() const override {
        const long double s = find_maximum(false).s;
        return PulsePeak{t_k_ + s, at(s)};
    }

    // In x = s - s0 the current is P' sin wx + Q' cos wx + E e^(-kx), with
    // (P, Q) = A (k, -w) turned by the closing's phase w s0.
    long double integral(int power, long double T) const override {
        long double P = A_ * k_, Q = -A_ * w_;
        if (s0_ > 0) {
            const auto [sin_0, cos_0] = sincos(w_ * s0_);
            const long double turned_p = P * cos_0 - Q * sin_0;
            Q = P * sin_0 + Q * cos_0;
            P = turned_p;
        }
        const long double E = A_ * w_ * r_ + i_f_;
        const long double length = pik::fmin(T - t_k_, s1_) - s0_;
        // Over the whole conduction e^(-k length) is the end's decay, and at
        // a zero firing angle w length is w s1.
        const bool whole = length == s1_ - s0_;
        const Turn* turn = whole && s0_ == 0 && end_turn_ ? &*end_turn_ : nullptr;
        const long double* decay = whole && end_decay_ ? &*end_decay_ : nullptr;
        const SineAndDecayIntegrals integrals(w_, k_, P, Q, E, length, turn, decay);
        return power == 1 ? integrals.charge() : integrals.i2t();
    }

    // The current never goes negative: at i = 0 the source drives it up.
    long double abs_charge() const override { return integral(1, end()); }

    // |di/dt| at the ends, and where d2i/dt2 changes sign between them; the
    // half-cycle is cut into 64 parts to find those changes.
    SteepestSlope steepest() const override {
        SteepestSlope best{t_k_ + s0_, std::fabs(slope(s0_))};
        const auto consider = [&](long double s) {
            const long double m = std::fabs(slope(s));
            if (m > best.slope_A_per_s) best = {t_k_ + s, m};
        };
        constexpr int kParts = 64;
        const long double h = (s1_ - s0_) / kParts;
        long double a = s0_, fa = curvature(a);
        for (int j = 1; j <= kParts; ++j) {
            const long double b = j == kParts ? s1_ : s0_ + j * h, fb = curvature(b);
            if ((fa > 0) != (fb > 0))
                consider(brent_root([this](long double x) { return curvature(x); }, a, b, fa, fb));
            a = b, fa = fb;
        }
        consider(s1_);
        return best;
    }

    // After its last maximum the current falls to the end; before it, from
    // the closing, it can only fall and then rise.
    std::optional<long double> last_time_at_least(long double level) const override {
        if (at(s1_) >= level) return end();
        const long double m = maximum_s();
        const auto above = [this, level](long double s) { return at(s) - level; };
        if (at(m) >= level) return t_k_ + brent_root(above, m, s1_, above(m), above(s1_));
        if (m > s0_ && at(s0_) >= level)
            return t_k_ + brent_root(above, s0_, m, above(s0_), above(m));
        return std::nullopt;
    }

  private:
    // sin ws and cos ws, from the cache at the end.
    Turn turn(long double s) const {
        if (s == s1_ && end_turn_) return *end_turn_;
        const auto [sin_ws, cos_ws] = sincos(w_ * s);
        return {sin_ws, cos_ws};
    }

    // e^(-k(s - s0)), from the cache at the end.
    long double decay(long double s) const {
        if (s == s1_ && end_decay_) return *end_decay_;
        return exp(-k_ * (s - s0_));
    }

    long double at(long double s) const {
        const Turn t = turn(s);
        if (i_f_ == 0) return response_.driven(s, t.sin, t.cos);
        return i_f_ * decay(s) + response_.driven(s, t.sin, t.cos);
    }

    DrivenSlope terms() const { return {A_, w_, k_, r_, i_f_, s0_}; }

    // di/dt = A w [k (cos ws - r e^(-k(s - s0))) + w sin ws] - k i_f e^(-k(s - s0)).
    long double slope(long double s) const {
        const long double decay = this->decay(s);
        const auto [sin_ws, cos_ws] = turn(s);
        return terms().slope(sin_ws, cos_ws, decay);
    }

    // d2i/dt2 = A w^2 (w cos ws - k sin ws) + k^2 (A w r + i_f) e^(-k(s - s0)).
    long double curvature(long double s) const {
        const long double decay = exp(-k_ * (s - s0_));
        const auto [sin_ws, cos_ws] = sincos(w_ * s);
        return terms().curvature(sin_ws, cos_ws, decay);
    }

    // The maximum's time, and the current there where the search has it.
    struct Maximum {
        long double s;
        std::optional<long double> current;
    };

    long double maximum_s() const { return find_maximum(true).s; }

    // Where di/dt falls through zero between `lo` and the end, the zero by
    // driven_crest; the current at its last evaluation point stands for the
    // current at the zero where the two differ by at most 2^-70 of it: they
    // differ by |i''| (s - at)^2 / 2 to the leading order, as i'(s) = 0. The
    // current there is F with e^(-k(s - s0)) for e^(-Rs (s - d)/L), the same
    // number. None where driven_crest cannot vouch for its zero.
    std::optional<Maximum> crest_after(const DrivenCrestSearch& search, long double lo) const {
        const std::optional<DrivenCrest> c = search.crest(lo, s1_);
        if (!c) return std::nullopt;
        const long double forced = c->sin_ws * k_ - c->cos_ws * w_;
        const long double i = (c->decay * c0_ + forced) * A_ + i_f_ * c->decay;
        const long double gap = c->s - c->at;
        if (std::fabs(c->curvature) * gap * gap <= 0x1p-69L * std::fabs(i)) return Maximum{c->s, i};
        return Maximum{c->s, std::nullopt};
    }

    // With `fast`, by driven_crest where it vouches for its zero.
    Maximum find_maximum(bool fast) const {
        const long double crest = (std::numbers::pi_v<long double> / 2) / w_;
        const long double slope_end = slope(s1_);
        if (!(slope_end < 0)) return {s1_, std::nullopt};
        if (s0_ < crest) {
            // Where di/dt > 0 at the crest beyond doubt, the zero past it
            // without computing di/dt there in extended precision.
            if (fast) {
                const DrivenCrestSearch search(terms());
                if (search.rising_at_sine_crest(crest).value_or(false))
                    if (const std::optional<Maximum> m = crest_after(search, crest)) return *m;
            }
            const long double slope_crest = slope(crest);
            if (!(slope_crest > 0)) return {at(s0_) > at(crest) ? s0_ : crest, std::nullopt};
            return {brent_root([this](long double x) { return slope(x); }, crest, s1_, slope_crest,
                               slope_end),
                    std::nullopt};
        }
        const long double slope_start = slope(s0_);
        if (!(slope_start > 0)) return {s0_, std::nullopt};
        if (fast)
            if (const std::optional<Maximum> m = crest_after(DrivenCrestSearch(terms()), s0_))
                return *m;
        return {brent_root([this](long double x) { return slope(x); }, s0_, s1_, slope_start,
                           slope_end),
                std::nullopt};
    }

    Response response_;
    long double t_k_, s0_, s1_, i_f_;
    long double w_, k_, A_, c0_, r_;
    std::optional<Turn> end_turn_;
    std::optional<long double> end_decay_;
};

}  // namespace

Pulse mains_pulse(const TPulseParams& p, const CircuitOptions& options) {
    const Response model(p, options);
    const int n = driven_half_cycles(p, options);
    const long double twice_f = 2 * options.frequency_Hz;
    Pulse pulse;
    // A decay and a conduction each half-cycle, the last decay after them.
    pulse.reserve(2 * static_cast<std::size_t>(n) + 1);
    long double last_end = 0, i_left = 0;
    for (int k = 0; k < n; ++k) {
        const long double t_k = static_cast<long double>(2 * k) / twice_f;
        const long double end = static_cast<long double>(2 * k + 1) / twice_f;
        const long double closing = t_k + model.delay();
        if (closing > last_end) {
            auto decay = std::make_unique<DecayPiece>(last_end, closing, i_left, p.R, p.L);
            i_left = decay->current(closing);
            pulse.add(std::move(decay));
        }
        auto driven = std::make_unique<DrivenPiece>(model, t_k, end - t_k, i_left);
        i_left = driven->current(end);
        pulse.add(std::move(driven));
        last_end = end;
    }
    pulse.add(std::make_unique<DecayPiece>(last_end, INFINITY, i_left, p.R, p.L));
    return pulse;
}

}  // namespace pik
