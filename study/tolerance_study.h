#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "study/corners.h"
#include "study/statistics.h"
#include "study/tolerance.h"

namespace pik::study {

// Most samples a study takes: each keeps three numbers until the end.
inline constexpr long long kMaxSamples = 10'000'000;

struct ToleranceStudy {
    TPulseParams nominal;  // as the Calculate command read them from the texts
    bool capacitor = false;
    CalculateOptions options;       // the ranges checked and the bank's switch, as for a press
    CircuitValues nominal_circuit;  // pik-calc's circuit inputs, as read from their texts
    std::vector<Tolerance> tolerances;
    Distribution distribution = Distribution::Uniform;
    long long samples = 100000;
    std::uint64_t seed = 1;
};

struct ToleranceResult {
    std::map<std::string, long long> failed;  // reason -> samples
    Statistics current_A, time_s, i2t_A2s;    // of the samples that passed
    WorstCase worst_case;
};

// Runs the samples on `jobs` threads, calling `progress` on the calling thread
// with the number of samples done so far, then the corners. Every sample's
// numbers depend only on the seed and its index, and the statistics on the
// samples in index order, so the result is the same for any `jobs`.
ToleranceResult run_tolerance_study(const ToleranceStudy& study, unsigned jobs,
                                    const std::function<void(long long done)>& progress);

}  // namespace pik::study
