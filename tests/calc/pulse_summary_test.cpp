// The study summary on a spread of circuits: bit for bit the peak and I2t of
// the full analysis (it takes the same closed forms without the grid scan, so
// any difference is a drift between the two), no grid sample of the peak
// search above its peak, and its whole-pulse I2t against an independent
// reference: an extrapolated Simpson rule on the model's samples with the
// decay's closed-form tail (mains), the energy balance of the bank.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <tuple>

#include "calc/analysis.h"
#include "calc/capacitor_model.h"
#include "calc/mains_model.h"
#include "reference_quadrature.h"

namespace pik {
namespace {

// Available in both, and the same value bit for bit.
void expect_identical(const AnalysisValue& summary, const AnalysisValue& analysis,
                      const char* name) {
    EXPECT_TRUE(summary.available()) << name << ": " << summary.reason;
    EXPECT_EQ(summary.available(), analysis.available()) << name;
    EXPECT_EQ(summary.reason, analysis.reason) << name;
    if (!summary.available() || !analysis.available()) return;
    // The 80-bit value's ten bytes, without the padding: -0 and +0 differ too.
    const long double s = *summary.value, a = *analysis.value;
    EXPECT_EQ(std::memcmp(&s, &a, 10), 0)
        << name << ": " << static_cast<double>(s) << " against " << static_cast<double>(a);
}

TPulseParams circuit(long double R, long double L, long double TImp, long double C) {
    TPulseParams p;
    p.R = R;
    p.L = L;
    p.Ed = 220;
    p.Ri = 0.25L;
    p.TImp = TImp;
    p.UC = 300;
    p.RiC = 0.15L;
    p.C = C;
    p.Um = std::sqrt(2.0L) * p.Ed;
    return p;
}

void expect_summary_matches(const TPulseParams& p, bool capacitor, long double reference_i2t) {
    const PulseSummary s = summarise_pulse(p, capacitor);
    const PulseAnalysis a = analyse_pulse(p, capacitor);
    EXPECT_EQ(s.regime, a.regime);
    expect_identical(s.exact_peak_current_A, a.exact_peak_current_A, "peak current");
    expect_identical(s.exact_peak_time_s, a.exact_peak_time_s, "peak time");
    expect_identical(s.i2t_A2s, a.i2t_A2s, "I2t");
    if (!s.exact_peak_current_A.available() || !s.i2t_A2s.available()) return;

    const long double peak = *s.exact_peak_current_A.value;
    for (const WaveformPoint& w : a.waveform) ASSERT_LE(w.i, peak * (1 + 1e-15L)) << w.t;
    EXPECT_LT(std::fabs(*s.i2t_A2s.value - reference_i2t) / reference_i2t, 1e-10L);
}

// The whole pulse's I2t of a mains circuit: an extrapolated Simpson rule on
// the model's samples over each piece of the span, and beyond the span the
// free decay's closed form i(span)^2 L / (2 R).
long double mains_reference_i2t(const TPulseParams& p, const std::vector<long double>& breaks) {
    MainsCurrent<long double> model(p);
    const test::Function f = [&model](long double t) { return model(t); };
    long double reference = 0;
    for (std::size_t j = 0; j + 1 < breaks.size(); ++j)
        reference += test::reference_integral([&f](long double t) { return f(t) * f(t); },
                                              breaks[j], breaks[j + 1], 1000);
    const long double at_span = f(breaks.back());
    return reference + at_span * at_span * p.L / (2 * p.R);
}

// Load resistance, inductance and pulse duration of the mains.
using MainsCircuit = std::tuple<long double, long double, long double>;

class MainsSummary : public ::testing::TestWithParam<MainsCircuit> {};

TEST_P(MainsSummary, AgreesWithAnalysisAndQuadrature) {
    const auto [R, L, TImp] = GetParam();
    const TPulseParams p = circuit(R, L, TImp, 0.001L);
    using M = MainsCurrent<long double>;
    const long double span = 1.0001L;
    const std::vector<long double> breaks =
        TImp == 30 ? std::vector<long double>{0, M::kT1, M::kT2, M::kT3, span}
                   : std::vector<long double>{0, M::kT1, span};
    expect_summary_matches(p, false, mains_reference_i2t(p, breaks));
}

// A thread remembers the last half-cycle end's sine and cosine. Circuits of
// alternating frequencies, half-cycle counts and firing angles, summarised
// one after another on one thread, give what each gives on a thread of its
// own, where nothing is remembered yet.
TEST(MainsSummaryOnOneThread, SameAsEachOnAFreshThread) {
    struct Case {
        long double frequency_Hz, firing_angle_deg;
        int half_cycles;
    };
    const Case cases[] = {{50, 0, 1}, {60, 0, 1},  {50, 0, 1},  {50, 30, 2}, {400, 0, 7},
                          {50, 0, 1}, {60, 90, 3}, {60, 90, 3}, {50, 0, 2}};
    TPulseParams p = circuit(0.3L, 1e-3L, 10, 0.001L);
    for (const Case& c : cases) {
        CircuitOptions o;
        o.frequency_Hz = c.frequency_Hz;
        o.firing_angle_deg = c.firing_angle_deg;
        o.half_cycles = c.half_cycles;
        const PulseSummary here = summarise_pulse(p, false, o);
        PulseSummary fresh;
        std::thread([&] { fresh = summarise_pulse(p, false, o); }).join();
        expect_identical(here.exact_peak_current_A, fresh.exact_peak_current_A, "peak current");
        expect_identical(here.exact_peak_time_s, fresh.exact_peak_time_s, "peak time");
        expect_identical(here.i2t_A2s, fresh.i2t_A2s, "I2t");
    }
}

std::string ohms(long double v) {
    std::string text = std::to_string(static_cast<double>(v));
    for (char& ch : text)
        if (ch == '.') ch = 'p';
    while (text.back() == '0') text.pop_back();
    if (text.back() == 'p') text.pop_back();
    return text;
}

std::string power_of_ten(long double v) {
    const int exponent = static_cast<int>(std::lround(std::log10(static_cast<double>(v))));
    std::string text(exponent < 0 ? "1em" : "1e");
    return text.append(std::to_string(std::abs(exponent)));
}

std::string mains_circuit_name(const ::testing::TestParamInfo<MainsCircuit>& info) {
    const auto [R, L, TImp] = info.param;
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on operator+.
    std::string name("R");
    name.append(ohms(R)).append("_L").append(power_of_ten(L)).append("_");
    return name.append(std::to_string(static_cast<int>(TImp))).append("ms");
}

INSTANTIATE_TEST_SUITE_P(Spread, MainsSummary,
                         ::testing::Combine(::testing::Values(0.01L, 0.3L, 3.0L),
                                            ::testing::Values(1e-5L, 1e-3L, 1e-1L, 10.0L),
                                            ::testing::Values(10.0L, 30.0L)),
                         mains_circuit_name);

// Load resistance, inductance and capacitance of the bank's circuit.
using BankCircuit = std::tuple<long double, long double, long double>;

class CapacitorSummary : public ::testing::TestWithParam<BankCircuit> {};

TEST_P(CapacitorSummary, AgreesWithAnalysisAndQuadrature) {
    const auto [R, L, C] = GetParam();
    const TPulseParams p = circuit(R, L, 10, C);
    // The bank's whole energy ends as heat in Rt: Rt I2t = C UC^2 / 2.
    expect_summary_matches(p, true, p.C * p.UC * p.UC / (2 * (p.R + p.RiC)));
}

std::string bank_circuit_name(const ::testing::TestParamInfo<BankCircuit>& info) {
    const auto [R, L, C] = info.param;
    std::string name("R");
    return name.append(ohms(R))
        .append("_L")
        .append(power_of_ten(L))
        .append("_C")
        .append(power_of_ten(C));
}

INSTANTIATE_TEST_SUITE_P(Spread, CapacitorSummary,
                         ::testing::Combine(::testing::Values(0.01L, 0.5L, 1.85L, 3.0L, 30.0L),
                                            ::testing::Values(1e-5L, 1e-3L),
                                            ::testing::Values(1e-4L, 1e-3L)),
                         bank_circuit_name);

}  // namespace
}  // namespace pik

