// The analysis of the generalised circuits against an independent ODE
// integration of each circuit (classical Runge-Kutta on the circuit's own
// equations, switching where the state says, events located by bisection),
// which shares nothing with the closed forms: the switched bank's figures,
// the generalised mains, the rating windows, di/dt and the pulse's end; and
// the window's initial bank against the figures an engineer computed for it.

#include <gtest/gtest.h>
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define PIK_HAS_ADDRESS_SPACE_LIMIT 1
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "calc/analysis.h"

namespace pik {
namespace {

// The state the integration carries: the capacitor's voltage, the current,
// and the running integrals of i, |i| and i^2.
struct State {
    long double v = 0, i = 0, q = 0, abs_q = 0, i2t = 0;
};

// di/dt and dv/dt of the circuit in its present mode.
using Slopes = std::function<void(long double t, long double v, long double i, long double& dv,
                                  long double& di)>;

State rk4_step(const Slopes& f, const State& y, long double t, long double h, long double sign) {
    const auto derivative = [&](long double tt, const State& s) {
        State d;
        f(tt, s.v, s.i, d.v, d.i);
        d.q = s.i;
        d.abs_q = sign * s.i;
        d.i2t = s.i * s.i;
        return d;
    };
    const auto add = [](const State& a, const State& d, long double k) {
        return State{a.v + k * d.v, a.i + k * d.i, a.q + k * d.q, a.abs_q + k * d.abs_q,
                     a.i2t + k * d.i2t};
    };
    const State k1 = derivative(t, y);
    const State k2 = derivative(t + h / 2, add(y, k1, h / 2));
    const State k3 = derivative(t + h / 2, add(y, k2, h / 2));
    const State k4 = derivative(t + h, add(y, k3, h));
    State r = y;
    r.v += h / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v);
    r.i += h / 6 * (k1.i + 2 * k2.i + 2 * k3.i + k4.i);
    r.q += h / 6 * (k1.q + 2 * k2.q + 2 * k3.q + k4.q);
    r.abs_q += h / 6 * (k1.abs_q + 2 * k2.abs_q + 2 * k3.abs_q + k4.abs_q);
    r.i2t += h / 6 * (k1.i2t + 2 * k2.i2t + 2 * k3.i2t + k4.i2t);
    return r;
}

// What the integration saw of a pulse.
struct Observed {
    long double peak = 0, peak_t = 0;
    long double q = 0, abs_q = 0, i2t = 0;
    long double v_min = 0, v_min_t = 0, i_min = 0, i_min_t = 0;
    long double event_t = NAN, event_i = NAN, event_v = NAN, i2t_at_event = NAN;
    long double steepest = 0;
    std::vector<std::pair<long double, long double>> i2t_at;  // (time, I2t) at the marks
    long double last_above_t = 0;                             // of `level`

