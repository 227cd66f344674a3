// The generalised circuits' grid peak, which the three-line output shows:
// for the window's own circuits (50 Hz, a zero firing angle, TImp's
// half-cycles, a spark gap) it is today's scan bit for bit, faults included;
// for the others it is the largest sample of the circuit's own current.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "calc/bank_circuit_model.h"
#include "calc/capacitor.h"
#include "calc/circuit.h"
#include "calc/mains.h"
#include "calc/mains_circuit_model.h"

namespace pik {
namespace {

// Runs pairs of peak scans on the same circuit parameters and compares what they leave behind. For
// circuits both scans can handle, a table of named designs and 300 random ones go through a
// wrapper that records peak, fault and regime, and the peaks must agree in their ten value bytes,
// since the rest of an x87 long double is padding. For the other circuits there is no reference
// scan, so the test samples the current itself over the scan's grid and expects exactly the same
// maximum and time.
bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Draws evenly on a logarithmic scale, so each decade is equally likely; both bounds must be
// positive. With lo 1e-3, hi 1e2 and a draw of 0.5 the result is 1e-3 * sqrt(1e5), about 0.316.
long double spread(std::mt19937_64& rng, long double lo, long double hi) {
    std::uniform_real_distribution<double> u(0, 1);
    return lo * std::pow(hi / lo, static_cast<long double>(u(rng)));
}

struct Scan {
    // Time first, then current. The odd values are markers: a scan that never writes its peak
    // leaves them in place, and the comparison then requires the other scan to leave them too.
    TPeak peak{0.125L, 42};  // what a scan that faults at once leaves
    std::optional<FloatingPointFault> fault;
    DischargeRegime regime = DischargeRegime::Oscillatory;
};

// The callable writes straight into the record, so a peak stored before the throw survives beside
// the fault. Only FloatingPointError is caught; another exception fails the test.
template <class Run>
Scan scan(Run run) {
    Scan s;
    try {
        run(s);
    } catch (const FloatingPointError& e) {
        s.fault = e.fault();
    }
    return s;
}

void expect_same_scan(const Scan& today, const Scan& general, const std::string& what) {
    EXPECT_EQ(today.fault, general.fault) << what;
    EXPECT_TRUE(same_bits(today.peak.I0, general.peak.I0))
        << what << ": " << static_cast<double>(today.peak.I0) << " against "
        << static_cast<double>(general.peak.I0);
    EXPECT_TRUE(same_bits(today.peak.Tmax, general.peak.Tmax)) << what;
}

// Um is derived from Ed as its amplitude, 220 giving about 311.1, so a case can't set the two
// inconsistently. The trailing defaults describe the capacitor side, which most mains cases leave
// alone.
TPulseParams circuit(long double R, long double L, long double Ri, long double Ed, long double TImp,
                     long double C = 0.001L, long double RiC = 0.15L, long double UC = 300) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.Ri = Ri;
    p.Ed = Ed;
    p.TImp = TImp;
    p.Um = std::sqrt(2.0L) * Ed;
    p.C = C;
    p.RiC = RiC;
    p.UC = UC;
    return p;
}

// Today's options, spelled out or left to their defaults.
std::vector<CircuitOptions> todays_options(const TPulseParams& p) {
    CircuitOptions spelled;
    // TImp 30 stands for two half-cycles and any other value for one, so the spelled options must
    // describe the same pulse as the defaults.
    spelled.half_cycles = p.TImp == 30 ? 2 : 1;
    spelled.frequency_Hz = 50;
    return {CircuitOptions{}, spelled};
}

void expect_mains_as_today(const TPulseParams& p, const std::string& what) {
    // One reference scan serves both option sets; the message suffix tells which of them failed.
    const Scan today = scan([&](Scan& s) { FindPeakGI(p, s.peak); });
    for (const CircuitOptions& o : todays_options(p))
        expect_same_scan(today, scan([&](Scan& s) { FindPeakMainsCircuit(p, o, s.peak); }),
                         what + (o.half_cycles ? ", half-cycles given" : ""));
}

void expect_bank_as_today(const TPulseParams& p, const std::string& what) {
    const Scan today = scan([&](Scan& s) { s.regime = FindPeakE(p, s.peak); });
    const Scan general =
        scan([&](Scan& s) { s.regime = FindPeakBankCircuit(p, CircuitOptions{}, s.peak); });
    expect_same_scan(today, general, what);
    // After a fault the regime assignment never ran, so the field still holds its initial value
    // and says nothing about the circuit.
    if (!today.fault) {
        EXPECT_EQ(today.regime, general.regime) << what;
    }
}

struct TodayCase {
    std::string name;
    TPulseParams params;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const TodayCase& c, std::ostream* os) { *os << c.name; }
};

