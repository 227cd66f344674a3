// The counter-based random numbers behind a tolerance study.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "study/random.h"

namespace pik::study {
namespace {

TEST(UnitOpen, NeverReachesTheEnds) {
    EXPECT_GT(unit_open(0), 0.0);
    EXPECT_LT(unit_open(~std::uint64_t{0}), 1.0);
}

// Neighbouring seeds, samples and streams must not give related words: no
// word repeats over a block of all three.
TEST(RandomWord, DistinctOverNeighbouringCounters) {
    std::set<std::uint64_t> seen;
    std::size_t drawn = 0;
    for (std::uint64_t seed = 0; seed < 8; ++seed)
        for (std::uint64_t sample = 0; sample < 4096; ++sample)
            for (std::uint64_t stream = 0; stream < 8; ++stream, ++drawn)
                seen.insert(random_word(seed, sample, stream));
    EXPECT_EQ(seen.size(), drawn);
}

// Over a million samples each of 16 equal cells of (0, 1) gets its share within
// five binomial standard deviations, for each stream a study uses.
TEST(RandomWord, UniformOverCells) {
    constexpr int kCells = 16;
    constexpr std::uint64_t kSamples = 1 << 20;
    const double expected = static_cast<double>(kSamples) / kCells;
    const double sigma = std::sqrt(expected * (1.0 - 1.0 / kCells));
    for (std::uint64_t stream = 0; stream < 3; ++stream) {
        std::vector<std::uint64_t> cells(kCells);
        for (std::uint64_t i = 0; i < kSamples; ++i)
            ++cells[static_cast<std::size_t>(unit_open(random_word(1, i, stream)) * kCells)];
        for (int c = 0; c < kCells; ++c)
            EXPECT_NEAR(static_cast<double>(cells[c]), expected, 5 * sigma)
                << "stream " << stream << " cell " << c;
    }
}

}  // namespace
}  // namespace pik::study
