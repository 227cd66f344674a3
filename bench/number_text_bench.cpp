// write_number, write_number_full and read_number, with their exact shortcuts, against the general
// path alone (the C library's multi-precision printf and strtold, as every call
// went before the shortcuts). Each iteration handles all 1024 entries of a
// fixed table, so the figures are per-call throughput:
//   - values: currents and times as a calculation writes them, 1e-6 to 1e6;
//   - texts: the numbers of batch lines as typed, short decimals with and
//     without an exponent, and 17-digit texts as another program writes them.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>

#include "command/number_text.h"

namespace {

constexpr std::size_t kCount = 1024;

const std::array<long double, kCount>& values() {
    static const auto table = [] {
        std::mt19937_64 generator(20261222);
        std::uniform_real_distribution<long double> exponent(-6.0L, 6.0L);
        std::array<long double, kCount> v{};
        for (long double& x : v) x = std::pow(10.0L, exponent(generator));
        return v;
    }();
    return table;
}

const std::array<std::string, kCount>& texts() {
    static const auto table = [] {
        std::array<std::string, kCount> t{};
        char buf[64];
        for (std::size_t i = 0; i < kCount; ++i) {
            // Four digits plainly, four with an exponent, or seventeen.
            const auto format =
                i % 3 == 1 ? std::chars_format::scientific : std::chars_format::general;
            const int precision = i % 3 == 2 ? 17 : 4;
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, values()[i], format, precision);
            (void)ec;
            t[i].assign(buf, end);
        }
        return t;
    }();
    return table;
}

template <std::string (*Write)(long double, std::string_view)>
void BM_Write(benchmark::State& state) {
    for (auto _ : state) {
        for (long double x : values()) {
            std::string s = Write(x, ".");
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

template <std::string (*Write)(long double)>
void BM_WriteFull(benchmark::State& state) {
    for (auto _ : state) {
        for (long double x : values()) {
            std::string s = Write(x);
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

template <long double (*Read)(std::string_view, std::string_view)>
void BM_Read(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& t : texts()) {
            long double x = Read(t, ".");
            benchmark::DoNotOptimize(x);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(kCount));
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Write, pik::write_number)->Name("write_number");
BENCHMARK_TEMPLATE(BM_Write, pik::write_number_general)->Name("write_number/general_path");
BENCHMARK_TEMPLATE(BM_WriteFull, pik::write_number_full)->Name("write_number_full");
BENCHMARK_TEMPLATE(BM_WriteFull, pik::write_number_full_general)
    ->Name("write_number_full/general_path");
BENCHMARK_TEMPLATE(BM_Read, pik::read_number)->Name("read_number");
BENCHMARK_TEMPLATE(BM_Read, pik::read_number_general)->Name("read_number/general_path");

BENCHMARK_MAIN();
