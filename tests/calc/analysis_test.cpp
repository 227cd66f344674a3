// The pulse analysis against references that share nothing with it: values
// computed to 40 digits from the closed forms on the decimal inputs, the
// model's own samples (a golden-section search for the peak, extrapolated
// Simpson rules for the integrals), the peak search's grid, and the energy and
// charge balances of a capacitor discharge.

#include "calc/analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "calc/capacitor.h"
#include "calc/capacitor_model.h"
#include "calc/mains.h"
#include "calc/mains_model.h"
#include "reference_quadrature.h"

namespace pik {
namespace {

TPulseParams initial_params() {
    TPulseParams p;
    p.R = 0.1L;
    p.L = 0.001L;
    p.Ed = 220;
    p.Ri = 0.25L;
    p.TImp = 10;
    p.UC = 300;
    p.RiC = 0.15L;
    p.C = 0.001L;
    p.Um = std::sqrt(2.0L) * p.Ed;
    return p;
}

struct Overrides {
    std::optional<long double> R{}, L{}, Ed{}, TImp{}, C{}, UC{}, RiC{};
};

TPulseParams params_with(const Overrides& o) {
    TPulseParams p = initial_params();
    p.R = o.R.value_or(p.R);
    p.L = o.L.value_or(p.L);
    p.Ed = o.Ed.value_or(p.Ed);
    p.TImp = o.TImp.value_or(p.TImp);
    p.C = o.C.value_or(p.C);
    p.UC = o.UC.value_or(p.UC);
    p.RiC = o.RiC.value_or(p.RiC);
    p.Um = std::sqrt(2.0L) * p.Ed;
    return p;
}

long double value(const AnalysisValue& v) {
    EXPECT_TRUE(v.available()) << v.reason;
    return v.value.value_or(NAN);
}

long double relative_error(long double x, long double reference) {
    return std::fabs(x - reference) / std::fabs(reference);
}

// Values computed independently with 40-digit arithmetic from the closed forms
// on the decimal inputs, by tools/pulse_references.py (which also checks them).
struct Reference {
    long double current_A, time_s, charge_C, i2t_A2s;
};

struct PulseCase {
    std::string name;
    bool capacitor;
    Overrides inputs;
    PulseRegime regime;
    std::optional<Reference> reference;
    // How closely a search on the model's own samples can find the peak's
    // current and time: their rounding noise flattens the top, and the time
    // is resolved only to sqrt(eps) of the peak's width.
    long double sampled_peak_current_tolerance = 1e-15L;
    long double sampled_peak_time_tolerance = 1e-6L;
    friend void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }
};

// The model as a function of time, evaluated as the peak search evaluates it.
test::Function model_of(const TPulseParams& p, bool capacitor) {
    if (capacitor) {
        const CapacitorCurrent<long double> model(p);
        return [model](long double t) { return model(t); };
    }
    return [model = MainsCurrent<long double>(p)](long double t) mutable { return model(t); };
}

// Where the model's formula changes: the integrals are taken piece by piece.
std::vector<long double> break_points(const PulseCase& c, long double span) {
    if (c.capacitor) return {0, span};
    using M = MainsCurrent<long double>;
    if (c.inputs.TImp.value_or(10) == 30) return {0, M::kT1, M::kT2, M::kT3, span};
    return {0, M::kT1, span};
}

class PulseAnalysisCases : public ::testing::TestWithParam<PulseCase> {};

TEST_P(PulseAnalysisCases, MatchesIndependentReferences) {
    const PulseCase& c = GetParam();
    const TPulseParams p = params_with(c.inputs);
    const PulseAnalysis a = analyse_pulse(p, c.capacitor);
    EXPECT_EQ(a.regime, c.regime);
    if (c.capacitor) {
        TPeak scan;
        const DischargeRegime regime = FindPeakE(p, scan);
        EXPECT_EQ(a.regime, regime == DischargeRegime::Overdamped ? PulseRegime::Overdamped
                            : regime == DischargeRegime::CriticallyDamped
                                ? PulseRegime::CriticallyDamped
                                : PulseRegime::Oscillatory);
    }
    const long double current = value(a.exact_peak_current_A);
    const long double time = value(a.exact_peak_time_s);
    // The references are the span's; the whole pulse's follow below.
    const long double charge = value(a.span.charge_C);
    const long double i2t = value(a.span.i2t_A2s);
    EXPECT_EQ(value(a.span.load_energy_J), p.R * i2t);
    EXPECT_EQ(value(a.load_energy_J), p.R * value(a.i2t_A2s));

    if (c.reference) {
        EXPECT_LT(relative_error(current, c.reference->current_A), 1e-12L);
        EXPECT_LT(relative_error(time, c.reference->time_s), 1e-9L);
        EXPECT_LT(relative_error(charge, c.reference->charge_C), 1e-11L);
        EXPECT_LT(relative_error(i2t, c.reference->i2t_A2s), 1e-11L);
    }

    // The peak: no grid sample above it, and a golden-section search on the
    // model around the best sample of a grid a hundred times finer meets it.
    const test::Function f = model_of(p, c.capacitor);
    for (const WaveformPoint& w : a.waveform) ASSERT_LE(w.i, current * (1 + 1e-17L)) << w.t;
    const long double fine_end = c.capacitor ? a.span_s : 0.04L;
    const int fine_steps = 100000;
    const long double h = fine_end / fine_steps;
    long double best_t = 0, best_i = f(0);
    for (int k = 1; k <= fine_steps; ++k)
        if (f(k * h) > best_i) best_t = k * h, best_i = f(k * h);
    const test::Maximum m =
        test::golden_section_maximum(f, std::fmax(0.0L, best_t - h), best_t + h);
    EXPECT_LT(relative_error(current, m.value), c.sampled_peak_current_tolerance);
    EXPECT_LT(relative_error(time, m.t), c.sampled_peak_time_tolerance);

    // The integrals against extrapolated Simpson rules on each piece.
    const std::vector<long double> breaks = break_points(c, a.span_s);
    long double reference_charge = 0, reference_i2t = 0;
    for (std::size_t j = 0; j + 1 < breaks.size(); ++j) {
        reference_charge += test::reference_integral(f, breaks[j], breaks[j + 1]);
        reference_i2t += test::reference_integral([&f](long double t) { return f(t) * f(t); },
                                                  breaks[j], breaks[j + 1]);
    }
    EXPECT_LT(relative_error(charge, reference_charge), 1e-11L);
    EXPECT_LT(relative_error(i2t, reference_i2t), 1e-11L);

    // The whole pulse: the mains current decays freely after the span, so
    // the whole is the span's quadrature and the decay's closed-form tail;
    // the bank's whole charge and energy leave the bank (Q = C UC,
    // Rt I2t = C UC^2 / 2).
    if (c.capacitor) {
        EXPECT_LT(relative_error(value(a.charge_C), p.C * p.UC), 1e-14L);
        EXPECT_LT(relative_error((p.R + p.RiC) * value(a.i2t_A2s), p.C * p.UC * p.UC / 2), 1e-14L);
    } else {
        const long double at_span = f(a.span_s), tau = p.L / p.R;
        EXPECT_LT(relative_error(value(a.charge_C), reference_charge + at_span * tau), 1e-11L);
        EXPECT_LT(relative_error(value(a.i2t_A2s), reference_i2t + at_span * at_span * tau / 2),
                  1e-11L);
        EXPECT_EQ(value(a.abs_charge_C), value(a.charge_C));
    }
    EXPECT_EQ(a.span.complete, value(a.pulse_end_s) <= a.span_s);

    // Only the source's own characteristic values are there.
    EXPECT_EQ(a.rs_ohm.available(), !c.capacitor);
    EXPECT_EQ(a.tau_s.available(), !c.capacitor);
    EXPECT_EQ(a.zeta.available(), c.capacitor);
    EXPECT_EQ(a.bank_energy_J.available(), c.capacitor);
    EXPECT_EQ(a.rcrit_ohm.available(), c.capacitor);
    EXPECT_EQ(a.rt_ohm.available(), c.capacitor);
    for (const AnalysisValue* v :
         {&a.rs_ohm, &a.tau_s, &a.rt_ohm, &a.rcrit_ohm, &a.zeta, &a.bank_energy_J})
        if (!v->available()) {
            EXPECT_EQ(v->reason, "");
        }
}

const PulseCase kPulseCases[] = {
    {"Mains10msInitialTexts",
     false,
     {},
     PulseRegime::Mains,
     Reference{696.68078480054443542L, 0.007133167206371036466L, 8.91077249652908372L,
               3502.9680737463524145L}},
    {"Mains30msInitialTexts",
     false,
     {.TImp = 30},
     PulseRegime::Mains,
     Reference{710.6720094259452964L, 0.027051163166067996308L, 16.661455491421005426L,
               7140.1274058774046724L}},
    {"Mains10msPeakNearHalfCycleEnd",
     false,
     {.R = 0.01L, .L = 0.05L},
     PulseRegime::Mains,
     Reference{38.610011309021051623L, 0.0098972787267113842949L, 34.866559113037437321L,
               1223.783885029463728L}},
    {"Mains10msStillRisingAtHalfCycleEnd",
     false,
     {.L = 1e6L},
     PulseRegime::Mains,
     Reference{1.9806959258664441449e-6L, 0.01L, 1.9709904185841769256e-6L,
               3.8990285541995466259e-12L}},
    {"Mains30msStillRisingAtThirdHalfCycleEnd",
     false,
     {.L = 1e6L, .TImp = 30},
     PulseRegime::Mains,
     Reference{3.9613918428197566435e-6L, 0.03L, 3.9023669177051436872e-6L,
               1.5370532719416493411e-11L}},
    {"Mains10msAlmostResistive",
     false,
     {.L = 1e-7L},
     PulseRegime::Mains,
     Reference{888.93423562495406038L, 0.0050002857995757533562L, 5.6591312836920245414L,
               3951.0204437318449981L}},
    {"CapacitorOscillatoryInitialTexts",
     true,
     {},
     PulseRegime::Oscillatory,
     Reference{250.05241650928194952L, 0.0014568953018694286236L, 0.30000000000000000216L, 180.0L}},
    // 1.85 + 0.15 rounds to 2 exactly: the critically damped formula runs.
    {"CapacitorCriticalR185",
     true,
     {.R = 1.85L},
     PulseRegime::CriticallyDamped,
     Reference{110.36383235143269648L, 0.001L, 0.3L, 22.5L}},
    // One ulp of R either side: Rt^2 C - 4 L is a few ulps of 4 L, critical
    // within rounding, and the critically damped formula runs.
    {"CapacitorOneUlpAboveCritical",
     true,
     {.R = 1.8500000000000000001L},
     PulseRegime::CriticallyDamped,
     Reference{110.36383235143269648L, 0.001L, 0.3L, 22.5L}},
    {"CapacitorOneUlpBelowCritical",
     true,
     {.R = 1.8499999999999999999L},
     PulseRegime::CriticallyDamped,
     Reference{110.36383235143269648L, 0.001L, 0.3L, 22.5L}},
    {"CapacitorJustOscillatory",
     true,
     {.R = 1.8499999L},
     PulseRegime::Oscillatory,
     Reference{110.36383603022722469L, 0.001000000016666667L, 0.3L, 22.50000112500005625L}},
    {"CapacitorJustOverdamped",
     true,
     {.R = 1.8500001L},
     PulseRegime::Overdamped,
     Reference{110.36382867263840126L, 0.00099999998333333366667L, 0.3L, 22.49999887500005625L}},
    // Rt = 2 sqrt(L/C) = 4 ohm: 2 UC/(e Rt) at 2L/Rt, C UC and C UC^2/(2 Rt).
    {"CapacitorCriticalRt4",
     true,
     {.R = 3.75L, .L = 0.004L, .RiC = 0.25L},
     PulseRegime::CriticallyDamped,
     Reference{55.1819161757163482393285655242L, 0.002L, 0.3L, 11.25L}},
    {"CapacitorOverdamped",
     true,
     {.R = 3},
     PulseRegime::Overdamped,
     Reference{79.429286968674200089L, 0.000843755759303551098L, 0.3L, 14.285714285714285714L}},
    {"CapacitorLightlyDamped",
     true,
     {.R = 0.001L, .RiC = 0.001L},
     PulseRegime::Oscillatory,
     Reference{299.52943031264384806L, 0.0015697971115269818658L, 0.081309361850479984646L,
               10496.525657237124974L}},
    {"CapacitorHeavilyOverdampedStillFlowing",
     true,
     {.R = 1000, .L = 1e-6L, .C = 1e-4L},
     PulseRegime::Overdamped,
     Reference{0.29995495450955975495L, 1.8418218337019184746e-8L, 0.00092787257334955259959L,
               0.00027401588981276673723L}},
};

INSTANTIATE_TEST_SUITE_P(Pulses, PulseAnalysisCases, ::testing::ValuesIn(kPulseCases),
                         [](const auto& info) { return info.param.name; });

// The waveform is the peak search's own sequence of samples: its latest
// largest sample is the scan's result, bit for bit, and every sample is the
// current the one-point functions give.
class WaveformIsTheScan : public ::testing::TestWithParam<PulseCase> {};

TEST_P(WaveformIsTheScan, SamplesAreTheScansValues) {
    const PulseCase& c = GetParam();
    const TPulseParams p = params_with(c.inputs);
    const PulseAnalysis a = analyse_pulse(p, c.capacitor);
    TPeak scan;
    if (c.capacitor)
        FindPeakE(p, scan);
    else
        FindPeakGI(p, scan);

    ASSERT_EQ(a.waveform.size(), c.capacitor ? 5002u : 10002u);
    EXPECT_EQ(a.waveform.front().t, 0.0L);
    EXPECT_EQ(a.waveform.back().t, a.span_s);
    WaveformPoint best = a.waveform.front();
    for (const WaveformPoint& w : a.waveform)
        if (!(best.i > w.i)) best = w;
    EXPECT_EQ(best.i, scan.I0);
    EXPECT_EQ(best.t, scan.Tmax);
    for (std::size_t k = 0; k < a.waveform.size(); k += 97) {
        const WaveformPoint& w = a.waveform[k];
        EXPECT_EQ(w.i, c.capacitor ? CurrentE(p, w.t) : CurrentGI(p, w.t)) << k;
    }
    EXPECT_TRUE(analyse_pulse(p, c.capacitor, false).waveform.empty());
}

INSTANTIATE_TEST_SUITE_P(Pulses, WaveformIsTheScan, ::testing::ValuesIn(kPulseCases),
                         [](const auto& info) { return info.param.name; });

// A capacitor discharge that has died out within the span has turned the
// bank's whole energy into heat in Rt and moved the bank's whole charge.
struct BalanceCase {
    std::string name;
    Overrides inputs;
    friend void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }
};

