// Both current models against a numerical solution of the circuit's own
// differential equation, so that a wrong closed form cannot pass.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "calc/capacitor.h"
#include "calc/mains.h"
#include "ode_reference.h"

namespace pik {
namespace {

using test::State2;

constexpr long double kOmega = 314.15926L;

struct MainsCase {
    std::string name;
    long double R, L, Ri, Ed, TImp;
    friend void PrintTo(const MainsCase& c, std::ostream* os) { *os << c.name; }
};

class MainsAgainstOde : public ::testing::TestWithParam<MainsCase> {};

// L di/dt + Rs i = Um sin(w (t - start)) while a half-cycle drives the load
// (from 0 to 10 ms and, for 30 ms pulses, from 20 to 30 ms), with
// Rs = R + Ri; L di/dt + R i = 0 while the mains is off.
TEST_P(MainsAgainstOde, MatchesIntegratedCurrent) {
    const MainsCase& c = GetParam();
    TPulseParams p;
    p.R = c.R;
    p.L = c.L;
    p.Ri = c.Ri;
    p.Ed = c.Ed;
    p.TImp = c.TImp;
    p.Um = std::sqrt(2.0L) * c.Ed;
    const bool two = c.TImp == 30;
    // The segment being integrated decides whether the mains drives it.
    bool driven = false;
    long double start = 0;
    auto f = [&](long double t, State2 y) -> State2 {
        if (driven) return {(p.Um * std::sin(kOmega * (t - start)) - (p.R + p.Ri) * y.a) / p.L, 0};
        return {-p.R * y.a / p.L, 0};
    };
    long double scale = 0;
    for (long double t : {0.002L, 0.005L, 0.01L, 0.015L, 0.02L, 0.025L, 0.03L, 0.04L})
        scale = std::max(scale, std::fabs(CurrentGI(p, t)));
    ASSERT_GT(scale, 0);

    // Integrate piecewise so no RK4 step straddles a switching instant.
    State2 y{0, 0};
    long double t = 0;
    for (long double next : {0.002L, 0.005L, 0.01L, 0.015L, 0.02L, 0.025L, 0.03L, 0.04L}) {
        const long double middle = (t + next) / 2;
        driven = middle < 0.01L || (two && middle > 0.02L && middle < 0.03L);
        start = middle < 0.01L ? 0.0L : 0.02L;
        y = test::integrate_rk4(f, y, t, next, 20000);
        t = next;
        EXPECT_NEAR(static_cast<double>(CurrentGI(p, t) / scale), static_cast<double>(y.a / scale),
                    1e-9)
            << "t = " << static_cast<double>(t);
    }
}

INSTANTIATE_TEST_SUITE_P(Circuits, MainsAgainstOde,
                         ::testing::Values(MainsCase{"Defaults10ms", 0.1L, 0.001L, 0.25L, 220, 10},
                                           MainsCase{"Defaults30ms", 0.1L, 0.001L, 0.25L, 220, 30},
                                           MainsCase{"Resistive30ms", 5, 0.0005L, 1, 100, 30},
                                           MainsCase{"Inductive30ms", 0.02L, 0.05L, 0.01L, 220, 30},
                                           MainsCase{"Inductive10ms", 0.3L, 0.02L, 0.1L, 127, 10}),
                         [](const auto& info) { return info.param.name; });

struct CapacitorCase {
    std::string name;
    long double R, L, RiC, C, UC;
    DischargeRegime regime;
    friend void PrintTo(const CapacitorCase& c, std::ostream* os) { *os << c.name; }
};

class CapacitorAgainstOde : public ::testing::TestWithParam<CapacitorCase> {};

// L di/dt = v - Rt i, C dv/dt = -i, v(0) = UC, i(0) = 0, Rt = R + RiC.
TEST_P(CapacitorAgainstOde, MatchesIntegratedCurrentAndRegime) {
    const CapacitorCase& c = GetParam();
    TPulseParams p;
    p.R = c.R;
    p.L = c.L;
    p.RiC = c.RiC;
    p.C = c.C;
    p.UC = c.UC;
    const long double rt = c.R + c.RiC;
    auto f = [&](long double, State2 y) -> State2 { return {(y.b - rt * y.a) / p.L, -y.a / p.C}; };
    const long double period = 2 * 3.14159265358979323846L * std::sqrt(c.L * c.C);
    const long double scale = c.UC * std::sqrt(c.C / c.L);  // undamped peak current

    State2 y{0, c.UC};
    long double t = 0;
    for (long double fraction : {0.05L, 0.1L, 0.25L, 0.5L, 1.0L, 2.0L}) {
        long double next = fraction * period;
        y = test::integrate_rk4(f, y, t, next, 20000);
        t = next;
        EXPECT_NEAR(static_cast<double>(CurrentE(p, t) / scale), static_cast<double>(y.a / scale),
                    1e-9)
            << "t = " << static_cast<double>(t);
    }
    TPeak peak;
    EXPECT_EQ(FindPeakE(p, peak), c.regime);
}

INSTANTIATE_TEST_SUITE_P(
    Circuits, CapacitorAgainstOde,
    ::testing::Values(CapacitorCase{"OscillatoryDefaults", 0.1L, 0.001L, 0.15L, 0.001L, 300,
                                    DischargeRegime::Oscillatory},
                      CapacitorCase{"OscillatoryLightlyDamped", 0.01L, 0.1L, 0.01L, 0.0001L, 200,
                                    DischargeRegime::Oscillatory},
                      CapacitorCase{"Overdamped", 3, 0.001L, 0.15L, 0.001L, 300,
                                    DischargeRegime::Overdamped},
                      CapacitorCase{"StronglyOverdamped", 20, 0.0002L, 1, 0.0005L, 100,
                                    DischargeRegime::Overdamped},
                      // Rt = 2 = 2 sqrt(L/C) exactly in extended arithmetic.
                      CapacitorCase{"CriticallyDamped", 1.9L, 0.0001L, 0.1L, 0.0001L, 300,
                                    DischargeRegime::CriticallyDamped}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pik