class TodaysCircuits : public ::testing::TestWithParam<TodayCase> {};

TEST_P(TodaysCircuits, ScanAsToday) {
    expect_mains_as_today(GetParam().params, "mains");
    expect_bank_as_today(GetParam().params, "bank");
}

// Names become part of the test names, so they must be unique and use only letters, digits and
// underscores. BankCritical is exact by its decimals: Rt = 1.85 + 0.15 = 2, and Rt^2 = 4 equals 4
// L / C = 4 * 0.001 / 0.001.
INSTANTIATE_TEST_SUITE_P(
    Table, TodaysCircuits,
    ::testing::Values(
        TodayCase{"InitialTexts10ms", circuit(0.1L, 0.001L, 0.25L, 220, 10)},
        TodayCase{"InitialTexts30ms", circuit(0.1L, 0.001L, 0.25L, 220, 30)},
        TodayCase{"StillRisingAtHalfCycleEnd", circuit(0.1L, 1e6L, 0.25L, 220, 30)},
        TodayCase{"AlmostResistive", circuit(0.1L, 1e-7L, 0.25L, 220, 30)},
        TodayCase{"LongTimeConstant", circuit(0.01L, 0.05L, 0.01L, 220, 30)},
        TodayCase{"BankCritical", circuit(1.85L, 0.001L, 0.25L, 220, 10)},
        TodayCase{"BankOverdamped", circuit(5, 0.001L, 0.25L, 220, 10)},
        TodayCase{"BankHeavilyOverdamped", circuit(1000, 1e-6L, 0.25L, 220, 10, 1e-4L)},
        // Faults: the first one, and the peak the checked scan had reached.
        TodayCase{"HugeResistanceOverflows", circuit(1e3000L, 0.001L, 0.25L, 220, 30)},
        TodayCase{"TinyCircuitDividesByZero", circuit(1e-3000L, 1e-3000L, 1e-3000L, 220, 30)},
        TodayCase{"TinyVoltageInvalid",
                  circuit(1e-3000L, 1e-3000L, 1e-3000L, 1e-3000L, 10, 1e-4L, 1e-3000L)},
        TodayCase{"HugeInductanceOverflows", circuit(0.1L, 1e4930L, 0.25L, 220, 30, 1e-4L)},
        TodayCase{"CurrentOverflowsLater", circuit(0.1L, 0.001L, 0.25L, 1e4931L, 30)}),
    [](const auto& info) { return info.param.name; });

TEST(TodaysCircuits, RandomCircuitsScanAsToday) {
    // The fixed seed repeats the same circuits on each run of a build. The order in which the
    // arguments below are evaluated is up to the compiler, so a case number identifies a circuit
    // only within that build.
    std::mt19937_64 rng(1222);
    for (int i = 0; i < 300; ++i) {
        const TPulseParams p =
            circuit(spread(rng, 1e-3L, 1e2L), spread(rng, 1e-7L, 10.0L), spread(rng, 1e-3L, 10.0L),
                    spread(rng, 1.0L, 220.0L), i % 2 ? 10 : 30, spread(rng, 1e-4L, 1e-3L),
                    spread(rng, 1e-3L, 10.0L), spread(rng, 1.0L, 300.0L));
        expect_mains_as_today(p, "mains #" + std::to_string(i));
        expect_bank_as_today(p, "bank #" + std::to_string(i));
    }
}

