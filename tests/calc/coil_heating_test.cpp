// The coil's adiabatic heating against a numerical integration of the heat
// balance gamma c dT/dt = rho(T) j(t)^2, rho(T) = rho20 (1 + alpha (T - 20)),
// carried along with the circuit's own equations (classical Runge-Kutta,
// switching where the state says, the switch located by bisection): it
// shares nothing with the closed-form I2t nor with the formula under test.

#include "calc/coil_heating.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>

#include "calc/analysis.h"

namespace pik {
namespace {

// The capacitor's voltage, the current and the conductor's rise above 20 C.
struct State {
    long double v = 0, i = 0, rise = 0;
};

// The circuit's slopes dv/dt and di/dt at t in its present mode; `mid`, the
// middle of the present step, says which mode a clock-switched circuit is in.
using Slopes = std::function<void(long double t, long double mid, const State& y, long double& dv,
                                  long double& di)>;

struct Heat {
    long double rho20, alpha, gamma_c_a2;  // gamma c A^2
};

State rk4(const Slopes& f, const Heat& heat, const State& y, long double t, long double h) {
    const long double mid = t + h / 2;
    const auto d = [&](long double tt, const State& s) {
        State r;
        f(tt, mid, s, r.v, r.i);
        r.rise = heat.rho20 * (1 + heat.alpha * s.rise) * s.i * s.i / heat.gamma_c_a2;
        return r;
    };
    const auto add = [](const State& a, const State& b, long double k) {
        return State{a.v + k * b.v, a.i + k * b.i, a.rise + k * b.rise};
    };
    const State k1 = d(t, y), k2 = d(t + h / 2, add(y, k1, h / 2)),
                k3 = d(t + h / 2, add(y, k2, h / 2)), k4 = d(t + h, add(y, k3, h));
    return State{y.v + h / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v),
                 y.i + h / 6 * (k1.i + 2 * k2.i + 2 * k3.i + k4.i),
                 y.rise + h / 6 * (k1.rise + 2 * k2.rise + 2 * k3.rise + k4.rise)};
}

// Integrates from `y` on [0, t_end] in steps of `h`, cut at each of `marks`
// (times where the slopes change by the clock). Where `event` changes sign
// within a step, the step is cut at its zero (bisection) and `after` takes
// over.
State integrate(const Slopes& before, const Slopes& after,
                const std::function<long double(const State&)>& event, const Heat& heat, State y,
                long double t_end, long double h, std::vector<long double> marks) {
    const Slopes* f = &before;
    bool switched = !event;
    long double t = 0;
    marks.push_back(t_end);
    std::sort(marks.begin(), marks.end());
    for (const long double mark : marks) {
        while (t < mark) {
            const long double step = std::min(h, mark - t);
            State next = rk4(*f, heat, y, t, step);
            if (!switched && (event(y) > 0) != (event(next) > 0)) {
                long double lo = 0, hi = step;
                for (int j = 0; j < 64; ++j) {
                    const long double mid = (lo + hi) / 2;
                    ((event(rk4(*f, heat, y, t, mid)) > 0) == (event(y) > 0) ? lo : hi) = mid;
                }
                y = rk4(*f, heat, y, t, hi);
                t += hi;
                f = &after;
                switched = true;
                continue;
            }
            y = next;
            t += step;
        }
    }
    return y;
}

enum class Source { Mains, Bank };

struct Case {
    std::string name;
    const char* material;
    long double area_mm2;
    Source source;
    TPulseParams p;
    CircuitOptions circuit;  // the wire is set by the test
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

TPulseParams params(long double R, long double L, long double Ed, long double Ri, long double TImp,
                    long double C, long double UC, long double RiC) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.Ed = Ed;
    p.Ri = Ri;
    p.TImp = TImp;
    p.C = C;
    p.UC = UC;
    p.RiC = RiC;
    p.Um = std::sqrt(2.0L) * Ed;
    return p;
}

// The rise the heat balance integrates to over the whole pulse.
long double integrated_rise(const Case& c, const ConductorMaterial& m) {
    const TPulseParams& p = c.p;
    const long double area = c.area_mm2 * 1e-6L;
    const Heat heat{m.resistivity_ohm_m, m.alpha_per_K,
                    m.density_kg_per_m3 * m.specific_heat_J_per_kg_K * area * area};
    if (c.source == Source::Mains) {
        // A thyristor in series with the mains and a freewheeling path: the
        // k-th driven half-cycle conducts from its firing delay to its end.
        const long double F = c.circuit.frequency_Hz;
        const long double w = F == 50 ? 314.15926L : 2 * std::numbers::pi_v<long double> * F;
        const int n = c.circuit.half_cycles > 0 ? c.circuit.half_cycles : (p.TImp == 30 ? 2 : 1);
        const long double delay = c.circuit.firing_angle_deg / (360 * F);
        std::vector<long double> marks;
        for (int k = 0; k < n; ++k) {
            marks.push_back(2 * k / (2 * F) + delay);
            marks.push_back((2 * k + 1) / (2 * F));
        }
        const Slopes slopes = [&](long double t, long double mid, const State& y, long double&,
                                  long double& di) {
            const long double period = 1 / F;
            const int k = static_cast<int>(std::floor(mid * F));
            const long double s = t - k * period, s_mid = mid - k * period;
            const bool driven = k < n && s_mid >= delay && s_mid < period / 2;
            di = driven ? (p.Um * std::sin(w * s) - (p.R + p.Ri) * y.i) / p.L : -p.R * y.i / p.L;
        };
        const long double tau = p.L / p.R;
        const long double end = marks.back() + 25 * tau;
        return integrate(slopes, slopes, nullptr, heat, {}, end, end / 400000, marks).rise;
    }
    const long double Rt = p.R + p.RiC;
    const Slopes ring = [&](long double, long double, const State& y, long double& dv,
                            long double& di) {
        dv = -y.i / p.C;
        di = (y.v - Rt * y.i) / p.L;
    };
    const Slopes off = [](long double, long double, const State&, long double& dv,
                          long double& di) { dv = di = 0; };
    const Slopes freewheel = [&](long double, long double, const State& y, long double& dv,
                                 long double& di) {
        dv = 0;
        di = -Rt * y.i / p.L;
    };
    // The slowest decay of the discharge sets how long it lasts.
    const long double disc = Rt * Rt - 4 * p.L / p.C;
    const long double slowest =
        disc > 0 ? 2 * p.L / (Rt - std::sqrt(disc)) : std::max(2 * p.L / Rt, p.L / Rt);
    const long double end = 40 * slowest;
    const State start{p.UC, 0, 0};
    const long double h = end / 400000;
    switch (c.circuit.bank_switch) {
        case BankSwitch::Gap:
            return integrate(ring, ring, nullptr, heat, start, end, h, {}).rise;
        case BankSwitch::Thyristor:
            // The first current zero after the start; the current rises first.
            return integrate(ring, off,
                             [](const State& y) { return y.i > 0   ? 1.0L
                                                         : y.v > 0 ? 1
                                                                   : -1; }, heat,
                             start, end, h, {})
                .rise;
        case BankSwitch::Crowbar:
            return integrate(ring, freewheel, [](const State& y) { return y.v; }, heat, start, end,
                             h, {})
                .rise;
    }
    return NAN;
}

class CoilHeating : public ::testing::TestWithParam<Case> {};

TEST_P(CoilHeating, MatchesTheIntegratedHeatBalance) {
    const Case& c = GetParam();
    const ConductorMaterial* m = find_conductor_material(c.material);
    ASSERT_NE(m, nullptr);
    CircuitOptions o = c.circuit;
    o.wire = CoilWire{m, c.area_mm2 * 1e-6L};
    const PulseAnalysis a = analyse_pulse(c.p, c.source == Source::Bank, o, false);
    ASSERT_TRUE(a.coil_temperature_rise_K.available()) << a.coil_temperature_rise_K.reason;
    ASSERT_TRUE(a.coil_resistance_hot_ohm.available()) << a.coil_resistance_hot_ohm.reason;
    const long double rise = integrated_rise(c, *m);
    // A rise where the resistivity's growth matters, so that a linear
    // formula would fail.
    EXPECT_GT(rise, 5.0L);
    EXPECT_NEAR(static_cast<double>(*a.coil_temperature_rise_K.value / rise), 1.0, 1e-6)
        << static_cast<double>(rise);
    // The hot resistance is the cold one scaled as the resistivity is.
    EXPECT_NEAR(static_cast<double>(*a.coil_resistance_hot_ohm.value /
                                    (c.p.R * (1 + m->alpha_per_K * rise))),
                1.0, 1e-6);
    // The wire does not change the current.
    const PulseAnalysis cold = analyse_pulse(c.p, c.source == Source::Bank, c.circuit, false);
    EXPECT_EQ(*cold.i2t_A2s.value, *a.i2t_A2s.value);
    EXPECT_EQ(*cold.exact_peak_current_A.value, *a.exact_peak_current_A.value);
    EXPECT_FALSE(cold.coil_temperature_rise_K.available());
    EXPECT_EQ(cold.coil_temperature_rise_K.reason, kNoCoilWire);
    EXPECT_EQ(cold.coil_resistance_hot_ohm.reason, kNoCoilWire);
}

const TPulseParams kWindow = params(0.1L, 0.001L, 220, 0.25L, 10, 0.001L, 300, 0.15L);

INSTANTIATE_TEST_SUITE_P(
    MaterialsAreasCircuits, CoilHeating,
    ::testing::Values(Case{"CopperOneMm2WindowMains", "copper", 1, Source::Mains, kWindow, {}},
                      Case{"AluminiumHalfMm2ThirtyMs",
                           "aluminium",
                           0.5L,
                           Source::Mains,
                           params(0.1L, 0.001L, 220, 0.25L, 30, 0.001L, 300, 0.15L),
                           {}},
                      Case{"CopperSixtyHzFiredAtSixtyDegrees", "copper", 0.35L, Source::Mains,
                           params(0.05L, 0.002L, 230, 0.05L, 10, 0.001L, 300, 0.15L),
                           CircuitOptions{
                               .frequency_Hz = 60, .firing_angle_deg = 60, .half_cycles = 3}},
                      Case{"CopperSlowLoadFreewheelTail",
                           "copper",
                           0.25L,
                           Source::Mains,
                           params(0.5L, 0.02L, 220, 0.25L, 10, 0.001L, 300, 0.15L),
                           {}},
                      Case{"AluminiumTenthMm2RingingGap", "aluminium", 0.1L, Source::Bank, kWindow,
                           CircuitOptions{.bank_switch = BankSwitch::Gap}},
                      Case{"CopperOverdampedBank", "copper", 0.02L, Source::Bank,
                           params(2, 0.001L, 220, 0.25L, 10, 0.001L, 300, 0.15L),
                           CircuitOptions{.bank_switch = BankSwitch::Gap}},
                      Case{"CopperThyristorBank", "copper", 0.06L, Source::Bank, kWindow,
                           CircuitOptions{.bank_switch = BankSwitch::Thyristor}},
                      Case{"AluminiumCrowbarBank", "aluminium", 0.12L, Source::Bank, kWindow,
                           CircuitOptions{.bank_switch = BankSwitch::Crowbar}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CoilMaterials, KnownByNameOnly) {
    for (const char* name : {"copper", "aluminium"}) {
        const ConductorMaterial* m = find_conductor_material(name);
        ASSERT_NE(m, nullptr) << name;
        EXPECT_STREQ(m->name, name);
    }
    for (const char* name : {"Copper", "aluminum", "", "copper "})
        EXPECT_EQ(find_conductor_material(name), nullptr) << name;
    EXPECT_EQ(conductor_material_names(), "copper or aluminium");
}

}  // namespace
}  // namespace pik
