// The narrowed peak search (FindPeakGI, FindPeakE) against the full scan it
// stands for (FindPeakGIByFullScan, FindPeakEByFullScan): the same I0 and Tmax
// bit for bit, the same regime, the same fault and the same peak left behind,
// on circuits chosen to break a wrong window.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "calc/capacitor.h"
#include "calc/checked.h"
#include "calc/mains.h"
#include "narrowed_scan_compare.h"

namespace pik {
namespace {

struct Circuit {
    std::string name;
    bool capacitor;
    TPulseParams params;
    bool narrowed_expected = false;  // the narrowed search's argument applies
    friend void PrintTo(const Circuit& c, std::ostream* os) { *os << c.name; }
};

TPulseParams mains(long double R, long double L, long double Um, long double Ri, long double TImp) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.Um = Um;
    p.Ri = Ri;
    p.TImp = TImp;
    return p;
}

TPulseParams bank(long double R, long double L, long double C, long double UC, long double RiC) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.C = C;
    p.UC = UC;
    p.RiC = RiC;
    return p;
}

class NarrowedScan : public ::testing::TestWithParam<Circuit> {};

TEST_P(NarrowedScan, GivesTheFullScansResultBitForBit) {
    const Circuit& c = GetParam();
    // The previous peak's Tmax survives a scan where no sample reaches f(0).
    const std::string difference =
        testing_support::compare_with_full_scan(c.capacitor, c.params, {0.125L, -7});
    EXPECT_EQ(difference, "") << c.name;
    TPeak probe{};
    const bool narrowed = c.capacitor ? TryNarrowedPeakE(c.params, probe).has_value()
                                      : TryNarrowedPeakGI(c.params, probe);
    if (c.narrowed_expected) {
        EXPECT_TRUE(narrowed) << "fell back to the full scan";
    }
}

const long double kHuge = 1e4000L;

