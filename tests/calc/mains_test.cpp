// Properties of the mains model that the closed form must keep exactly.

#include <gtest/gtest.h>

#include <cmath>

#include "calc/mains.h"

namespace pik {
namespace {

// Um is filled in as the amplitude sqrt(2) Ed, about 311 for Ed = 220.
TPulseParams defaults(long double timp) {
    TPulseParams p;
    p.R = 0.1L;
    p.L = 0.001L;
    p.Ri = 0.25L;
    p.Ed = 220;
    p.TImp = timp;
    p.Um = std::sqrt(2.0L) * p.Ed;
    return p;
}

class MainsModel : public ::testing::TestWithParam<long double> {};

TEST_P(MainsModel, StartsAtZeroAndIsZeroBefore) {
    TPulseParams p = defaults(GetParam());
    EXPECT_EQ(CurrentGI(p, 0), 0);
    EXPECT_EQ(CurrentGI(p, -0.001L), 0);
    EXPECT_EQ(CurrentGI(p, -1e-30L), 0);
}

// The slope never exceeds about Um / L = 311 / 0.001 = 3.1e5 A/s, so in 1e-12 s a continuous
// current moves some 3e-7 at most, inside the 1e-6 tolerance.
TEST_P(MainsModel, HasNoJumpAtSwitchingInstants) {
    TPulseParams p = defaults(GetParam());
    const long double step = 1e-12L;
    for (long double t : {0.01L, 0.02L, 0.03L}) {
        long double at = CurrentGI(p, t), after = CurrentGI(p, t + step);
        EXPECT_NEAR(static_cast<double>(after), static_cast<double>(at), 1e-6)
            << "t = " << (double)t;
    }
}

INSTANTIATE_TEST_SUITE_P(PulseDurations, MainsModel, ::testing::Values(10.0L, 30.0L),
                         [](const auto& info) { return info.param == 10 ? "10ms" : "30ms"; });

TEST(MainsModel, DecaysWithLoadTimeConstantAfterTheHalfCycle) {
    TPulseParams p = defaults(10);
    // Ri drops out once the mains is off, so tau is L / R = 10 ms, not L / (R + Ri). With a 10 ms
    // pulse no second half-cycle disturbs the decay up to 20 ms.
    const long double tau = p.L / p.R;
    long double ratio = CurrentGI(p, 0.01L + tau) / CurrentGI(p, 0.01L);
    EXPECT_NEAR(static_cast<double>(ratio), std::exp(-1.0), 1e-15);
}

TEST(MainsModel, FindsDefaultPeak) {
    TPeak peak;
    FindPeakGI(defaults(10), peak);
    // The 71st grid point, 7.1 ms.
    EXPECT_EQ(peak.Tmax, (71 * 0.02L) * 0.005L);
    EXPECT_NEAR(static_cast<double>(peak.I0), 696.6, 0.05);
}

}  // namespace
}  // namespace pik
