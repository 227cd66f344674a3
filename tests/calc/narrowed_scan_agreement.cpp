// The narrowed peak search against the full scan on random circuits:
//   narrowed_scan_agreement [circuits per model [seed]]   (default 1000000)
// Runs with different seeds draw different circuits, so a long run can be
// split over several processes.
// Parameters are drawn log-uniformly over many decades around the product's
// ranges, both pulse durations and every discharge regime. Prints the count of
// disagreements (with the first few circuits) and the share the narrowed
// search took without falling back; exits 1 on any disagreement. CTest runs it
// with a smaller count.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "calc/capacitor.h"
#include "calc/mains.h"
#include "narrowed_scan_compare.h"

namespace {

long double log_uniform(std::mt19937_64& g, long double lo_exp10, long double hi_exp10) {
    return std::pow(10.0L, std::uniform_real_distribution<long double>(lo_exp10, hi_exp10)(g));
}

pik::TPulseParams random_mains(std::mt19937_64& g) {
    pik::TPulseParams p;
    p.R = log_uniform(g, -6, 4);
    p.L = log_uniform(g, -9, 2);
    p.Ri = (g() % 4 == 0) ? 0 : log_uniform(g, -6, 2);
    p.Um = std::sqrt(2.0L) * log_uniform(g, 0, 4);
    p.TImp = (g() & 1) ? 30 : 10;
    return p;
}

pik::TPulseParams random_bank(std::mt19937_64& g) {
    pik::TPulseParams p;
    p.L = log_uniform(g, -9, 0);
    p.C = log_uniform(g, -7, -2);
    const long double critical = 2 * std::sqrt(p.L / p.C);
    // Resistance around the critical value in a third of the cases.
    p.R = (g() % 3 == 0)
              ? critical * (1 + std::uniform_real_distribution<long double>(-1e-6L, 1e-6L)(g))
              : critical * log_uniform(g, -6, 4);
    p.RiC = (g() % 4 == 0) ? 0 : log_uniform(g, -6, -1);
    p.UC = log_uniform(g, 0, 4);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::mt19937_64 g(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261222);
    long failures = 0;
    for (int model = 0; model < 2; ++model) {
        const bool capacitor = model == 1;
        long narrowed = 0;
        for (long i = 0; i < count; ++i) {
            const pik::TPulseParams p = capacitor ? random_bank(g) : random_mains(g);
            pik::TPeak probe{};
            narrowed += capacitor ? pik::TryNarrowedPeakE(p, probe).has_value()
                                  : pik::TryNarrowedPeakGI(p, probe);
            const std::string d =
                pik::testing_support::compare_with_full_scan(capacitor, p, {0.125L, -7});
            if (!d.empty() && ++failures <= 10)
                std::printf("%s R=%La L=%La C=%La UC=%La RiC=%La Ri=%La Um=%La TImp=%Lg:%s\n",
                            capacitor ? "bank" : "mains", p.R, p.L, p.C, p.UC, p.RiC, p.Ri, p.Um,
                            p.TImp, d.c_str());
        }
        std::printf("%s: %ld circuits, narrowed search taken for %.2f %%\n",
                    capacitor ? "bank" : "mains", count,
                    100.0 * static_cast<double>(narrowed) / static_cast<double>(count));
    }
    std::printf("%ld disagreements\n", failures);
    return failures == 0 ? 0 : 1;
}
