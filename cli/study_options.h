#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pik::cli {

// The design-study options as typed; read once the separator is known.
struct StudyOptions {
    std::vector<std::string> sweeps;                         // --sweep, in the order given
    std::vector<std::string> tolerances;                     // --tolerance, each adding its inputs
    std::optional<std::string> samples, seed, distribution;  // the last given
};

// --samples: a whole number from 1 to the study's maximum; --seed: a whole
// number below 2^64. Throw std::invalid_argument.
long long read_samples(std::string_view text);
std::uint64_t read_seed(std::string_view text);

}  // namespace pik::cli