// Any other circuit: the scan's result is its latest largest sample of the
// circuit's own current on the circuit's grid, 200 steps a period.
struct OtherCase {
    std::string name;
    bool capacitor;
    CircuitOptions options;
    // Expected grid step, read only for mains cases; bank rows pass 0.
    long double step_s;
    friend void PrintTo(const OtherCase& c, std::ostream* os) { *os << c.name; }
};

class OtherCircuits : public ::testing::TestWithParam<OtherCase> {};

TEST_P(OtherCircuits, ScanIsTheLargestSample) {
    const OtherCase& c = GetParam();
    const TPulseParams p = circuit(0.1L, 0.01L, 0.25L, 230, 10);
    TPeak peak;
    PeakGrid grid;
    // Starting at minus infinity lets the first sample replace it, even a zero or negative one.
    TPeak best{0, -INFINITY};
    if (c.capacitor) {
        FindPeakBankCircuit(p, c.options, peak);
        grid = capacitor_peak_grid(p);
        BankCircuitCurrent<long double> f(p, c.options);
        // The end point n is included. The negated comparison also replaces on a tie, so of
        // samples 3, 5, 5, 2 the third is kept, matching a scan that reports the latest maximum.
        for (int k = 0; k <= grid.n; ++k)
            if (!(best.I0 > f(grid.time(k)))) best = {grid.time(k), f(grid.time(k))};
    } else {
        FindPeakMainsCircuit(p, c.options, peak);
        grid = mains_circuit_grid(c.options);
        // The step is 1 / (200 f): 60 Hz gives 1/12000 s.
        EXPECT_NEAR(static_cast<double>(grid.time(1)), static_cast<double>(c.step_s), 1e-18);
        MainsCircuitCurrent<long double> f(p, c.options);
        for (int k = 0; k <= grid.n; ++k)
            if (!(best.I0 > f(grid.time(k)))) best = {grid.time(k), f(grid.time(k))};
    }
    // At 200 steps a period, 10001 mains steps span just over 50 periods at any frequency.
    EXPECT_EQ(grid.n, c.capacitor ? 5001 : 10001);
    // Exact equality is possible because the samples are taken at the grid's own times; a
    // tolerance would hide a scan that chose a neighbouring sample.
    EXPECT_EQ(peak.I0, best.I0);
    EXPECT_EQ(peak.Tmax, best.Tmax);
    // The bank's peak comes before any switch acts: the same as the gap's.
    if (c.capacitor) {
        TPeak gap;
        FindPeakE(p, gap);
        EXPECT_EQ(peak.I0, gap.I0);
        EXPECT_EQ(peak.Tmax, gap.Tmax);
    }
}

CircuitOptions mains_options(long double f, long double alpha, int n) {
    CircuitOptions o;
    o.frequency_Hz = f;
    o.firing_angle_deg = alpha;
    o.half_cycles = n;
    return o;
}

CircuitOptions bank_options(BankSwitch s) {
    CircuitOptions o;
    o.bank_switch = s;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OtherCircuits,
    ::testing::Values(
        OtherCase{"Mains60Hz", false, mains_options(60, 0, 1), 1 / 12000.0L},
        OtherCase{"Mains60HzFired60Degrees", false, mains_options(60, 60, 3), 1 / 12000.0L},
        OtherCase{"Mains50HzFired90DegreesFiveHalfCycles", false, mains_options(50, 90, 5), 1e-4L},
        OtherCase{"Mains400Hz", false, mains_options(400, 30, 40), 1 / 80000.0L},
        OtherCase{"BankThyristor", true, bank_options(BankSwitch::Thyristor), 0},
        OtherCase{"BankCrowbar", true, bank_options(BankSwitch::Crowbar), 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace pik