class DischargeBalance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(DischargeBalance, EnergyAndChargeOfTheBank) {
    const TPulseParams p = params_with(GetParam().inputs);
    const PulseAnalysis a = analyse_pulse(p, true, false);
    const long double rt = value(a.rt_ohm);
    EXPECT_EQ(rt, p.R + p.RiC);
    EXPECT_LT(relative_error(rt * value(a.i2t_A2s), p.C * p.UC * p.UC / 2), 1e-15L);
    EXPECT_LT(relative_error(value(a.charge_C), p.C * p.UC), 1e-15L);
    EXPECT_LT(relative_error(value(a.bank_energy_J), p.C * p.UC * p.UC / 2), 1e-18L);
    EXPECT_LT(relative_error(value(a.zeta), rt / (2 * std::sqrt(p.L / p.C))), 1e-18L);
}

INSTANTIATE_TEST_SUITE_P(
    DiedOut, DischargeBalance,
    ::testing::Values(BalanceCase{"Oscillatory", {}}, BalanceCase{"HalfCritical", {.R = 0.85L}},
                      BalanceCase{"NearCritical", {.R = 1.85L}},
                      BalanceCase{"ExactlyCritical", {.R = 1.5L, .RiC = 0.5L}},
                      BalanceCase{"Overdamped", {.R = 3}}, BalanceCase{"Overdamped2p5", {.R = 5}},
                      BalanceCase{"SmallBank", {.L = 2e-5L, .C = 1e-4L, .UC = 17}}),
    [](const auto& info) { return info.param.name; });

