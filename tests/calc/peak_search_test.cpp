/*
 * Tests the peak scan on small models whose samples are known in advance, then the wrapper that
 * decides whether a scan met a floating-point fault. The first tests call scan_peak directly in
 * long double and pin its grid, its tie rule and what it leaves of the caller's peak. The fault
 * tests hand scan_with_fault_check a generic lambda, so that the same scan can run on plain long
 * double and on a checked type, and look at the peak afterwards, whether the call returned or
 * threw.
 */
#include "calc/peak_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

namespace pik {
namespace {

// The grid used below: t(k) = (k * 0.5) * 2 = k, so sample k is at time k.
constexpr int kPoints = 10;
constexpr long double kLastTime = 10.0L;

struct ScanCase {
    std::string name;
    std::function<long double(long double)> model;
    // Both peaks are brace-initialised as time first, then current: {6, 8} means Tmax = 6 and I0 =
    // 8.
    TPeak before;
    TPeak expected;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case name instead
    // of the object's raw bytes.
    friend void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }
};

class PeakSearch : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PeakSearch, FindsLargestSampleAndItsTime) {
    const ScanCase& c = GetParam();
    TPeak peak = c.before;
    scan_peak<long double>(c.model, 0.5L, 2.0L, kPoints, peak);
    EXPECT_EQ(peak.I0, c.expected.I0);
    EXPECT_EQ(peak.Tmax, c.expected.Tmax);
}

// The start sample replaces the old I0 but not Tmax, and a later sample equal to the maximum moves
// the time. With 5 - t the stale 99 gives way to 5 at t = 0, the samples 4 down to -5 never reach
// it, and Tmax stays 3.25.
INSTANTIATE_TEST_SUITE_P(
    Consequences, PeakSearch,
    ::testing::Values(ScanCase{"ConstantGivesLastGridTime",
                               [](long double) { return 4.0L; },
                               {7, 0},
                               {kLastTime, 4}},
                      ScanCase{"AllBelowStartKeepsPreviousTmax",
                               [](long double t) { return 5.0L - t; },
                               {3.25L, 99},
                               {3.25L, 5}},
                      ScanCase{"LatestOfEqualMaximaWins",
                               [](long double t) { return t == 2 || t == 6 ? 8.0L : 1.0L; },
                               {0, 0},
                               {6, 8}},
                      ScanCase{"LaterHigherPeakAfterDecreaseIsFound",
                               [](long double t) { return t == 2   ? 5.0L
                                                          : t == 9 ? 6.0L
                                                                   : 0.0L; },
                               {0, 0},
                               {9, 6}},
                      ScanCase{"StartSampleNeverSetsTmax",
                               [](long double t) { return t == 0 ? 10.0L : 1.0L; },
                               {1.5L, 0},
                               {1.5L, 10}},
                      ScanCase{"RisingModelPeaksAtEnd",
                               [](long double t) { return t * t; },
                               {0, 0},
                               {kLastTime, 100}}),
    [](const auto& info) { return info.param.name; });

TEST(PeakSearchGrid, VisitsEveryPointOnceInOrderFromZero) {
    std::vector<long double> times;
    auto model = [&](long double t) {
        times.push_back(t);
        return 0.0L;
    };
    TPeak peak;
    scan_peak<long double>(model, 0.02L, 0.005L, 10001, peak);
    // 10001 steps plus the start sample at time zero.
    ASSERT_EQ(times.size(), 10002u);
    EXPECT_EQ(times.front(), 0.0L);
    // Exact equality fixes the order of the products and rules out a running sum of steps, since
    // either change could round differently in the last bit.
    for (int k = 1; k <= 10001; ++k) ASSERT_EQ(times[k], (k * 0.02L) * 0.005L) << "k = " << k;
}

// A model whose sample at t = 5 divides by zero and whose sample at t = 7 is
// 0/0, evaluated in either number type the way the real models are.
struct FaultingModel {
    template <class Real>
    Real operator()(Real t) const {
        // The zero divisor is computed from t, so the division happens in Real itself. The
        // comparison is exact because 0.5 and 2 are powers of two: k = 5 gives exactly 5.
        if (t == Real(5)) return Real(1) / (t - t);
        if (t == Real(7)) return (t - t) / (t - t);
        return t;
    }
};

TEST(PeakSearchFaults, MidScanFaultReportsFirstAndKeepsPeakReached) {
    TPeak peak{0.5L, 0};
    try {
        scan_with_fault_check(peak, []<class Real>(TPeak& into) {
            FaultingModel model;
            scan_peak<Real>(model, Real(0.5L), Real(2), kPoints, into);
            return 0;
        });
        FAIL() << "no fault reported";
    } catch (const FloatingPointError& e) {
        // The invalid operation at t = 7 must not hide the earlier division by zero.
        EXPECT_EQ(e.fault(), FloatingPointFault::DivisionByZero) << e.what();
    }
    // Samples 0 to 4 rise, so the last one before the fault is the peak. It reaches the caller
    // even though the call throws.
    EXPECT_EQ(peak.I0, 4);
    EXPECT_EQ(peak.Tmax, 4);
}

TEST(PeakSearchFaults, CleanScanCommitsResult) {
    TPeak peak{0.5L, 0};
    int result = scan_with_fault_check(peak, []<class Real>(TPeak& into) {
        auto model = [](Real t) { return Real(3) - t; };
        scan_peak<Real>(model, Real(0.5L), Real(2), kPoints, into);
        return 17;
    });
    // The lambda's own return value comes back through the wrapper.
    EXPECT_EQ(result, 17);
    EXPECT_EQ(peak.I0, 3);
    // 3 - t is largest at the start sample, which leaves the seeded time alone.
    EXPECT_EQ(peak.Tmax, 0.5L);
}

// Raises a division by zero on plain long double only, outside the value it
// returns: a flag the checked run does not confirm.
struct SpuriousFlagModel {
    template <class Real>
    Real operator()(Real t) const {
        if constexpr (std::is_same_v<Real, long double>) {
            // Volatile keeps the division at run time, where it sets the status flag, instead of
            // being folded away.
            volatile long double zero = 0;
            sink = 1.0L / zero;
        }
        return Real(5) - t;
    }
    // Being static, it can be written from the const call operator.
    static inline volatile long double sink = 0;
};

TEST(PeakSearchFaults, FlagNotConfirmedByCheckedRunIsNoFault) {
    TPeak peak{0.5L, 0};
    EXPECT_NO_THROW(scan_with_fault_check(peak, []<class Real>(TPeak& into) {
        SpuriousFlagModel model;
        scan_peak<Real>(model, Real(0.5L), Real(2), kPoints, into);
        return 0;
    }));
    EXPECT_EQ(peak.I0, 5);
    EXPECT_EQ(peak.Tmax, 0.5L);
}

}  // namespace
}  // namespace pik
