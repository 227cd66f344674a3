#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "study/study_inputs.h"

namespace pik::study {

// How a toleranced input is spread over its band.
enum class Distribution { Uniform, Normal };

// One toleranced input: it varies from nominal * (1 - minus_pct / 100) to
// nominal * (1 + plus_pct / 100).
struct Tolerance {
    const StudyInput* input = nullptr;
    long double minus_pct = 0;
    long double plus_pct = 0;

    long double low_factor() const { return 1.0L - minus_pct / 100.0L; }
    long double high_factor() const { return 1.0L + plus_pct / 100.0L; }
};

// Reads "NAME=PCT[,NAME=PCT...]", PCT a percentage with or without a trailing
// '%' or an asymmetric pair "-LOW/+HIGH", numbers written with `separator`
// (an entry starts only where a comma is followed by a name and '=', so a
// comma separator still works). Throws std::invalid_argument with the reason.
std::vector<Tolerance> parse_tolerances(std::string_view text, std::string_view separator);

// The entries of several such texts (--tolerance given more than once) in one
// list, in order; an input named twice, in one text or across them, is an
// error as within one text.
std::vector<Tolerance> parse_tolerances(const std::vector<std::string>& texts,
                                        std::string_view separator);

// "uniform" or "normal"; throws std::invalid_argument.
Distribution parse_distribution(std::string_view name);
const char* distribution_name(Distribution d);

// The factor a sample's input is multiplied by, for the uniform number u in
// (0, 1). Uniform: linear over the band. Normal: sigma a third of the
// percentage, truncated at the band's ends; an asymmetric band is a split
// normal, each side its own half-normal, the sides weighted by their widths so
// the density is continuous at the nominal value. Increasing in u.
long double tolerance_factor(const Tolerance& t, Distribution d, double u);

}  // namespace pik::study
