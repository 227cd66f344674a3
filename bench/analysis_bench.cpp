// The pulse analysis of one calculation beside the plain Calculate it follows,
// so that their ratio shows in one run, and the study summary per sample; the
// analysis of generalised circuits (other frequencies, firing angles, more
// half-cycles, switched banks) beside that of the window's own, which it
// should stay within twice of.

#include <benchmark/benchmark.h>

#include <cmath>

#include "calc/analysis.h"
#include "command/calculate.h"

namespace {

pik::InputTexts texts(const char* timp) {
    pik::InputTexts in = pik::initial_texts(".");
    in.TImp = timp;
    return in;
}

constexpr pik::SourceFlags kMains{true, false};
constexpr pik::SourceFlags kCapacitor{false, true};

// The parameters Calculate leaves in the state for these texts.
pik::TPulseParams calculated_params(const pik::InputTexts& in, pik::SourceFlags flags) {
    pik::PulseState state;
    pik::Calculate(state, in, flags, ".");
    return state.params;
}

void Calculate(benchmark::State& st, pik::InputTexts in, pik::SourceFlags flags) {
    pik::PulseState state;
    for (auto _ : st) benchmark::DoNotOptimize(pik::Calculate(state, in, flags, "."));
}

void AnalysePulse(benchmark::State& st, pik::InputTexts in, pik::SourceFlags flags) {
    const pik::TPulseParams p = calculated_params(in, flags);
    for (auto _ : st) benchmark::DoNotOptimize(pik::analyse_pulse(p, flags.capacitorEnabled));
}

// One study sample: the load resistance steps through a range, as a sweep or a
// tolerance study moves it, so that no two calls see the same numbers.
void SummarisePulse(benchmark::State& st, pik::InputTexts in, pik::SourceFlags flags) {
    pik::TPulseParams p = calculated_params(in, flags);
    const long double nominal = p.R;
    long double step = 0;
    for (auto _ : st) {
        p.R = nominal * (0.5L + step);
        step = step < 1 ? step + 0.001L : 0;
        benchmark::DoNotOptimize(pik::summarise_pulse(p, flags.capacitorEnabled));
    }
    st.SetItemsProcessed(st.iterations());
}

pik::CircuitOptions mains_circuit(long double frequency, long double angle, int half_cycles) {
    pik::CircuitOptions o;
    o.frequency_Hz = frequency;
    o.firing_angle_deg = angle;
    o.half_cycles = half_cycles;
    return o;
}

pik::CircuitOptions bank_circuit(pik::BankSwitch s) {
    pik::CircuitOptions o;
    o.bank_switch = s;
    return o;
}

void AnalyseCircuit(benchmark::State& st, pik::InputTexts in, pik::SourceFlags flags,
                    pik::CircuitOptions options) {
    const pik::TPulseParams p = calculated_params(in, flags);
    for (auto _ : st)
        benchmark::DoNotOptimize(pik::analyse_pulse(p, flags.capacitorEnabled, options));
}

}  // namespace

BENCHMARK_CAPTURE(Calculate, Mains10ms, texts("10"), kMains)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnalysePulse, Mains10ms, texts("10"), kMains)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, Mains30ms, texts("30"), kMains)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnalysePulse, Mains30ms, texts("30"), kMains)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Calculate, CapacitorDefaults, texts("10"), kCapacitor)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnalysePulse, CapacitorDefaults, texts("10"), kCapacitor)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SummarisePulse, Mains10ms, texts("10"), kMains)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SummarisePulse, Mains30ms, texts("30"), kMains)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SummarisePulse, Capacitor, texts("10"), kCapacitor)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(AnalyseCircuit, Mains60HzFired60DegreesTwoHalfCycles, texts("10"), kMains,
                  mains_circuit(60, 60, 2))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnalyseCircuit, Mains50HzFired90DegreesTwoHalfCycles, texts("10"), kMains,
                  mains_circuit(50, 90, 2))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnalyseCircuit, CapacitorThyristor, texts("10"), kCapacitor,
                  bank_circuit(pik::BankSwitch::Thyristor))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AnalyseCircuit, CapacitorCrowbar, texts("10"), kCapacitor,
                  bank_circuit(pik::BankSwitch::Crowbar))
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
