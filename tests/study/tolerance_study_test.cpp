// Tolerance studies where the answer is known: proportional inputs, checks
// that fail for a known share of the samples, the corners against a separate
// enumeration through the full pulse analysis, and the same result for any
// number of threads.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "calc/analysis.h"
#include "command/calculate.h"
#include "command/messages.h"
#include "study/normal_distribution.h"
#include "study/tolerance_sample.h"
#include "study/tolerance_study.h"

namespace pik::study {
namespace {

// The initial texts' values, with the voltages below their limits so that a
// 10 % band stays inside them.
TPulseParams nominal() {
    TPulseParams p;
    p.R = 0.1L;
    p.L = 0.001L;
    p.Ed = 180;
    p.Ri = 0.25L;
    p.TImp = 10;
    p.C = 0.001L;
    p.UC = 250;
    p.RiC = 0.15L;
    return p;
}

ToleranceResult run(const ToleranceStudy& s, unsigned jobs = 4) {
    return run_tolerance_study(s, jobs, {});
}

// The quantile of the factor (1 + deviation) at probability p, and its
// density there, from the definition of each distribution.
struct FactorLaw {
    std::function<double(double)> quantile, density;
};

FactorLaw uniform_law(double pct) {
    const double w = 2 * pct / 100;
    return {[=](double p) { return 1 - pct / 100 + p * w; }, [=](double) { return 1 / w; }};
}

FactorLaw truncated_normal_law(double pct) {
    const double sigma = pct / 300, lo = normal_cdf(-3), mass = normal_cdf(3) - lo;
    return {[=](double p) { return 1 + sigma * inverse_normal_cdf(lo + p * mass); },
            [=](double p) {
                const double z = inverse_normal_cdf(lo + p * mass);
                return std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi) / mass / sigma;
            }};
}

struct ProportionalCase {
    std::string name;
    bool capacitor;
    const char* input;  // UC or Ed: the peak is proportional to it
    Distribution distribution;
    double pct;
};

class ProportionalInput : public ::testing::TestWithParam<ProportionalCase> {};

// With only the source's voltage varied the exact peak is the nominal peak
// times the factor, so its percentiles are the factor's, scaled. The sample
// p-quantile's standard error is sqrt(p (1 - p) / N) / density; five of them
// bound it. The peak's time does not move.
TEST_P(ProportionalInput, PercentilesAreTheDistributionsScaled) {
    const ProportionalCase& c = GetParam();
    ToleranceStudy s;
    s.nominal = nominal();
    s.capacitor = c.capacitor;
    s.tolerances = {{&study_input(c.input), c.pct, c.pct}};
    s.distribution = c.distribution;
    s.samples = 40000;
    s.seed = 11;
    const ToleranceResult r = run(s);
    const SampleResult nominal_result = evaluate_parameters(s.nominal, c.capacitor);
    ASSERT_TRUE(nominal_result.ok());
    const double peak = static_cast<double>(nominal_result.current_A);
    const FactorLaw law =
        c.distribution == Distribution::Uniform ? uniform_law(c.pct) : truncated_normal_law(c.pct);
    const double n = static_cast<double>(s.samples);

    EXPECT_TRUE(r.failed.empty());
    EXPECT_EQ(r.current_A.count, 40000U);
    const std::pair<double, long double> quantiles[] = {{0.001, r.current_A.p0_1},
                                                        {0.01, r.current_A.p1},
                                                        {0.5, r.current_A.p50},
                                                        {0.99, r.current_A.p99},
                                                        {0.999, r.current_A.p99_9}};
    for (auto [p, got] : quantiles) {
        const double standard_error = std::sqrt(p * (1 - p) / n) / law.density(p);
        EXPECT_NEAR(static_cast<double>(got) / peak, law.quantile(p), 5 * standard_error)
            << "p=" << p;
    }
    EXPECT_GE(static_cast<double>(r.current_A.min) / peak, law.quantile(0) - 1e-12);
    EXPECT_LE(static_cast<double>(r.current_A.max) / peak, law.quantile(1) + 1e-12);
    // Mean 1 by symmetry; its standard error is sd / sqrt(N).
    const double sd = static_cast<double>(r.current_A.sd) / peak;
    EXPECT_NEAR(static_cast<double>(r.current_A.mean) / peak, 1.0, 5 * sd / std::sqrt(n));
    // The sample sd's relative standard error is sqrt((kurtosis - 1) / 4N):
    // kurtosis 9/5 for the uniform, at most 3 for the normal cut at 3 sigma.
    const double mass = normal_cdf(3) - normal_cdf(-3);
    const bool uniform = c.distribution == Distribution::Uniform;
    const double expected_sd =
        uniform ? 2 * c.pct / 100 / std::sqrt(12.0)
                : c.pct / 300 *
                      std::sqrt(1 - 6 * std::exp(-4.5) / std::sqrt(2 * std::numbers::pi) / mass);
    const double kurtosis = uniform ? 1.8 : 3.0;
    EXPECT_NEAR(sd / expected_sd, 1.0, 5 * std::sqrt((kurtosis - 1) / (4 * n)));
    EXPECT_NEAR(static_cast<double>(r.time_s.min / nominal_result.time_s), 1.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.time_s.max / nominal_result.time_s), 1.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ProportionalInput,
    ::testing::Values(ProportionalCase{"CapacitorUniform", true, "UC", Distribution::Uniform, 10},
                      ProportionalCase{"CapacitorNormal", true, "UC", Distribution::Normal, 10},
                      ProportionalCase{"MainsUniform", false, "Ed", Distribution::Uniform, 10},
                      ProportionalCase{"MainsNormal", false, "Ed", Distribution::Normal, 15}),
    [](const auto& info) { return info.param.name; });

// C uniform over 800 .. 1200 uF: the range check passes at most 1001 uF, so
// 199 / 400 of the samples fail it, within five binomial standard deviations.
TEST(FailedSamples, CountedByReasonAndLeftOut) {
    ToleranceStudy s;
    s.nominal = nominal();
    s.capacitor = true;
    s.tolerances = {{&study_input("C"), 20, 20}, {&study_input("R"), 5, 5}};
    s.samples = 20000;
    const ToleranceResult r = run(s);
    ASSERT_EQ(r.failed.size(), 1U);
    const long long failed = r.failed.at(messages::kCapacitanceRange);
    const double p = 199.0 / 400, n = static_cast<double>(s.samples);
    EXPECT_NEAR(static_cast<double>(failed), n * p, 5 * std::sqrt(n * p * (1 - p)));
    EXPECT_EQ(static_cast<long long>(r.current_A.count) + failed, s.samples);
    EXPECT_EQ(r.i2t_A2s.count, r.current_A.count);
    // The two corners with C at +20 %, R low then high; the box's extremes are unknown.
    ASSERT_EQ(r.worst_case.failing.size(), 2U);
    EXPECT_FALSE(r.worst_case.complete());
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(r.worst_case.failing[k].high, (std::vector<bool>{true, k == 1}));
        EXPECT_EQ(r.worst_case.failing[k].failure, messages::kCapacitanceRange);
    }
}

