#pragma once

#include <cstdint>

namespace pik::study {

// SplitMix64's output function (Steele, Lea and Flood, "Fast splittable
// pseudorandom number generators", OOPSLA 2014): a bijection of 64-bit words
// whose output passes BigCrush when fed a counter.
constexpr std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The random word number `stream` of sample `sample` under `seed`: a pure
// function of the three, so a sample's numbers never depend on which thread
// draws them or in what order. In two steps, the first shared by a sample's
// streams: random_stream_word(random_sample_word(seed, sample), stream).
constexpr std::uint64_t random_sample_word(std::uint64_t seed, std::uint64_t sample) {
    return splitmix64(splitmix64(seed) ^ sample);
}
constexpr std::uint64_t random_stream_word(std::uint64_t sample_word, std::uint64_t stream) {
    return splitmix64(sample_word ^ stream);
}
constexpr std::uint64_t random_word(std::uint64_t seed, std::uint64_t sample,
                                    std::uint64_t stream) {
    return random_stream_word(random_sample_word(seed, sample), stream);
}

// A uniform number in the open interval (0, 1): the word's top 52 bits, centred
// in their cell, so neither 0 nor 1 ever comes out (with 53 bits the top cell's
// centre, 1 - 2^-54, would round to 1).
constexpr double unit_open(std::uint64_t word) {
    return (static_cast<double>(word >> 12) + 0.5) * 0x1.0p-52;
}

}  // namespace pik::study
