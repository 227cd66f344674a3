#include "tolerance_study.h"

#include <thread>

#include "study/ordered_engine.h"
#include "study/tolerance_sample.h"

namespace pik::study {

namespace {

// Samples per chunk of work: large enough that handing chunks between threads
// costs little against computing them, small enough for a lively progress bar.
constexpr std::size_t kSamplesPerChunk = 2048;

}  // namespace

ToleranceResult run_tolerance_study(const ToleranceStudy& study, unsigned jobs,
                                    const std::function<void(long long done)>& progress) {
    ToleranceResult result;
    std::vector<double> current, time, i2t;
    const auto expected = static_cast<std::size_t>(study.samples);
    current.reserve(expected);
    time.reserve(expected);
    i2t.reserve(expected);

    long long next = 0, done = 0;
    const auto produce = [&](std::vector<long long>& chunk) {
        while (next < study.samples && chunk.size() < kSamplesPerChunk) chunk.push_back(next++);
        return next < study.samples;
    };
    const auto compute = [&study](long long index) {
        CircuitValues circuit = study.nominal_circuit;
        const TPulseParams p =
            sample_parameters(study.nominal, study.tolerances, study.distribution, study.seed,
                              static_cast<std::uint64_t>(index), &circuit);
        return evaluate_parameters(p, study.capacitor, study.options, circuit);
    };
    const auto consume = [&](std::vector<SampleResult>& results) {
        for (SampleResult& r : results) {
            if (!r.ok()) {
                ++result.failed[r.failure];
                continue;
            }
            current.push_back(static_cast<double>(r.current_A));
            time.push_back(static_cast<double>(r.time_s));
            i2t.push_back(static_cast<double>(r.i2t_A2s));
        }
        done += static_cast<long long>(results.size());
        if (progress) progress(done);
        return true;
    };
    run_ordered<long long, SampleResult>(jobs, kSamplesPerChunk, produce, compute, consume);

    // The three summaries are independent; with threads allowed, side by side.
    if (jobs > 1) {
        std::thread time_thread([&] { result.time_s = describe(time); });
        std::thread i2t_thread([&] { result.i2t_A2s = describe(i2t); });
        result.current_A = describe(current);
        time_thread.join();
        i2t_thread.join();
    } else {
        result.current_A = describe(current);
        result.time_s = describe(time);
        result.i2t_A2s = describe(i2t);
    }
    result.worst_case = find_worst_case(study.nominal, study.tolerances, study.capacitor,
                                        study.options, study.nominal_circuit);
    return result;
}

}  // namespace pik::study