TEST(FailedSamples, AllFailedLeavesNoStatistics) {
    ToleranceStudy s;
    s.nominal = nominal();
    s.nominal.C = 0.0012L;  // beyond the range whatever the band
    s.capacitor = true;
    s.tolerances = {{&study_input("C"), 1, 1}};
    s.samples = 100;
    const ToleranceResult r = run(s);
    EXPECT_EQ(r.failed.at(messages::kCapacitanceRange), 100);
    EXPECT_EQ(r.current_A.count, 0U);
    EXPECT_FALSE(r.worst_case.highest);
    EXPECT_FALSE(r.worst_case.lowest);
}

struct CornerCase {
    std::string name;
    bool capacitor;
    std::vector<Tolerance> tolerances;
};

class Corners : public ::testing::TestWithParam<CornerCase> {};

// Every sign combination by recursion, each through the full analysis.
void enumerate(const std::vector<Tolerance>& t, std::size_t j, TPulseParams p,
               std::vector<bool>& signs, bool capacitor,
               const std::function<void(const std::vector<bool>&, long double)>& visit) {
    if (j == t.size()) {
        if (first_failed_check(p)) return;
        p.Um = mains_amplitude(p.Ed);
        const PulseAnalysis a = analyse_pulse(p, capacitor, false);
        visit(signs, *a.exact_peak_current_A.value);
        return;
    }
    for (bool high : {false, true}) {
        TPulseParams q = p;
        q.*t[j].input->param *= high ? 1 + t[j].plus_pct / 100 : 1 - t[j].minus_pct / 100;
        signs.push_back(high);
        enumerate(t, j + 1, q, signs, capacitor, visit);
        signs.pop_back();
    }
}

