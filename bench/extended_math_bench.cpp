// fast_exp and fast_sincos against glibc's expl, sinl and cosl, on arguments spread
// over the ranges the calculation uses. Each iteration evaluates the function on all
// 1024 arguments of a fixed table, so the figures are per-call throughput.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

#include "calc/extended_math.h"

namespace {

constexpr std::size_t kCount = 1024;

std::array<long double, kCount> uniform_arguments(long double lo, long double hi) {
    std::mt19937_64 generator(20240601);
    std::uniform_real_distribution<long double> distribution(lo, hi);
    std::array<long double, kCount> values{};
    for (long double& v : values) v = distribution(generator);
    return values;
}

const std::array<long double, kCount>& exp_arguments() {
    static const auto values = uniform_arguments(-50.0L, 50.0L);
    return values;
}

const std::array<long double, kCount>& trig_arguments() {
    static const auto values = uniform_arguments(0.0L, 350.0L);
    return values;
}

template <long double (*Exp)(long double)>
void BM_Exp(benchmark::State& state) {
    const auto& args = exp_arguments();
    for (auto _ : state) {
        for (long double x : args) {
            long double y = Exp(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

long double glibc_exp(long double x) { return std::exp(x); }

BENCHMARK(BM_Exp<pik::fast_exp>)->Name("fast_exp");
BENCHMARK(BM_Exp<glibc_exp>)->Name("glibc_expl");

template <void (*SinCos)(long double, long double&, long double&)>
void BM_SinCos(benchmark::State& state) {
    const auto& args = trig_arguments();
    for (auto _ : state) {
        for (long double x : args) {
            long double s;
            long double c;
            SinCos(x, s, c);
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

void glibc_sin_cos(long double x, long double& s, long double& c) {
    s = std::sin(x);
    c = std::cos(x);
}

BENCHMARK(BM_SinCos<pik::fast_sincos>)->Name("fast_sincos");
BENCHMARK(BM_SinCos<glibc_sin_cos>)->Name("glibc_sinl_cosl");

// One full calculation's worth of transcendental calls: 5000 of exp + sin + cos.
void BM_ExpSinCosCalculation(benchmark::State& state) {
    const auto& args = trig_arguments();
    for (auto _ : state) {
        for (int i = 0; i < 5000; ++i) {
            const long double x = args[static_cast<std::size_t>(i) % kCount];
            long double s;
            long double c;
            pik::fast_sincos(x, s, c);
            long double e = pik::fast_exp(-x / 64);
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
            benchmark::DoNotOptimize(e);
        }
    }
}

BENCHMARK(BM_ExpSinCosCalculation)
    ->Name("calculation_5000_exp_sincos")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