namespace pik {
namespace {

// Oscillatory banks at the format's ends, where the current's phase and
// amplitude, which the summary leaves out, fault or come near it: the summary
// has the analysis's values and faults all the same.
struct ExtremeBank {
    const char* name;
    long double R, RiC, L, C, UC;
    bool faults;  // whether the analysis reports a fault
};

void PrintTo(const ExtremeBank& b, std::ostream* os) { *os << b.name; }

class ExtremeBankSummary : public ::testing::TestWithParam<ExtremeBank> {};

void expect_same(const AnalysisValue& summary, const AnalysisValue& analysis, const char* name) {
    EXPECT_EQ(summary.available(), analysis.available()) << name;
    EXPECT_EQ(summary.reason, analysis.reason) << name;
    if (!summary.available() || !analysis.available()) return;
    const long double s = *summary.value, a = *analysis.value;
    EXPECT_EQ(std::memcmp(&s, &a, 10), 0) << name;
}

TEST_P(ExtremeBankSummary, SameValuesAndFaultsAsTheAnalysis) {
    const ExtremeBank& b = GetParam();
    TPulseParams p;
    p.R = b.R, p.RiC = b.RiC, p.L = b.L, p.C = b.C, p.UC = b.UC;
    const PulseSummary s = summarise_pulse(p, true);
    const PulseAnalysis a = analyse_pulse(p, true, false);
    ASSERT_EQ(a.regime, PulseRegime::Oscillatory);
    EXPECT_EQ(s.regime, a.regime);
    EXPECT_EQ(!a.exact_peak_current_A.available(), b.faults) << a.exact_peak_current_A.reason;
    expect_same(s.exact_peak_current_A, a.exact_peak_current_A, "peak current");
    expect_same(s.exact_peak_time_s, a.exact_peak_time_s, "peak time");
    expect_same(s.i2t_A2s, a.i2t_A2s, "I2t");
}

INSTANTIATE_TEST_SUITE_P(
    FormatEnds, ExtremeBankSummary,
    ::testing::Values(
        // C UC = 1e5000 overflows in the amplitude C UC / sin(phi) alone.
        ExtremeBank{"charge_beyond_the_format", 1e-3000L, 1e-3000L, 1, 1e4000L, 1e1000L, true},
        // C UC within a quarter of the format's largest, wd/alpha = 1e1000.
        ExtremeBank{"charge_near_the_format_s_end", 1e-3000L, 1e-3000L, 1, 1e4000L, 1e932L, false},
        // alpha = 1e-4000, wd/alpha about 3e4001: a phase of pi/2.
        ExtremeBank{"damping_near_nothing", 1e-4000L, 1e-4000L, 1, 1e-3L, 300, false},
        // A light but ordinary bank.
        ExtremeBank{"window_bank", 0.01L, 0.15L, 1e-3L, 1e-3L, 300, false}),
    [](const ::testing::TestParamInfo<ExtremeBank>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pik
