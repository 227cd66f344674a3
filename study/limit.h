#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pik::study {

// A design limit on one figure of the analysis: KEY<=VALUE or KEY>=VALUE, KEY
// the figure's dotted JSON path ("exact_peak.current_A").
struct Limit {
    std::string text;  // as typed, the name the report and JSON give it
    std::string key;
    bool at_most = true;  // <=; else >=
    double value = 0;     // compared with the figure as JSON writes it, a double

    // Whether a figure meets the limit; a figure without a value never does.
    bool met_by(std::optional<double> figure) const {
        return figure && (at_most ? *figure <= value : *figure >= value);
    }
};

// Reads "KEY<=VALUE" or "KEY>=VALUE", VALUE written with `separator`. Whether
// KEY names a figure is for the caller to check. Throws std::invalid_argument.
Limit parse_limit(std::string_view text, std::string_view separator);

}  // namespace pik::study
