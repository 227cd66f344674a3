// Designs critical in their typed decimals, L = Rt^2 C / 4, run the critically
// damped formula whichever way the decimals round; a design a little off
// critical keeps the regime of the comparison with Rcrit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <ostream>
#include <string>

#include "calc/analysis.h"
#include "calc/capacitor.h"
#include "calc/capacitor_model.h"

namespace pik {
namespace {

struct Design {
    const char *R, *RiC, *C_uF, *L;
    friend void PrintTo(const Design& d, std::ostream* os) {
        *os << "R " << d.R << ", RiC " << d.RiC << ", C " << d.C_uF << " uF, L " << d.L;
    }
};

// The parameters as the Calculate command reads the texts.
TPulseParams typed(const Design& d, long double L_factor = 1) {
    TPulseParams p;
    p.R = std::strtold(d.R, nullptr);
    p.RiC = std::strtold(d.RiC, nullptr);
    p.C = std::strtold(d.C_uF, nullptr) * 0.000001L;
    p.L = std::strtold(d.L, nullptr) * L_factor;
    p.UC = 300;
    return p;
}

class CriticalDesigns : public ::testing::TestWithParam<Design> {};

TEST_P(CriticalDesigns, RunTheCriticallyDampedFormula) {
    const TPulseParams p = typed(GetParam());
    const long double rt = p.R + p.RiC;
    EXPECT_EQ(CapacitorCurrent<long double>(p).regime(), DischargeRegime::CriticallyDamped);
    TPeak peak;
    EXPECT_EQ(FindPeakE(p, peak), DischargeRegime::CriticallyDamped);
    const PulseAnalysis a = analyse_pulse(p, true, false);
    EXPECT_EQ(a.regime, PulseRegime::CriticallyDamped);
    // The critical peak 2 UC / (e Rt) at 2 L / Rt.
    const long double expected = 2 * p.UC / (std::numbers::e_v<long double> * rt);
    EXPECT_LT(std::fabs(*a.exact_peak_current_A.value / expected - 1), 1e-17L);
    EXPECT_LT(std::fabs(*a.exact_peak_time_s.value / (2 * p.L / rt) - 1), 1e-17L);
}

// A millionth off critical is a design of its own: the comparison decides.
TEST_P(CriticalDesigns, OffCriticalKeepTheComparison) {
    EXPECT_EQ(CapacitorCurrent<long double>(typed(GetParam(), 1 + 1e-6L)).regime(),
              DischargeRegime::Oscillatory);
    EXPECT_EQ(CapacitorCurrent<long double>(typed(GetParam(), 1 - 1e-6L)).regime(),
              DischargeRegime::Overdamped);
    // 1e-16 relative is about a thousand ulps of 4 L: outside the rule too.
    EXPECT_NE(CapacitorCurrent<long double>(typed(GetParam(), 1 + 1e-16L)).regime(),
              DischargeRegime::CriticallyDamped);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CriticalDesigns,
    ::testing::Values(
        Design{"1.15", "0.05", "314", "0.00011304"}, Design{"1.85", "0.15", "1000", "0.001"},
        Design{"0.35", "0.05", "100", "0.000004"}, Design{"2.9", "0.1", "470", "0.0010575"},
        Design{"0.55", "0.05", "220", "0.0000198"}, Design{"4.9", "0.1", "680", "0.00425"},
        Design{"0.12", "0.03", "330", "0.00000185625"}, Design{"7.5", "0.5", "150", "0.0024"},
        Design{"1.7", "0.1", "820", "0.0006642"}, Design{"0.9", "0.3", "560", "0.0002016"},
        Design{"3.05", "0.15", "390", "0.0009984"}, Design{"0.25", "0.25", "1000", "0.0000625"}));

}  // namespace
}  // namespace pik
