// Arithmetic faults inside a scan: the first one is reported, and a scan that
// faults at its first evaluation leaves the peak as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "calc/capacitor.h"
#include "calc/checked.h"
#include "calc/mains.h"

namespace pik {
namespace {

TPulseParams mains(long double R, long double L, long double Ri, long double Ed) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.Ri = Ri;
    p.Ed = Ed;
    p.TImp = 10;
    p.Um = std::sqrt(2.0L) * Ed;
    return p;
}

TPulseParams capacitor(long double R, long double L, long double RiC, long double C) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.RiC = RiC;
    p.C = C;
    p.UC = 300;
    return p;
}

struct FaultCase {
    std::string name;
    bool capacitor;
    TPulseParams params;
    FloatingPointFault fault;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class ScanFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ScanFault, ReportsFirstFaultAndKeepsPeak) {
    const FaultCase& c = GetParam();
    TPeak peak{0.125L, 42};
    try {
        if (c.capacitor)
            FindPeakE(c.params, peak);
        else
            FindPeakGI(c.params, peak);
        FAIL() << "no fault reported";
    } catch (const FloatingPointError& e) {
        EXPECT_EQ(e.fault(), c.fault) << e.what();
    }
    // Every case here faults at t = 0, before any sample.
    EXPECT_EQ(peak.I0, 42);
    EXPECT_EQ(peak.Tmax, 0.125L);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, ScanFault,
    ::testing::Values(
        // Rs * Rs leaves the range.
        FaultCase{"MainsHugeResistanceOverflows", false, mains(1e3000L, 0.001L, 0.25L, 220),
                  FloatingPointFault::Overflow},
        // Every square underflows to 0, so L Um / 0 comes before 0 * inf.
        FaultCase{"MainsTinyCircuitDividesByZeroFirst", false,
                  mains(1e-3000L, 1e-3000L, 1e-3000L, 220), FloatingPointFault::DivisionByZero},
        // L Um underflows too: 0 / 0.
        FaultCase{"MainsTinyCircuitAndVoltageIsInvalid", false,
                  mains(1e-3000L, 1e-3000L, 1e-3000L, 1e-3000L),
                  FloatingPointFault::InvalidOperation},
        // L / C leaves the range in the regime test.
        FaultCase{"CapacitorHugeInductanceOverflows", true,
                  capacitor(0.1L, 1e4930L, 0.15L, 0.0001L), FloatingPointFault::Overflow}),
    [](const auto& info) { return info.param.name; });

TEST(ScanFault, NextScanRunsNormally) {
    TPeak peak;
    EXPECT_THROW(FindPeakGI(mains(1e3000L, 0.001L, 0.25L, 220), peak), FloatingPointError);
    TPeak first, second;
    FindPeakGI(mains(0.1L, 0.001L, 0.25L, 220), first);
    FindPeakGI(mains(0.1L, 0.001L, 0.25L, 220), second);
    EXPECT_GT(first.I0, 0);
    EXPECT_EQ(first.I0, second.I0);
    EXPECT_EQ(first.Tmax, second.Tmax);
}

TEST(FaultMessages, NameTheFault) {
    EXPECT_STREQ(FloatingPointError(FloatingPointFault::Overflow).what(),
                 "Floating point overflow");
    EXPECT_STREQ(FloatingPointError(FloatingPointFault::DivisionByZero).what(),
                 "Floating point division by zero");
    EXPECT_STREQ(FloatingPointError(FloatingPointFault::InvalidOperation).what(),
                 "Invalid floating point operation");
}

}  // namespace
}  // namespace pik
