#pragma once

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

namespace pik::cli {

// The one rule for a number in pik-calc's JSON: a double, which the writer
// prints as the shortest text that reads back the same. A value a double
// cannot hold, too large or so small it would read as zero, has no number, so
// that it is never written as another one.
inline std::optional<double> json_number(long double v) {
    const double d = static_cast<double>(v);
    if (std::isfinite(d) && (d != 0 || v == 0)) return d;
    return std::nullopt;
}

// The number as a JSON value, or null when it has none.
inline nlohmann::ordered_json json_number_or_null(long double v) {
    const std::optional<double> d = json_number(v);
    return d ? nlohmann::ordered_json(*d) : nlohmann::ordered_json(nullptr);
}

}  // namespace pik::cli
