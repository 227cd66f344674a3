// Tolerance studies: samples per second on one core and on eight, for both
// sources. Targets: at least 50,000 samples/s on one core for each source
// (a circuit simulator's Monte Carlo run takes about 14 ms a sample), and
// --jobs=8 at least 5x --jobs=1. MillionSamples times the README's figure:
// a million samples on eight cores.

#include <benchmark/benchmark.h>

#include <chrono>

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
