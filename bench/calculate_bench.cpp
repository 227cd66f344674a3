// The Calculate command against the bare scan: the same models on plain long
// double with no fault checks, the floor a checked calculation is held to.

#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/capacitor_model.h"
#include "calc/mains_model.h"
#include "calc/peak_search.h"
#include "command/calculate.h"

namespace {

pik::InputTexts mains_texts(const char* timp) {
    pik::InputTexts in = pik::initial_texts(".");
    in.TImp = timp;
    return in;
}

// The bare scans read these numbers as they stand, with no Calculate call to fill them in, so Um
// has to be derived here: sqrt(2) * 220 is about 311.1. C is 1000 millionths, 0.001.
pik::TPulseParams defaults(long double timp) {
    pik::TPulseParams p;
    p.R = 0.1L;
    p.L = 0.001L;
    p.Ed = 220;
    p.Ri = 0.25L;
    p.TImp = timp;
    p.UC = 300;
    p.RiC = 0.15L;
    p.C = 1000 * 0.000001L;
    p.Um = std::sqrt(2.0L) * p.Ed;
    return p;
}

// The state is built once and reused by each pass, so its construction stays out of the measured
// time.
void Calculate(benchmark::State& st, pik::InputTexts in, pik::SourceFlags flags) {
    pik::PulseState state;
    for (auto _ : st) benchmark::DoNotOptimize(pik::Calculate(state, in, flags, "."));
}

void BareScanMains(benchmark::State& st, long double timp) {
    const pik::TPulseParams p = defaults(timp);
    pik::TPeak peak;
    for (auto _ : st) {
        // Built inside the loop so that the model's setup is timed along with the scan.
        pik::MainsCurrent<long double> current(p);
        pik::scan_peak<long double>(current, 0.02L, 0.005L, 10001, peak);
        benchmark::DoNotOptimize(peak);
    }
}

void BareScanCapacitor(benchmark::State& st) {
    const pik::TPulseParams p = defaults(10);
    pik::TPeak peak;
    for (auto _ : st) {
        // Part of the timed work, since it follows from the parameters: with L and C both 0.001
        // the root is 0.001 and a is about 0.0628.
        long double a = std::sqrt(p.L * p.C) * 62.831852L;
        pik::CapacitorCurrent<long double> current(p);
        pik::scan_peak<long double>(current, a, 0.001L, 5001, peak);
        benchmark::DoNotOptimize(peak);
    }
}

// The first flag selects the mains and the second the capacitor. Each Calculate capture for the
// mains has a BareScanMains one of the same name to compare it with.
BENCHMARK_CAPTURE(Calculate, Mains10ms, mains_texts("10"), pik::SourceFlags{true, false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BareScanMains, Mains10ms, 10.0L)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, Mains30ms, mains_texts("30"), pik::SourceFlags{true, false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BareScanMains, Mains30ms, 30.0L)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, CapacitorDefaults, pik::initial_texts("."),
                  pik::SourceFlags{false, true})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BareScanCapacitor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
