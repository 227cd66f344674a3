/*
 * Runs the samples of a tolerance study and gathers them into statistics, failure counts and a
 * worst case. One runner hands each result to a callback; the other accumulates blocks on the
 * workers and joins the partial results on the calling thread. Both give run_ordered a produce, a
 * compute and a consume function and rely on consumption in index order. The workers share the
 * study and its checks read-only. An accumulator is filled by add or append, then closed by a
 * single finish.
 */
#include "tolerance_study.h"

#include <thread>

#include "study/ordered_engine.h"

namespace pik::study {

std::optional<double> sample_figure(const ToleranceStudy& study, const SampleResult& r,
                                    const std::string& key) {
    if (!r.ok()) return std::nullopt;
    // The order must match kSampleFigureKeys, because the loop below pairs the two by position.
    const long double fixed[] = {r.current_A, r.time_s, r.i2t_A2s};
    for (std::size_t i = 0; i < std::size(kSampleFigureKeys); ++i)
        if (key == kSampleFigureKeys[i]) return static_cast<double>(fixed[i]);
    // Bounded by both sizes, since a result can carry fewer figures than the study has keys; a key
    // without a figure gives no value.
    for (std::size_t i = 0; i < study.figure_keys.size() && i < r.figures.size(); ++i)
        if (key == study.figure_keys[i]) return r.figures[i];
    return std::nullopt;
}

bool meets_limit(const ToleranceStudy& study, std::size_t k, const SampleResult& r) {
    return study.limits[k].met_by(sample_figure(study, r, study.limits[k].key));
}

ToleranceAccumulator::ToleranceAccumulator(const ToleranceStudy& study)
    : ToleranceAccumulator(study, static_cast<std::size_t>(study.samples)) {}

// The study is held by reference and must outlive the accumulator. `expected` only reserves
// memory, so a wrong count costs reallocations, not results.
ToleranceAccumulator::ToleranceAccumulator(const ToleranceStudy& study, std::size_t expected)
    : study_(study) {
    result_.limit_failures.assign(study.limits.size(), 0);
    current_.reserve(expected);
    time_.reserve(expected);
    i2t_.reserve(expected);
}

// Counts are summed and values are put after the present ones, so parts must be appended in index
// order to match a one-by-one run. Both sides must come from the same study, as limit_failures is
// matched by limit position.
void ToleranceAccumulator::append(const ToleranceAccumulator& later) {
    added_ += later.added_;
    result_.limits_met += later.result_.limits_met;
    for (std::size_t k = 0; k < result_.limit_failures.size(); ++k)
        result_.limit_failures[k] += later.result_.limit_failures[k];
    for (const auto& [reason, samples] : later.result_.failed) result_.failed[reason] += samples;
    current_.insert(current_.end(), later.current_.begin(), later.current_.end());
    time_.insert(time_.end(), later.time_.begin(), later.time_.end());
    i2t_.insert(i2t_.end(), later.i2t_.begin(), later.i2t_.end());
}

void ToleranceAccumulator::add(const SampleResult& r) {
    ++added_;
    bool met = true;
    // Limits are counted before the failure return below, so a failed sample is also tested
    // against each limit. One sample can add to several limit_failures but at most once to
    // limits_met; without limits, limits_met simply counts the samples.
    for (std::size_t k = 0; k < study_.limits.size(); ++k) {
        if (meets_limit(study_, k, r)) continue;
        met = false;
        ++result_.limit_failures[k];
    }
    if (met) ++result_.limits_met;
    // A failed sample is counted under its reason and leaves before its zero placeholders can
    // enter the statistics.
    if (!r.ok()) {
        ++result_.failed[r.failure];
        return;
    }
    current_.push_back(static_cast<double>(r.current_A));
    time_.push_back(static_cast<double>(r.time_s));
    i2t_.push_back(static_cast<double>(r.i2t_A2s));
}

ToleranceResult ToleranceAccumulator::finish(unsigned jobs) {
    ToleranceResult& result = result_;
    // The three summaries are independent; with threads allowed, side by side.
    if (jobs > 1) {
        // Each thread reads its own vector and writes its own member, so no lock is needed; both
        // are joined before the result is used further.
        std::thread time_thread([&] { result.time_s = describe(time_); });
        std::thread i2t_thread([&] { result.i2t_A2s = describe(i2t_); });
        result.current_A = describe(current_);
        time_thread.join();
        i2t_thread.join();
    } else {
        result.current_A = describe(current_);
        result.time_s = describe(time_);
        result.i2t_A2s = describe(i2t_);
    }
    // The worst case is found from the nominal values and tolerances, not from the samples
    // gathered.
    result.worst_case =
        find_worst_case(study_.nominal, study_.tolerances, study_.capacitor, study_.options,
                        study_.nominal_circuit, study_.figures ? &study_.figures : nullptr);

    // The explicit move is needed because result_ is a member, which a plain return would copy. It
    // leaves the accumulator spent, so finish may be called only once.
    return std::move(result_);
}

namespace {

// The checks a study's samples can fail: only the tolerances vary them.
VariedChecks sample_checks(const ToleranceStudy& study) {
    std::vector<const InputField*> varied;
    varied.reserve(study.tolerances.size());
    for (const Tolerance& t : study.tolerances) varied.push_back(t.input);
    return VariedChecks(study.nominal, study.nominal_circuit, varied, study.options.ranges);
}

SampleResult evaluate_sample(const ToleranceStudy& study, const VariedChecks& checks,
                             long long index, const FigureFunction* figures) {
    // Each sample needs a fresh copy of the nominal circuit, because sample_parameters multiplies
    // in place and a reused copy would compound the factors.
    CircuitValues circuit = study.nominal_circuit;
    const TPulseParams p =
        sample_parameters(study.nominal, study.tolerances, study.distribution, study.seed,
                          static_cast<std::uint64_t>(index), &circuit);
    return evaluate_varied(checks, p, study.capacitor, study.options, circuit, figures);
}

}  // namespace

void run_tolerance_samples(
    const ToleranceStudy& study, long long first, long long count, unsigned jobs,
    const std::function<void(long long index, const SampleResult&)>& on_sample,
    const std::function<void(long long done)>& progress) {
    const long long end = first + count;
    long long next = first, done = 0;
    // Samples per chunk of work, from the count: enough chunks to keep every
    // thread busy to the end, and a lively progress bar.
    const std::size_t samples_per_chunk = chunk_for_count(count, jobs);
    // Hands out consecutive indices and returns whether more remain. For first = 100, count = 10
    // and chunks of 4, it gives 100-103, 104-107 and 108-109, returning false with the last.
    const auto produce = [&](std::vector<long long>& chunk) {
        while (next < end && chunk.size() < samples_per_chunk) chunk.push_back(next++);
        return next < end;
    };
    const FigureFunction* figures = study.figures ? &study.figures : nullptr;
    const VariedChecks checks = sample_checks(study);
    const auto compute = [&study, &checks, figures](long long index) {
        return evaluate_sample(study, checks, index, figures);
    };
    // Kept apart from `next`, which can run ahead as work is handed out; this one advances as
    // results are consumed, pairing each with its index.
    long long index = first;
    const auto consume = [&](std::vector<SampleResult>& results) {
        for (const SampleResult& r : results) on_sample(index++, r);
        done += static_cast<long long>(results.size());
        if (progress) progress(done);
        return true;
    };
    run_ordered<long long, SampleResult>(jobs, samples_per_chunk, produce, compute, consume);
}

ToleranceResult run_tolerance_study(const ToleranceStudy& study, unsigned jobs,
                                    const std::function<void(long long done)>& progress) {
    ToleranceAccumulator accumulator(study);
    // Each block of samples is gathered on the worker that ran it and the
    // calling thread only appends the blocks in order: taking every sample's
    // result from another core's cache one by one kept the calling thread
    // busier than any worker once a sample cost about a microsecond.
    // The numbers and their order are those of adding the samples one by one.
    constexpr long long kBlock = 64;
    struct Block {
        long long first, count;
    };
    // Rounded up so that a partial block is included: 1000 samples make 16 blocks, the last
    // starting at 960 and holding 40.
    const long long blocks = (study.samples + kBlock - 1) / kBlock;
    long long next = 0, done = 0;
    // Counted in blocks here, not samples, so a chunk covers up to 64 times as many samples.
    const std::size_t blocks_per_chunk = chunk_for_count(blocks, jobs);
    const auto produce = [&](std::vector<Block>& chunk) {
        while (next < blocks && chunk.size() < blocks_per_chunk) {
            const long long first = next++ * kBlock;
            chunk.push_back({first, std::min(kBlock, study.samples - first)});
        }
        return next < blocks;
    };
    const FigureFunction* figures = study.figures ? &study.figures : nullptr;
    const VariedChecks checks = sample_checks(study);
    const auto compute = [&study, &checks, figures](const Block& block) {
        // Local to the block, so workers add samples without locking; it is sized for the block
        // rather than the whole study.
        ToleranceAccumulator part(study, static_cast<std::size_t>(block.count));
        for (long long index = block.first; index < block.first + block.count; ++index)
            part.add(evaluate_sample(study, checks, index, figures));
        return part;
    };
    const auto consume = [&](std::vector<ToleranceAccumulator>& parts) {
        // Appending in block order keeps the values in index order, whatever the number of jobs.
        // `done` grows by samples, not blocks, so progress has the same unit as in
        // run_tolerance_samples.
        for (const ToleranceAccumulator& part : parts) {
            accumulator.append(part);
            done += part.added();
        }
        if (progress) progress(done);
        return true;
    };
    run_ordered<Block, ToleranceAccumulator>(jobs, blocks_per_chunk, produce, compute, consume);
    // Must come after run_ordered has consumed the last block, since finish describes only what
    // has been appended.
    return accumulator.finish(jobs);
}

}  // namespace pik::study