INSTANTIATE_TEST_SUITE_P(
    Adversarial, NarrowedScan,
    ::testing::Values(
        Circuit{"MainsTypical", false, mains(1, 0.01L, 311, 0.1L, 10), true},
        Circuit{"MainsTypical30ms", false, mains(1, 0.01L, 311, 0.1L, 30), true},
        // tau = L/R from 1e-12 s to 1e5 s: the crest from the start to the end of the half-cycle,
        // the decay from instant to flat.
        Circuit{"MainsTauPicosecond", false, mains(1e6L, 1e-6L, 311, 0, 10), true},
        Circuit{"MainsTauPicosecond30ms", false, mains(1e6L, 1e-6L, 311, 0, 30), true},
        Circuit{"MainsTau1e5", false, mains(1e-5L, 1, 311, 0, 10), true},
        Circuit{"MainsTau1e5s30ms", false, mains(1e-5L, 1, 311, 0, 30), true},
        // A flat decay: every later sample equals the current at T1, the last one wins.
        Circuit{"MainsNoLoadResistance", false, mains(0, 1, 311, 1e-3L, 10), true},
        Circuit{"MainsNoLoadResistance30ms", false, mains(0, 1, 311, 1e-3L, 30), true},
        Circuit{"MainsTinyLoadResistance", false, mains(1e-30L, 1, 311, 1e-3L, 10), true},
        // 30 ms: the two driven lobes tie when the current left at T2 underflows.
        Circuit{"MainsLobesTieByUnderflow", false, mains(1e4L, 1e-6L, 311, 1, 30), true},
        Circuit{"MainsLobesNearlyTie", false, mains(100, 1e-3L, 311, 1, 30), true},
        Circuit{"MainsResistiveOnly", false, mains(5, 1e-9L, 311, 0, 30), true},
        Circuit{"MainsNegativeResistance", false, mains(-0.5L, 0.1L, 311, 0.1L, 10)},
        Circuit{"MainsZeroVoltage", false, mains(1, 0.01L, 0, 0.1L, 10)},
        Circuit{"MainsNegativeVoltage", false, mains(1, 0.01L, -311, 0.1L, 30)},
        // Currents near overflow, and overflowing at some grid point only.
        Circuit{"MainsCurrentNearOverflow", false, mains(1e-4000L, 1e-4000L, 1e4900L, 0, 10)},
        Circuit{"MainsOverflowOnTheGrid", false, mains(1e-4000L, 1e-4000L, kHuge* kHuge, 0, 30)},
        Circuit{"MainsUnderflowingInductance", false, mains(1, 1e-4940L, 311, 0, 10)},
        Circuit{"MainsZeroInductance", false, mains(1, 0, 311, 0, 10)},
        Circuit{"MainsHugeInductance", false, mains(1, 1e4000L, 311, 0, 30)},
        Circuit{"MainsTinyCurrents", false, mains(1, 0.01L, 1e-4900L, 0, 30)},
        // The driven half-cycle's crest midway between two grid points, from the middle of the
        // half-cycle (resistive) to its last step (inductive): the two samples around it come
        // within rounding of each other, and the walk must not stop at a grid point short of it.
        Circuit{"MainsCrestMidwayAtHalfCycleMiddle", false, mains(19998.3891581174L, 1, 311, 0, 10),
                true},
        Circuit{"MainsCrestMidwayNearHalfCycleEnd", false, mains(7.68378024470460L, 1, 311, 0, 10),
                true},
        Circuit{"MainsCrestMidwayInLastStep", false, mains(2.49812654401184L, 1, 311, 0, 10), true},
        Circuit{"MainsCrestMidwayInLastStep30ms", false, mains(2.49812654401184L, 1, 311, 0, 30),
                true},
        // 30 ms: the third half-cycle falls from the current left at T2 to a valley, then rises
        // to a crest of its own; next to nothing left at T2, its crest all but ties the first.
        Circuit{"MainsThirdHalfCycleValleyThenCrest30ms", false, mains(0.05L, 0.01L, 311, 0.5L, 30),
                true},
        Circuit{"MainsLobesNearlyTieCrestsMidway30ms", false,
                mains(19998.3891581174L, 1, 311, 0, 30), true},
        Circuit{"MainsOtherDuration", false, mains(1, 0.01L, 311, 0.1L, 20), true},
        Circuit{"BankTypicalOscillatory", true, bank(0.01L, 1e-5L, 5e-4L, 300, 0.005L), true},
        Circuit{"BankLightlyDamped", true, bank(0, 1e-5L, 5e-4L, 300, 1e-12L), true},
        Circuit{"BankUndamped", true, bank(0, 1e-5L, 5e-4L, 300, 0)},
        Circuit{"BankNearlyCriticalOscillatory", true, bank(0.2828427124746L, 1e-5L, 5e-4L, 300, 0),
                true},
        Circuit{"BankCritical", true, bank(0.28284271247461900976L, 1e-5L, 5e-4L, 300, 0), true},
        Circuit{"BankNearlyCriticalOverdamped", true, bank(0.28284271247462L, 1e-5L, 5e-4L, 300, 0),
                true},
        Circuit{"BankHeavilyOverdamped", true, bank(1e6L, 1e-5L, 5e-4L, 300, 0), true},
        Circuit{"BankExtremelyOverdamped", true, bank(1e30L, 1e-30L, 5e-4L, 300, 0)},
        Circuit{"BankTauPicosecond", true, bank(1, 1e-12L, 1e-12L, 300, 0), true},
        Circuit{"BankTau1e5", true, bank(1e-5L, 1, 1e-3L, 300, 0), true},
        Circuit{"BankZeroVoltage", true, bank(0.01L, 1e-5L, 5e-4L, 0, 0.005L)},
        Circuit{"BankNegativeVoltage", true, bank(0.01L, 1e-5L, 5e-4L, -300, 0.005L)},
        Circuit{"BankCurrentNearOverflow", true, bank(1e-4000L, 1e-4000L, 1e-4000L, 1e4900L, 0)},
        Circuit{"BankOverflowOnTheGrid", true, bank(1e-4000L, 1e-4000L, 1e-4000L, kHuge* kHuge, 0)},
        Circuit{"BankZeroInductance", true, bank(1, 0, 5e-4L, 300, 0)},
        Circuit{"BankZeroCapacitance", true, bank(1, 1e-5L, 0, 300, 0)},
        Circuit{"BankNegativeResistance", true, bank(-1, 1e-5L, 5e-4L, 300, 0)}),
    [](const ::testing::TestParamInfo<Circuit>& info) { return info.param.name; });

}  // namespace
}  // namespace pik