// Critical damping peaks at t = 2L/Rt with i = 2 UC/(e Rt).
struct CriticalCase {
    std::string name;
    Overrides inputs;
    long double tolerance;
    friend void PrintTo(const CriticalCase& c, std::ostream* os) { *os << c.name; }
};

class CriticalPeak : public ::testing::TestWithParam<CriticalCase> {};

TEST_P(CriticalPeak, AtTwoLOverRt) {
    const CriticalCase& c = GetParam();
    const TPulseParams p = params_with(c.inputs);
    const PulseAnalysis a = analyse_pulse(p, true, false);
    const long double rt = p.R + p.RiC;
    EXPECT_LT(relative_error(value(a.exact_peak_time_s), 2 * p.L / rt), c.tolerance);
    EXPECT_LT(relative_error(value(a.exact_peak_current_A),
                             2 * p.UC / (std::numbers::e_v<long double> * rt)),
              c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Critical, CriticalPeak,
    ::testing::Values(CriticalCase{"Rt4Ohm", {.R = 3.75L, .L = 0.004L, .RiC = 0.25L}, 1e-18L},
                      CriticalCase{"Rt2OhmFrom185", {.R = 1.85L}, 1e-18L},
                      // Critical within rounding: the critically damped formula.
                      CriticalCase{"OneUlpAboveCritical", {.R = 1.8500000000000000001L}, 1e-18L}),
    [](const auto& info) { return info.param.name; });

// An arithmetic fault leaves only the values it struck without a number, with
// the fault's message; the analysis itself never throws.
struct FaultCase {
    std::string name;
    bool capacitor;
    Overrides inputs;
    std::vector<std::string> struck;  // the values left without a number
    std::string reason;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class AnalysisFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AnalysisFaults, StrikeOnlyTheFaultingValues) {
    const FaultCase& c = GetParam();
    const TPulseParams p = params_with(c.inputs);
    PulseAnalysis a;
    ASSERT_NO_THROW(a = analyse_pulse(p, c.capacitor, false));
    const std::vector<std::pair<std::string, const AnalysisValue*>> values = {
        {"peak", &a.exact_peak_current_A},
        {"time", &a.exact_peak_time_s},
        {"charge", &a.charge_C},
        {"i2t", &a.i2t_A2s},
        {"energy", &a.load_energy_J},
        {"rs", &a.rs_ohm},
        {"tau", &a.tau_s},
        {"rt", &a.rt_ohm},
        {"rcrit", &a.rcrit_ohm},
        {"zeta", &a.zeta},
        {"bank", &a.bank_energy_J}};
    const std::vector<std::string> foreign =
        c.capacitor ? std::vector<std::string>{"rs", "tau"}
                    : std::vector<std::string>{"rt", "rcrit", "zeta", "bank"};
    for (const auto& [name, v] : values) {
        const bool struck = std::find(c.struck.begin(), c.struck.end(), name) != c.struck.end();
        const bool is_foreign = std::find(foreign.begin(), foreign.end(), name) != foreign.end();
        if (struck) {
            EXPECT_FALSE(v->available()) << name;
            EXPECT_EQ(v->reason, c.reason) << name;
        } else if (!is_foreign) {
            ASSERT_TRUE(v->available()) << name << ": " << v->reason;
            EXPECT_TRUE(std::isfinite(*v->value)) << name;
        }
    }
    const PulseSummary s = summarise_pulse(p, c.capacitor);
    EXPECT_EQ(s.i2t_A2s.available(), a.i2t_A2s.available());
    EXPECT_EQ(s.i2t_A2s.reason, a.i2t_A2s.reason);
    EXPECT_EQ(s.exact_peak_current_A.available(), a.exact_peak_current_A.available());
}

const FaultCase kFaultCases[] = {
    // I2t = 3503 A2s (Ed/220 V)^2 is 6.5e4933 here, beyond the format's 1.19e4932.
    {"MainsI2tOverflows", false, {.Ed = 3e2467L}, {"i2t", "energy"}, "Floating point overflow"},
    // Finite although i^2 at the peak, 1e4933, is not.
    {"MainsNearOverflow", false, {.Ed = 1e2466L}, {}, ""},
    // I2t = 180 A2s (UC/300 V)^2 is 1.8e4932 here, beyond the format's 1.19e4932.
    {"BankI2tOverflows", true, {.UC = 3e2467L}, {"i2t", "energy"}, "Floating point overflow"},
    // Finite although (UC/L)^2 and (2 UC/Rt)^2, scales of the closed forms, are not.
    {"OscillatoryBankNearOverflow", true, {.UC = 1e2467L}, {}, ""},
    {"CriticalBankNearOverflow", true, {.R = 1.85L, .UC = 1e2467L}, {}, ""},
    {"BankEnergyOverflows",
     true,
     {.UC = 1e2470L},
     {"i2t", "energy", "bank"},
     "Floating point overflow"},
    // i ~ 1e2465 A through 1e6 ohm: I2t is finite, R I2t is not.
    {"LoadEnergyAloneOverflows",
     false,
     {.R = 1e6L, .Ed = 7e2470L},
     {"energy"},
     "Floating point overflow"},
    {"MainsWithoutInductance",
     false,
     {.L = 0},
     {"peak", "time", "charge", "i2t", "energy"},
     "Floating point division by zero"},
    {"BankWithoutCapacitance",
     true,
     {.C = 0},
     {"peak", "time", "charge", "i2t", "energy", "rcrit", "zeta"},
     "Floating point division by zero"},
};

INSTANTIATE_TEST_SUITE_P(Faults, AnalysisFaults, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return info.param.name; });

// Each thread has its own fault flags and the analysis no shared state: a
// thread whose values overflow leaves the others' results as they are alone.
TEST(AnalysisThreads, FaultsInOneThreadLeaveTheOthersAlone) {
    const TPulseParams plain = initial_params();
    const TPulseParams overflowing = params_with({.Ed = 3e2467L});
    const PulseSummary expected = summarise_pulse(plain, false);
    constexpr int kThreads = 8, kRounds = 200;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int j = 0; j < kThreads; ++j)
        threads.emplace_back([&, j] {
            for (int round = 0; round < kRounds; ++round) {
                const bool faulting = (round + j) % 2 == 0;
                const PulseSummary s = summarise_pulse(faulting ? overflowing : plain, false);
                const bool right =
                    faulting
                        ? !s.i2t_A2s.available() && s.exact_peak_current_A.available()
                        : s.i2t_A2s.value == expected.i2t_A2s.value &&
                              s.exact_peak_current_A.value == expected.exact_peak_current_A.value;
                if (!right) ++mismatches[static_cast<std::size_t>(j)];
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
    EXPECT_TRUE(expected.i2t_A2s.available());
}

}  // namespace
}  // namespace pik
