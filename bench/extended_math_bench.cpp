// fast_exp and fast_sincos against glibc's expl, sinl and cosl, on arguments spread
// over the ranges the calculation uses. Each iteration evaluates the function on all
// 1024 arguments of a fixed table, so the figures are per-call throughput.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <random>

#include "calc/extended_math.h"
#include "calc/fast_atan2.h"
#include "calc/fast_expm1.h"

namespace {

constexpr std::size_t kCount = 1024;

// The fixed seed gives every run the same arguments. Each call starts the generator again, so
// tables over different ranges hold the same draws, scaled to their own range.
std::array<long double, kCount> uniform_arguments(long double lo, long double hi) {
    std::mt19937_64 generator(20240601);
    std::uniform_real_distribution<long double> distribution(lo, hi);
    std::array<long double, kCount> values{};
    for (long double& v : values) v = distribution(generator);
    return values;
}

// The table is filled on the first call. The benchmarks fetch it before their loop, so filling it
// is not timed, and both exponentials get the same arguments.
const std::array<long double, kCount>& exp_arguments() {
    static const auto values = uniform_arguments(-50.0L, 50.0L);
    return values;
}

const std::array<long double, kCount>& trig_arguments() {
    static const auto values = uniform_arguments(0.0L, 350.0L);
    return values;
}

// The function is a template argument, so each instantiation calls one function known at compile
// time.
template <long double (*Exp)(long double)>
void BM_Exp(benchmark::State& state) {
    const auto& args = exp_arguments();
    for (auto _ : state) {
        for (long double x : args) {
            long double y = Exp(x);
            // Without this the compiler could drop a call whose result nobody reads.
            benchmark::DoNotOptimize(y);
        }
    }
    // One item is one call: 1000 iterations count as 1,024,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

// The long double argument selects the long double overload, so both sides of the comparison work
// in the same type.
long double glibc_exp(long double x) { return std::exp(x); }

BENCHMARK(BM_Exp<pik::fast_exp>)->Name("fast_exp");
BENCHMARK(BM_Exp<glibc_exp>)->Name("glibc_expl");

// The range straddles zero, where exp(x) - 1 would lose digits to cancellation and expm1 is
// needed.
const std::array<long double, kCount>& expm1_arguments() {
    static const auto values = uniform_arguments(-2.0L, 2.0L);
    return values;
}

template <long double (*Expm1)(long double)>
void BM_Expm1(benchmark::State& state) {
    const auto& args = expm1_arguments();
    for (auto _ : state) {
        for (long double x : args) {
            long double y = Expm1(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

long double glibc_expm1(long double x) { return std::expm1(x); }

BENCHMARK(BM_Expm1<pik::fast_expm1>)->Name("fast_expm1");
BENCHMARK(BM_Expm1<glibc_expm1>)->Name("glibc_expm1l");

// Points at angles over the whole circle, at radii from 1e-3 to 1e3.
template <long double (*Atan2)(long double, long double)>
void BM_Atan2(benchmark::State& state) {
    // Each instantiation has its own pair of tables, but the fixed seed makes them equal, so both
    // functions see the same points.
    static const auto ys = uniform_arguments(-1e3L, 1e3L);
    static const auto xs = uniform_arguments(-1e-3L, 1e3L);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            // The two tables share their draws: a draw of 0.5 gives y = 0 and x = 499.9995. Paired
            // at the same index, all points would lie on one straight line; running through xs
            // backwards breaks that tie.
            long double a = Atan2(ys[i], xs[kCount - 1 - i]);
            benchmark::DoNotOptimize(a);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

long double glibc_atan2(long double y, long double x) { return std::atan2(y, x); }

BENCHMARK(BM_Atan2<pik::fast_atan2>)->Name("fast_atan2");
BENCHMARK(BM_Atan2<glibc_atan2>)->Name("glibc_atan2l");

template <void (*SinCos)(long double, long double&, long double&)>
void BM_SinCos(benchmark::State& state) {
    const auto& args = trig_arguments();
    for (auto _ : state) {
        for (long double x : args) {
            long double s;
            long double c;
            SinCos(x, s, c);
            // Both results are kept, or the compiler could drop the work for the unused one.
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

// Two library calls fill the pair that fast_sincos fills in one, so an item of BM_SinCos is a sine
// and a cosine together.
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
            // The index wraps round the table: 5000 steps make four full passes and 904 entries of
            // a fifth.
            const long double x = args[static_cast<std::size_t>(i) % kCount];
            long double s;
            long double c;
            pik::fast_sincos(x, s, c);
            // For x from 0 to 350 the exponent runs from 0 down to about -5.5, a decay. No item
            // count is set, so the reported time is that of all 5000 steps.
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
