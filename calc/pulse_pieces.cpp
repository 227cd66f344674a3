#include "pulse_pieces.h"

#include "checked.h"
#include "decay_integral.h"
#include "min_max.h"

namespace pik {

long double DecayPiece::current(long double t) const {
    return exp(((-R_) * (t - start())) / L_) * i0_;
}

// i0^power over the length d times (1 - e^(-x))/x, x = power R d / L; over
// the whole decay i0^power L / (power R). The second i0 multiplies last, so
// that only an integral beyond the format overflows, not i0^2.
long double DecayPiece::integral(int power, long double T) const {
    const long double until = pik::fmin(T, end());
    if (std::isinf(until)) {
        const long double charge = i0_ * (L_ / (power * R_));
        return power == 1 ? charge : i0_ * charge;
    }
    const long double length = until - start();
    const long double charge = i0_ * length * relative_decay_integral(power * R_ * length / L_);
    return power == 1 ? charge : i0_ * charge;
}

// |i| = level at t0 + (L/R) ln(|i0| / level).
std::optional<long double> DecayPiece::last_time_at_least(long double level) const {
    if (!(std::fabs(i0_) >= level)) return std::nullopt;
    return std::fmin(start() + L_ / R_ * pik::log(std::fabs(i0_) / level), end());
}

long double Pulse::current(long double t) const {
    for (const auto& piece : pieces_)
        if (t <= piece->end()) return piece->current(t);
    return 0;
}

namespace {

// Whether a and b are within 2^-50 of the larger in magnitude, or either is
// not a number.
bool near_tie(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) return true;
    return std::fabs(a - b) <= 0x1p-50L * std::fmax(std::fabs(a), std::fabs(b));
}

}  // namespace

PulsePeak Pulse::exact_peak() const {
    std::optional<PulsePeak> best;
    bool tie = false;
    for (const auto& piece : pieces_) {
        const std::optional<PulsePeak> m = piece->maximum();
        if (!m) continue;
        if (best) tie = tie || near_tie(best->current_A, m->current_A);
        if (!best || !(best->current_A > m->current_A)) best = m;
    }
    if (tie) {
        best.reset();
        for (const auto& piece : pieces_)
            if (const std::optional<PulsePeak> m = piece->maximum_by_bracketing())
                if (!best || !(best->current_A > m->current_A)) best = m;
    }
    return best.value_or(PulsePeak{0, 0});
}

long double Pulse::integral(int power, long double T) const {
    long double sum = 0;
    for (const auto& piece : pieces_)
        if (piece->start() < T) sum += piece->integral(power, T);
    return sum;
}

long double Pulse::abs_charge() const {
    long double sum = 0;
    for (const auto& piece : pieces_) sum += piece->abs_charge();
    return sum;
}

SteepestSlope Pulse::steepest() const {
    SteepestSlope best;
    for (const auto& piece : pieces_) {
        const SteepestSlope s = piece->steepest();
        if (s.slope_A_per_s > best.slope_A_per_s) best = s;
    }
    return best;
}

long double Pulse::end_time(long double level) const {
    for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece)
        if (const std::optional<long double> t = (*piece)->last_time_at_least(level)) return *t;
    return 0;
}

}  // namespace pik
