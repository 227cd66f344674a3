#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "study/corners.h"
#include "study/limit.h"
#include "study/statistics.h"
#include "study/tolerance.h"
#include "study/tolerance_sample.h"

namespace pik::study {

// Most samples a study takes: each keeps three numbers until the end.
inline constexpr long long kMaxSamples = 10'000'000;

// The figures every sample has, by their JSON keys, before the further ones.
inline constexpr const char* kSampleFigureKeys[] = {"exact_peak.current_A", "exact_peak.time_s",
                                                    "i2t_A2s"};

struct ToleranceStudy {
    TPulseParams nominal;  // as the Calculate command read them from the texts
    bool capacitor = false;
    CalculateOptions options;       // the ranges checked and the bank's switch, as for a press
    CircuitValues nominal_circuit;  // pik-calc's circuit inputs, as read from their texts
    std::vector<Tolerance> tolerances;
    Distribution distribution = Distribution::Uniform;
    long long samples = 100000;
    std::uint64_t seed = 1;
    // Further figures each sample computes, by key, and the function that does.
    std::vector<std::string> figure_keys;
    FigureFunction figures;
    std::vector<Limit> limits;  // each key one of kSampleFigureKeys or figure_keys
};

struct ToleranceResult {
    std::map<std::string, long long> failed;  // reason -> samples
    Statistics current_A, time_s, i2t_A2s;    // of the samples that passed
    WorstCase worst_case;
    // With limits: the samples meeting every one, and per limit those that do
    // not (a sample that failed a check meets none).
    long long limits_met = 0;
    std::vector<long long> limit_failures;
};

// A sample's value of figure `key`: one of the three, or a further figure.
std::optional<double> sample_figure(const ToleranceStudy& study, const SampleResult& r,
                                    const std::string& key);

// Whether a calculated sample or corner meets limit `k` of the study.
bool meets_limit(const ToleranceStudy& study, std::size_t k, const SampleResult& r);

// Gathers the samples' results, given in index order, into the result: so the
// whole run, and a merge of samples read back from files, give the same.
class ToleranceAccumulator {
  public:
    // Room for the whole study's samples, or for `expected` of them.
    explicit ToleranceAccumulator(const ToleranceStudy& study);
    ToleranceAccumulator(const ToleranceStudy& study, std::size_t expected);
    void add(const SampleResult& r);
    // The samples `later` gathered, as if added here one by one after these.
    void append(const ToleranceAccumulator& later);
    long long added() const { return added_; }
    // The statistics (side by side on up to three threads when jobs > 1) and
    // the corners.
    ToleranceResult finish(unsigned jobs);

  private:
    const ToleranceStudy& study_;
    ToleranceResult result_;
    std::vector<double> current_, time_, i2t_;
    long long added_ = 0;
};

// Runs samples first .. first + count - 1 on `jobs` threads, calling
// `on_sample` (if any) on the calling thread with each in index order and
// `progress` with the number done so far. Every sample's numbers depend only
// on the seed and its index, so any range of them is bit for bit the same as
// in the whole run, for any `jobs`.
void run_tolerance_samples(
    const ToleranceStudy& study, long long first, long long count, unsigned jobs,
    const std::function<void(long long index, const SampleResult&)>& on_sample,
    const std::function<void(long long done)>& progress);

// The whole study: every sample, the statistics in index order and the corners.
ToleranceResult run_tolerance_study(const ToleranceStudy& study, unsigned jobs,
                                    const std::function<void(long long done)>& progress);

}  // namespace pik::study