TEST_P(Corners, AgreeWithBruteForce) {
    const CornerCase& c = GetParam();
    std::vector<bool> highest, lowest, signs;
    long double max = -1, min = INFINITY;
    enumerate(c.tolerances, 0, nominal(), signs, c.capacitor,
              [&](const std::vector<bool>& s, long double peak) {
                  if (peak > max) max = peak, highest = s;
                  if (peak < min) min = peak, lowest = s;
              });
    const WorstCase w = find_worst_case(nominal(), c.tolerances, c.capacitor);
    EXPECT_EQ(w.corners, std::size_t{1} << c.tolerances.size());
    ASSERT_TRUE(w.highest && w.lowest);
    EXPECT_EQ(w.highest->high, highest);
    EXPECT_EQ(w.lowest->high, lowest);
    EXPECT_NEAR(static_cast<double>(w.highest->current_A / max), 1.0, 1e-10);
    EXPECT_NEAR(static_cast<double>(w.lowest->current_A / min), 1.0, 1e-10);
}

const StudyInput* in(const char* name) { return &study_input(name); }

INSTANTIATE_TEST_SUITE_P(
    Boxes, Corners,
    ::testing::Values(
        CornerCase{"Mains",
                   false,
                   {{in("R"), 10, 10}, {in("L"), 5, 5}, {in("Ri"), 20, 20}, {in("Ed"), 10, 10}}},
        CornerCase{"Capacitor",
                   true,
                   {{in("C"), 10, 0},
                    {in("L"), 5, 5},
                    {in("UC"), 15, 15},
                    {in("RiC"), 30, 10},
                    {in("R"), 50, 50}}},
        CornerCase{
            "CapacitorAcrossCriticalDamping", true, {{in("R"), 99, 2000}, {in("L"), 50, 50}}}),
    [](const auto& info) { return info.param.name; });

// The same seed gives the same numbers, to the last bit, for any thread count,
// the counts of samples that failed a check or a limit included.
TEST(Determinism, SameResultForAnyJobs) {
    ToleranceStudy s;
    s.nominal = nominal();
    s.capacitor = true;
    s.tolerances = {{in("C"), 20, 20}, {in("L"), 10, 10}, {in("UC"), 5, 5}, {in("R"), 0, 900}};
    s.distribution = Distribution::Normal;
    s.samples = 30001;
    s.seed = 42;
    s.limits = {
        parse_limit("exact_peak.current_A<=" + std::to_string(run(s, 1).current_A.p50), "."),
        parse_limit("i2t_A2s>=0", ".")};
    const ToleranceResult one = run(s, 1);
    ASSERT_FALSE(one.failed.empty());
    ASSERT_GT(one.limits_met, 0);
    ASSERT_GT(one.limit_failures[0], one.limit_failures[1]);
    for (unsigned jobs : {2U, 7U, 15U}) {
        const ToleranceResult r = run(s, jobs);
        EXPECT_EQ(r.failed, one.failed);
        EXPECT_EQ(r.limits_met, one.limits_met);
        EXPECT_EQ(r.limit_failures, one.limit_failures);
        for (auto [a, b] : {std::pair{&r.current_A, &one.current_A},
                            {&r.time_s, &one.time_s},
                            {&r.i2t_A2s, &one.i2t_A2s}}) {
            EXPECT_EQ(a->count, b->count);
            for (auto m : {&Statistics::min, &Statistics::p0_1, &Statistics::p1, &Statistics::p50,
                           &Statistics::p99, &Statistics::p99_9, &Statistics::max,
                           &Statistics::mean, &Statistics::sd})
                EXPECT_EQ(a->*m, b->*m) << jobs;
        }
    }
    s.seed = 43;
    EXPECT_NE(run(s, 4).current_A.mean, one.current_A.mean);
}

TEST(Progress, ReportsEveryChunkUpToAll) {
    ToleranceStudy s;
    s.nominal = nominal();
    s.tolerances = {{in("R"), 5, 5}};
    s.samples = 10000;
    std::vector<long long> seen;
    run_tolerance_study(s, 3, [&](long long done) { seen.push_back(done); });
    ASSERT_GT(seen.size(), 1U);
    EXPECT_EQ(seen.back(), 10000);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
}

}  // namespace
}  // namespace pik::study