    long double i2t_until(long double mark) const {
        for (const auto& [t, v] : i2t_at)
            if (t == mark) return v;
        ADD_FAILURE() << "no mark at " << static_cast<double>(mark);
        return NAN;
    }
};

// Integrates on [0, t_end] with steps of at most h, stopping exactly at each
// mark. `event` changes sign where the circuit switches; the step is then cut
// at its zero, found by bisection, and `after` gives the slopes from there on.
// The current's zeros cut the steps too, so that |i| integrates piece by piece.
// `segment`, where given, is told each stretch between marks before it is
// integrated.
Observed integrate(Slopes before, Slopes after, std::function<long double(const State&)> event,
                   State y, long double t_end, long double h, std::vector<long double> marks,
                   long double level,
                   std::function<void(long double, long double)> segment = nullptr) {
    Observed o;
    Slopes f = std::move(before);
    bool switched = false;
    long double t = 0;
    marks.push_back(t_end);
    std::sort(marks.begin(), marks.end());
    const auto slope_of = [&](long double tt, const State& s) {
        long double dv, di;
        f(tt, s.v, s.i, dv, di);
        return di;
    };
    for (long double mark : marks) {
        if (segment && t < mark) segment(t, mark);
        while (t < mark) {
            const long double step = std::min(h, mark - t);
            const long double sign = y.i > 0 ? 1 : y.i < 0 ? -1 : (slope_of(t, y) >= 0 ? 1 : -1);
            State next = rk4_step(f, y, t, step, sign);
            // The first of: the switch's event, a current zero, a turn of the current.
            // g(state, time) changing sign within the step: the step's
            // fraction where it does, by bisection; 2 where it does not.
            const auto crossing = [&](auto g) -> long double {
                const bool start = g(y, t) > 0;
                if (start == (g(next, t + step) > 0) || g(y, t) == 0) return 2;
                long double lo = 0, hi = 1;
                for (int j = 0; j < 64; ++j) {
                    const long double mid = (lo + hi) / 2;
                    ((g(rk4_step(f, y, t, mid * step, sign), t + mid * step) > 0) == start ? lo
                                                                                           : hi) =
                        mid;
                }
                return hi;
            };
            const long double at_event =
                switched ? 2 : crossing([&](const State& x, long double) { return event(x); });
            const long double at_zero = crossing([](const State& x, long double) { return x.i; });
            const long double at_turn =
                crossing([&](const State& x, long double tt) { return slope_of(tt, x); });
            const long double first = std::min({at_event, at_zero, at_turn});
            if (first <= 1) next = rk4_step(f, y, t, first * step, sign);
            const long double t_next = first <= 1 ? t + first * step : t + step;
            // |di/dt| at both ends of the step, in the step's own mode.
            o.steepest = std::max(
                {o.steepest, std::fabs(slope_of(t, y)), std::fabs(slope_of(t_next, next))});
            if (next.i > o.peak) o.peak = next.i, o.peak_t = t_next;
            if (next.i < o.i_min) o.i_min = next.i, o.i_min_t = t_next;
            if (next.v < o.v_min) o.v_min = next.v, o.v_min_t = t_next;
            if (std::fabs(y.i) >= level && std::fabs(next.i) < level) {
                long double lo = 0, hi = t_next - t;
                for (int j = 0; j < 64; ++j) {
                    const long double mid = (lo + hi) / 2;
                    (std::fabs(rk4_step(f, y, t, mid, sign).i) >= level ? lo : hi) = mid;
                }
                o.last_above_t = t + lo;
            }
            y = next;
            t = t_next;
            if (first == at_event && first <= 1) {
                switched = true;
                f = after;
                o.event_t = t, o.event_i = y.i, o.event_v = y.v, o.i2t_at_event = y.i2t;
            }
        }
        o.i2t_at.push_back({mark, y.i2t});
    }
    o.q = y.q, o.abs_q = y.abs_q, o.i2t = y.i2t;
    o.steepest = std::max(o.steepest, std::fabs(slope_of(t, y)));
    return o;
}

long double rel(long double x, long double reference) {
    if (x == 0 && reference == 0) return 0;
    return std::fabs(x - reference) / std::fabs(reference);
}

long double value(const AnalysisValue& v) {
    EXPECT_TRUE(v.available()) << v.reason;
    return v.value.value_or(NAN);
}

TPulseParams bank(long double R, long double L, long double C, long double UC, long double RiC) {
    TPulseParams p;
    p.R = R, p.L = L, p.C = C, p.UC = UC, p.RiC = RiC;
    return p;
}

Observed integrate_bank(const TPulseParams& p, BankSwitch s, long double t_end, long double h,
                        long double level) {
    const long double Rt = p.R + p.RiC, L = p.L, C = p.C;
    const Slopes ring = [=](long double, long double v, long double i, long double& dv,
                            long double& di) {
        dv = -i / C;
        di = (v - Rt * i) / L;
    };
    const Slopes stopped = [](long double, long double, long double, long double& dv,
                              long double& di) { dv = di = 0; };
    const Slopes diode = [=](long double, long double, long double i, long double& dv,
                             long double& di) {
        dv = 0;
        di = -Rt * i / L;
    };
    State y;
    y.v = p.UC;
    switch (s) {
        case BankSwitch::Gap:
            return integrate(
                ring, ring, [](const State&) { return 1.0L; }, y, t_end, h, {0.01L, 1.0L / 120},
                level);
        case BankSwitch::Thyristor:
            return integrate(
                ring, stopped, [](const State& x) { return x.i; }, y, t_end, h, {0.01L, 1.0L / 120},
                level);
        case BankSwitch::Crowbar:
            break;
    }
    return integrate(
        ring, diode, [](const State& x) { return x.v; }, y, t_end, h, {0.01L, 1.0L / 120}, level);
}

struct BankCase {
    std::string name;
    TPulseParams params;
    BankSwitch bank_switch;
    friend void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchedBank : public ::testing::TestWithParam<BankCase> {};

TEST_P(SwitchedBank, AgreesWithTheIntegratedCircuit) {
    const BankCase& c = GetParam();
    const TPulseParams& p = c.params;
    CircuitOptions options;
    options.bank_switch = c.bank_switch;
    const PulseAnalysis a = analyse_pulse(p, true, options, false);
    const long double peak = value(a.exact_peak_current_A);
    const long double Rt = p.R + p.RiC;
    // Long enough for the slowest decay to fall by e^-60, steps far below its scales.
    const long double alpha = Rt / (2 * p.L), w0 = 1 / std::sqrt(p.L * p.C);
    const long double slowest = a.regime == PulseRegime::Oscillatory
                                    ? alpha
                                    : w0 * w0 / (alpha + std::sqrt(alpha * alpha + w0 * w0));
    const long double t_end = 30 / slowest;
    const long double h = std::min(1 / (1000 * std::max(w0, 2 * alpha)), t_end / 100000);
    const Observed o = integrate_bank(p, c.bank_switch, t_end, h, peak / 100);

    EXPECT_LT(rel(peak, o.peak), 1e-9L);
    EXPECT_LT(rel(value(a.i2t_A2s), o.i2t), 1e-8L);
    EXPECT_LT(rel(value(a.charge_C), o.q), 1e-8L);
    EXPECT_LT(rel(value(a.abs_charge_C), o.abs_q), 1e-8L);
    EXPECT_LT(rel(value(a.i2t_10ms_A2s), o.i2t_until(0.01L)), 1e-8L);
    EXPECT_LT(rel(value(a.i2t_8_3ms_A2s), o.i2t_until(1.0L / 120)), 1e-8L);
    EXPECT_LT(rel(value(a.di_dt_max_A_per_s), o.steepest), 1e-12L);
    EXPECT_EQ(value(a.di_dt_max_time_s), 0);
    EXPECT_LT(rel(value(a.pulse_end_s), o.last_above_t), 1e-7L);
    // Wherever the whole energy ends in Rt (every switch but the thyristor).
    if (c.bank_switch != BankSwitch::Thyristor || a.regime != PulseRegime::Oscillatory) {
        EXPECT_LT(rel(Rt * value(a.i2t_A2s), p.C * p.UC * p.UC / 2), 1e-14L);
    }

    const bool rings = a.regime == PulseRegime::Oscillatory;
    if (!rings) {
        EXPECT_EQ(value(a.reversal), 0);
        EXPECT_EQ(a.ring_frequency_Hz.reason, kAperiodicDischarge);
        EXPECT_LT(rel(value(a.charge_C), p.C * p.UC), 1e-14L);
    }
    const char* gap_reason = c.bank_switch != BankSwitch::Gap ? kNotThisSwitch
                             : !rings                         ? kAperiodicDischarge
                                                              : nullptr;
    const char* thyristor_reason = c.bank_switch != BankSwitch::Thyristor ? kNotThisSwitch
                                   : !rings                               ? kAperiodicDischarge
                                                                          : nullptr;
    const char* crowbar_reason = c.bank_switch != BankSwitch::Crowbar ? kNotThisSwitch
                                 : !rings                             ? kAperiodicDischarge
                                                                      : nullptr;
    for (const auto& [v, reason] : {std::pair{&a.bank_voltage_min_V, gap_reason},
                                    {&a.reverse_current_peak_A, gap_reason},
                                    {&a.conduction_end_s, thyristor_reason},
                                    {&a.bank_voltage_left_V, thyristor_reason},
                                    {&a.crowbar_time_s, crowbar_reason},
                                    {&a.diode_i2t_A2s, crowbar_reason}}) {
        EXPECT_EQ(v->available(), reason == nullptr);
        if (reason) {
            EXPECT_EQ(v->reason, reason);
        }
    }
    if (!rings) return;

    EXPECT_LT(rel(value(a.ring_period_s), 1 / value(a.ring_frequency_Hz)), 1e-18L);
    switch (c.bank_switch) {
        case BankSwitch::Gap:
            EXPECT_LT(rel(value(a.bank_voltage_min_V), o.v_min), 1e-9L);
            EXPECT_LT(rel(value(a.bank_voltage_min_time_s), o.v_min_t), 1e-9L);
            EXPECT_LT(rel(value(a.reverse_current_peak_A), o.i_min), 1e-9L);
            EXPECT_LT(rel(value(a.reverse_current_peak_time_s), o.i_min_t), 1e-8L);
            EXPECT_LT(rel(value(a.reversal), -o.v_min / p.UC), 1e-9L);
            // The ring's period: twice the time between the first two current zeros.
            EXPECT_LT(rel(2 * value(a.bank_voltage_min_time_s), value(a.ring_period_s)), 1e-15L);
            EXPECT_LT(rel(value(a.charge_C), p.C * p.UC), 1e-14L);
            break;
        case BankSwitch::Thyristor:
            EXPECT_LT(rel(value(a.conduction_end_s), o.event_t), 1e-9L);
            EXPECT_LT(rel(value(a.bank_voltage_left_V), o.event_v), 1e-9L);
            // The charge moved leaves the bank at its reversed voltage.
            EXPECT_LT(rel(value(a.charge_C), p.C * (p.UC - value(a.bank_voltage_left_V))), 1e-14L);
            EXPECT_EQ(value(a.abs_charge_C), value(a.charge_C));
            break;
        case BankSwitch::Crowbar:
            EXPECT_LT(rel(value(a.crowbar_time_s), o.event_t), 1e-9L);
            EXPECT_LT(rel(value(a.crowbar_current_A), o.event_i), 1e-9L);
            EXPECT_LT(rel(value(a.diode_i2t_A2s), o.i2t - o.i2t_at_event), 1e-8L);
            EXPECT_EQ(value(a.reversal), 0);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Regimes, SwitchedBank,
    ::testing::Values(
        BankCase{"InitialBankGap", bank(0.1L, 0.001L, 0.001L, 300, 0.15L), BankSwitch::Gap},
        BankCase{"InitialBankThyristor", bank(0.1L, 0.001L, 0.001L, 300, 0.15L),
                 BankSwitch::Thyristor},
        BankCase{"InitialBankCrowbar", bank(0.1L, 0.001L, 0.001L, 300, 0.15L), BankSwitch::Crowbar},
        BankCase{"LightlyDampedGap", bank(0.02L, 0.001L, 0.001L, 300, 0.02L), BankSwitch::Gap},
        BankCase{"HeavilyDampedThyristor", bank(1.7L, 0.001L, 0.001L, 300, 0.1L),
                 BankSwitch::Thyristor},
        BankCase{"KilovoltBankCrowbar", bank(0.05L, 5e-5L, 0.0004L, 4000, 0.01L),
                 BankSwitch::Crowbar},
        BankCase{"OverdampedThyristor", bank(5, 0.001L, 0.001L, 300, 0.15L), BankSwitch::Thyristor},
        BankCase{"OverdampedCrowbar", bank(5, 0.001L, 0.001L, 300, 0.15L), BankSwitch::Crowbar},
        BankCase{"CriticalGap", bank(1.85L, 0.001L, 0.001L, 300, 0.15L), BankSwitch::Gap}),
    [](const auto& info) { return info.param.name; });

// The window's initial bank (R 0.1, L 0.001, C 1000 uF, UC 300, RiC 0.15):
// the figures an engineer computed independently, to the digits they gave,
// held against the integrated circuit, which the table above holds the
// analysis to.
TEST(InitialBankFigures, AsComputedByHand) {
    const TPulseParams p = bank(0.1L, 0.001L, 0.001L, 300, 0.15L);
    const auto within = [](long double x, long double given, long double last_digit) {
        return std::fabs(x - given) <= last_digit / 2;
    };
    const long double h = 1e-6L, t_end = 0.15L;
    const Observed gap = integrate_bank(p, BankSwitch::Gap, t_end, h, 1);
    EXPECT_TRUE(within(gap.i2t, 180, 1));
    EXPECT_TRUE(within(gap.abs_q, 1.5356L, 1e-4L)) << static_cast<double>(gap.abs_q);
    EXPECT_TRUE(within(-gap.v_min / 300, 0.67314L, 1e-5L));
    EXPECT_TRUE(within(gap.v_min, -201.94L, 1e-2L));
    EXPECT_TRUE(within(gap.i_min, -168.32L, 1e-2L));
    EXPECT_TRUE(within(1 / (2 * gap.v_min_t), 157.91L, 1e-2L));
    const Observed thyristor = integrate_bank(p, BankSwitch::Thyristor, t_end, h, 1);
    EXPECT_TRUE(within(thyristor.event_t, 3.1664e-3L, 1e-7L));
    EXPECT_TRUE(within(thyristor.i2t, 98.439L, 1e-3L));
    EXPECT_TRUE(within(thyristor.q, 0.50194L, 1e-5L));
    EXPECT_TRUE(within(thyristor.event_v, -201.94L, 1e-2L));
    const Observed crowbar = integrate_bank(p, BankSwitch::Crowbar, t_end, h, 1);
    EXPECT_TRUE(within(crowbar.event_t, 1.7095e-3L, 1e-7L));
    EXPECT_TRUE(within(crowbar.event_i, 242.28L, 1e-2L));
    EXPECT_TRUE(within(crowbar.i2t, 180, 1));
    EXPECT_TRUE(within(crowbar.i2t - crowbar.i2t_at_event, 117.40L, 1e-2L));
    EXPECT_TRUE(within(crowbar.q, 1.2691L, 1e-4L));
}

// The generalised mains: conduction from t_k + alpha/(360 F) to the end of
// each of N driven half-cycles, free decay through R otherwise.
struct MainsCase {
    std::string name;
    long double R, L, frequency, alpha;
    int half_cycles;
    friend void PrintTo(const MainsCase& c, std::ostream* os) { *os << c.name; }
};

class GeneralisedMains : public ::testing::TestWithParam<MainsCase> {};

TEST_P(GeneralisedMains, AgreesWithTheIntegratedCircuit) {
    const MainsCase& c = GetParam();
    TPulseParams p;
    p.R = c.R, p.L = c.L, p.Ri = 0.25L, p.Ed = 230, p.Um = std::sqrt(2.0L) * 230;
    CircuitOptions o;
    o.frequency_Hz = c.frequency, o.firing_angle_deg = c.alpha, o.half_cycles = c.half_cycles;
    const PulseAnalysis a = analyse_pulse(p, false, o, true);
    const long double w =
        c.frequency == 50 ? 314.15926L : 2 * std::numbers::pi_v<long double> * c.frequency;
    const long double half = 1 / (2 * c.frequency), delay = c.alpha / (360 * c.frequency);
    std::vector<long double> marks{0.01L, 1.0L / 120};
    for (int k = 0; k < c.half_cycles; ++k) {
        marks.push_back(2 * k * half + delay);
        marks.push_back((2 * k + 1) * half);
    }
    // Marks cut every change of mode: a stretch conducts if its middle does.
    struct Mode {
        bool conducting = false;
        long double t_k = 0;
    };
    const auto mode = std::make_shared<Mode>();
    const auto segment = [=](long double lo, long double hi) {
        const long double mid = (lo + hi) / 2;
        const int k = static_cast<int>(std::floor(mid / (2 * half)));
        mode->t_k = 2 * k * half;
        mode->conducting = k < c.half_cycles && mid > mode->t_k + delay && mid < mode->t_k + half;
    };
    const Slopes f = [=](long double t, long double, long double i, long double& dv,
                         long double& di) {
        dv = 0;
        if (mode->conducting)
            di = (p.Um * std::sin(w * (t - mode->t_k)) - (p.R + p.Ri) * i) / p.L;
        else
            di = -p.R * i / p.L;
    };
    const long double peak = value(a.exact_peak_current_A);
    const Observed obs = integrate(
        f, f, [](const State&) { return 1.0L; }, State{}, a.span_s, 1 / (c.frequency * 40000),
        marks, peak / 100, segment);
    // The grid: 200 steps a period, the waveform's samples on it.
    EXPECT_EQ(a.waveform.size(), 10002u);
    EXPECT_NEAR(static_cast<double>(a.span_s), 10001 / (200 * c.frequency), 1e-15);
    EXPECT_LT(rel(peak, obs.peak), 1e-9L);
    EXPECT_LT(std::fabs(value(a.exact_peak_time_s) - obs.peak_t), 1e-5L / c.frequency);
    EXPECT_LT(rel(value(a.span.i2t_A2s), obs.i2t), 1e-9L);
    EXPECT_LT(rel(value(a.span.charge_C), obs.q), 1e-9L);
    EXPECT_LT(rel(value(a.i2t_10ms_A2s), obs.i2t_until(0.01L)), 1e-9L);
    EXPECT_LT(rel(value(a.i2t_8_3ms_A2s), obs.i2t_until(1.0L / 120)), 1e-9L);
    EXPECT_LT(
        rel(value(a.equivalent_half_sine_10ms_A), std::sqrt(2 * obs.i2t_until(0.01L) / 0.01L)),
        1e-9L);
    EXPECT_LT(rel(value(a.di_dt_max_A_per_s), obs.steepest), 1e-6L);
    EXPECT_LT(rel(value(a.pulse_end_s), obs.last_above_t), 1e-8L);
    // The whole pulse: the span's and the free decay's closed-form tail.
    const long double at_span = a.waveform.back().i, tau = p.L / p.R;
    EXPECT_LT(rel(value(a.i2t_A2s), value(a.span.i2t_A2s) + at_span * at_span * tau / 2), 1e-15L);
    EXPECT_LT(rel(value(a.charge_C), value(a.span.charge_C) + at_span * tau), 1e-15L);
    EXPECT_EQ(value(a.abs_charge_C), value(a.charge_C));
    EXPECT_EQ(a.span.complete, value(a.pulse_end_s) <= a.span_s);
    // The current never goes negative in this circuit.
    for (const WaveformPoint& s : a.waveform) ASSERT_GE(s.i, 0) << s.t;
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, GeneralisedMains,
    ::testing::Values(MainsCase{"At60HzFired60Degrees", 0.5L, 0.02L, 60, 60, 1},
                      MainsCase{"At60HzFired60DegreesThreeHalfCycles", 0.5L, 0.02L, 60, 60, 3},
                      MainsCase{"At50HzNoDelayFourHalfCycles", 0.1L, 0.001L, 50, 0, 4},
                      MainsCase{"At50HzFiredLate", 0.3L, 0.01L, 50, 150, 2},
                      MainsCase{"At400HzTenHalfCycles", 1, 0.001L, 400, 30, 10},
                      MainsCase{"At16HzFiredAfterTheCrest", 0.2L, 0.005L, 16.7L, 120, 2}),
    [](const auto& info) { return info.param.name; });

// A pulse longer than the span says so: the span's integrals are a part.
TEST(GeneralisedMains, LongTimeConstantEndsBeyondTheSpan) {
    TPulseParams p;
    p.R = 0.01L, p.L = 0.25L, p.Ri = 0.25L, p.Ed = 220, p.Um = std::sqrt(2.0L) * 220, p.TImp = 10;
    const PulseAnalysis a = analyse_pulse(p, false, false);
    EXPECT_FALSE(a.span.complete);
    EXPECT_GT(value(a.pulse_end_s), a.span_s);
    EXPECT_LT(value(a.span.i2t_A2s), 0.2L * value(a.i2t_A2s));
}

// The longest mains pulse the inputs allow, 10000 half-cycles, in bounded
// memory: its charge is that many times one half-cycle's when the current has
// died out before each closing (L/R far below the half-cycle). Run in a child
// with its address space capped, where a cost in the square of the count would
// run out of memory.
TEST(GeneralisedMains, TenThousandHalfCyclesInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the cap";
#elif !defined(PIK_HAS_ADDRESS_SPACE_LIMIT)
    GTEST_SKIP() << "no setrlimit on this system (Windows) to cap the address space with";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto check = [] {
        const rlimit cap{512L << 20, 512L << 20};
        if (setrlimit(RLIMIT_AS, &cap) != 0) std::_Exit(2);
        TPulseParams p;
        p.R = 1, p.L = 1e-4L, p.Ri = 0.25L, p.Ed = 220, p.Um = std::sqrt(2.0L) * 220;
        CircuitOptions o;
        o.half_cycles = 1;
        const long double one = value(analyse_pulse(p, false, o, false).charge_C);
        o.half_cycles = 10000;
        const long double many = value(analyse_pulse(p, false, o, false).charge_C);
        std::_Exit(rel(many, 10000 * one) < 1e-12L ? 0 : 1);
    };
    EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace pik
