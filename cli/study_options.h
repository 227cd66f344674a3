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
    std::vector<std::string> limits;                         // --limit, in the order given
    std::optional<std::string> samples_out, sample_range, point_range;
};

// --samples: a whole number from 1 to the study's maximum; --seed: a whole
// number below 2^64. Throw std::invalid_argument.
long long read_samples(std::string_view text);
std::uint64_t read_seed(std::string_view text);

// --sample-range and --point-range: "FIRST:COUNT", whole numbers, COUNT at
// least 1, FIRST + COUNT at most `total`. Throws std::invalid_argument.
struct IndexRange {
    long long first = 0, count = 0;
};
IndexRange read_index_range(std::string_view option, std::string_view text, long long total);

}  // namespace pik::cli
