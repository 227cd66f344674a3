// Tolerance studies: samples per second on one core and on eight, for both
// sources. Targets: at least 50,000 samples/s on one core for each source
// (a circuit simulator's Monte Carlo run takes about 14 ms a sample), and
// --jobs=8 at least 5x --jobs=1. MillionSamples times the README's figure:
// a million samples on eight cores. LimitsAndSamplesFile: one core with
// limits and every sample written to a samples file, as --limit and
// --samples-out run (target: still 50,000 samples/s). Solve: one goal seek,
// scan and refinement (target: under 5 ms a solve).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "cli/analysis_keys.h"
#include "cli/samples_file.h"
#include "study/goal_seek.h"
#include "study/tolerance_study.h"

namespace {

using pik::study::study_input;

pik::study::ToleranceStudy study(bool capacitor, long long samples) {
    pik::study::ToleranceStudy s;
    s.nominal = {.R = 0.1L,
                 .L = 0.001L,
                 .Ed = 200,
                 .Ri = 0.25L,
                 .TImp = 10,
                 .UC = 250,
                 .RiC = 0.15L,
                 .C = 0.0009L};
    s.capacitor = capacitor;
    s.samples = samples;
    s.distribution = pik::study::Distribution::Normal;
    s.tolerances = {{&study_input("R"), 10, 10}, {&study_input("L"), 5, 5}};
    if (capacitor)
        s.tolerances.insert(s.tolerances.end(),
                            {{&study_input("C"), 10, 10}, {&study_input("UC"), 10, 10}});
    else
        s.tolerances.insert(s.tolerances.end(),
                            {{&study_input("Ed"), 10, 10}, {&study_input("Ri"), 20, 20}});
    return s;
}

double seconds(const pik::study::ToleranceStudy& s, unsigned jobs) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(pik::study::run_tolerance_study(s, jobs, {}));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// samples_per_s: the rate on `jobs` threads.
void Samples(benchmark::State& st, bool capacitor) {
    const auto jobs = static_cast<unsigned>(st.range(0));
    const pik::study::ToleranceStudy s = study(capacitor, 200000);
    for (auto _ : st) benchmark::DoNotOptimize(pik::study::run_tolerance_study(s, jobs, {}));
    st.counters["samples_per_s"] =
        benchmark::Counter(static_cast<double>(s.samples) * static_cast<double>(st.iterations()),
                           benchmark::Counter::kIsRate);
}

// speedup: --jobs=8 against --jobs=1, timed in turn within one run.
void Speedup(benchmark::State& st, bool capacitor) {
    const pik::study::ToleranceStudy s = study(capacitor, 200000);
    double one = 0, eight = 0;
    for (auto _ : st) {
        one += seconds(s, 1);
        eight += seconds(s, 8);
    }
    st.counters["speedup_8_over_1"] = one / eight;
}

void MillionSamples(benchmark::State& st, bool capacitor) {
    const pik::study::ToleranceStudy s = study(capacitor, 1000000);
    for (auto _ : st) benchmark::DoNotOptimize(pik::study::run_tolerance_study(s, 8, {}));
}

// The tolerance command's loop on one thread: each sample into the
// accumulator (limits counted) and its line into a samples file. `further`
// adds a limit on a figure beyond the three every sample has (zeta or tau_s),
// which each sample then computes through the analysis's JSON keys.
void LimitsAndSamplesFile(benchmark::State& st, bool capacitor, bool further) {
    pik::study::ToleranceStudy s = study(capacitor, 100000);
    s.limits.push_back(pik::study::parse_limit("exact_peak.current_A<=700", "."));
    s.limits.push_back(pik::study::parse_limit("i2t_A2s>=1", "."));
    if (further) {
        const std::string key = capacitor ? "zeta" : "tau_s";
        s.limits.push_back(pik::study::parse_limit(key + "<=10", "."));
        s.figure_keys = {key};
        s.figures = pik::cli::figure_function(s.figure_keys, capacitor);
    }
    std::FILE* file = std::tmpfile();
    for (auto _ : st) {
        std::rewind(file);
        std::fputs(pik::cli::samples_file_head({"--tolerance=R=10"}, s).c_str(), file);
        pik::study::ToleranceAccumulator accumulator(s);
        pik::study::run_tolerance_samples(
            s, 0, s.samples, 1,
            [&](long long index, const pik::study::SampleResult& r) {
                accumulator.add(r);
                std::fputs(pik::cli::samples_file_row(s, index, r).c_str(), file);
            },
            {});
        benchmark::DoNotOptimize(accumulator.finish(1));
    }
    std::fclose(file);
    st.counters["samples_per_s"] =
        benchmark::Counter(static_cast<double>(s.samples) * static_cast<double>(st.iterations()),
                           benchmark::Counter::kIsRate);
}

// One goal seek on the exact analysis: C for a 10 kA bank peak (a figure every
// sample has), R for zeta = 1 (a further key through the JSON keys), the
// mains' Ed for a 500 A peak.
void Solve(benchmark::State& st, const char* input, const char* key, bool capacitor,
           long double low, long double high, long double target) {
    pik::study::ToleranceStudy s = study(capacitor, 1);
    pik::CalculateOptions open;
    open.ranges = pik::Ranges::Open;
    s.nominal.UC = 4000;
    const pik::study::FigureOfInput figure =
        pik::study::input_figure(s.nominal, {}, study_input(input), capacitor, open, key,
                                 pik::cli::figure_function({key}, capacitor));
    for (auto _ : st) {
        const pik::study::GoalSeekResult r = pik::study::goal_seek(figure, target, low, high);
        if (r.kind != pik::study::GoalSeekResult::Kind::Found) st.SkipWithError("no root");
        benchmark::DoNotOptimize(r.root);
    }
}

BENCHMARK_CAPTURE(LimitsAndSamplesFile, Mains, false, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LimitsAndSamplesFile, Capacitor, true, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LimitsAndSamplesFile, MainsFurtherKey, false, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LimitsAndSamplesFile, CapacitorFurtherKey, true, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, BankCapacitanceFor10kA, "C", "exact_peak.current_A", true, 100.0L,
                  100000.0L, 10000.0L)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, BankResistanceForZeta1, "R", "zeta", true, 0.01L, 10.0L, 1.0L)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Solve, MainsVoltageFor500A, "Ed", "exact_peak.current_A", false, 10.0L, 1000.0L,
                  500.0L)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Samples, Mains, false)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Samples, Capacitor, true)
    ->Arg(1)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speedup, Mains, false)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Speedup, Capacitor, true)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MillionSamples, Mains, false)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MillionSamples, Capacitor, true)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
