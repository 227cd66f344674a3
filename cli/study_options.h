#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pik::cli {

// The design-study options as typed; read once the separator is known.
struct StudyOptions {
    std::vector<std::string> sweeps;  // --sweep, in the order given
    std::optional<std::string> tolerance, samples, seed, distribution;

    bool sweep() const { return !sweeps.empty(); }
    bool tolerance_study() const { return tolerance.has_value(); }
};

// Takes --sweep, --tolerance, --samples, --seed or --distribution (`name`
// without the dashes); false for any other name.
bool take_study_option(StudyOptions& o, std::string_view name, std::string_view value);

// Throws std::invalid_argument for study options that do not go together:
// both studies, --samples, --seed or --distribution without --tolerance.
void check_study_options(const StudyOptions& o);

// --samples: a whole number from 1 to the study's maximum; --seed: a whole
// number below 2^64. Throw std::invalid_argument.
long long read_samples(std::string_view text);
std::uint64_t read_seed(std::string_view text);

}  // namespace pik::cli
