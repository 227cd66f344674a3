// The fast scan runs on plain long double and its fault-finding rerun on
// Checked numbers; the two must meet the very same values, or a fault found by
// one could be missed by the other and results could depend on the pass.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "calc/capacitor_model.h"
#include "calc/checked.h"
#include "calc/mains_model.h"

namespace pik {
namespace {

bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// Log-uniform over [lo, hi].
long double spread(std::mt19937_64& rng, long double lo, long double hi) {
    std::uniform_real_distribution<double> u(0, 1);
    return lo * std::pow(hi / lo, static_cast<long double>(u(rng)));
}

TEST(NumberTypes, PlainAndCheckedModelsAgreeBitForBit) {
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 200; ++i) {
        TPulseParams p;
        p.R = spread(rng, 1e-3L, 1e2L);
        p.L = spread(rng, 1e-6L, 1.0L);
        p.Ri = spread(rng, 1e-3L, 10.0L);
        p.Ed = spread(rng, 1.0L, 220.0L);
        p.TImp = i % 2 ? 10 : 30;
        p.Um = std::sqrt(2.0L) * p.Ed;
        p.RiC = spread(rng, 1e-3L, 10.0L);
        p.C = spread(rng, 9.99e-5L, 0.001001L);
        p.UC = spread(rng, 1.0L, 300.0L);

        fp::clear_flags();
        MainsCurrent<long double> mains(p);
        MainsCurrent<Checked> mainsChecked(p);
        CapacitorCurrent<long double> bank(p);
        CapacitorCurrent<Checked> bankChecked(p);
        ASSERT_EQ(bank.regime(), bankChecked.regime());
        const long double step = std::sqrt(p.L * p.C) * 0.0628L;
        for (int k = 0; k <= 400; ++k) {
            const long double t = k * 0.0001L;
            ASSERT_TRUE(same_bits(mains(t), mainsChecked(t).value())) << "mains, t = " << (double)t;
            const long double tc = k * step;
            ASSERT_TRUE(same_bits(bank(tc), bankChecked(tc).value())) << "bank, t = " << (double)tc;
        }
    }
}

}  // namespace
}  // namespace pik
