/*
 * Turns tolerance texts into a list of inputs with their percentage bands, and maps a uniform
 * number to the factor that moves an input within its band. Each text is split into entries, and
 * each entry is checked against the list gathered so far, which catches duplicates across texts
 * too. Faults found in an entry are thrown as std::invalid_argument quoting that entry. The factor
 * comes from inverting the distribution directly, so an input takes one random number per sample.
 */
#include "tolerance.h"

#include <cctype>
#include <stdexcept>

#include "command/number_text.h"
#include "study/normal_distribution.h"

namespace pik::study {

namespace {

// The normal band is truncated at three sigma.
constexpr double kSigmasInBand = 3.0;

[[noreturn]] void reject(std::string_view entry, std::string_view reason) {
    std::string message = "--tolerance: '";
    message.append(entry).append("': ").append(reason);
    throw std::invalid_argument(message);
}

bool starts_entry(std::string_view text) {
    std::size_t i = 0;
    // The cast matters because isalpha is undefined for negative values, which plain char can hold
    // for non-ASCII bytes.
    while (i < text.size() && (std::isalpha(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        ++i;
    return i > 0 && i < text.size() && text[i] == '=';
}

// Splits at the commas that start an entry "NAME=".
std::vector<std::string_view> entries(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With a comma as decimal separator, "A=2,5,B=10" splits into "A=2,5" and "B=10": the
        // first comma is followed by a digit, so it stays inside the number.
        if (text[i] == ',' && starts_entry(text.substr(i + 1))) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last entry has no comma after it. An empty text gives one empty entry, which
    // append_tolerance then rejects for lacking '='.
    parts.push_back(text.substr(start));
    return parts;
}

long double read_percentage(std::string_view entry, std::string_view text,
                            std::string_view separator) {
    if (text.ends_with('%')) text.remove_suffix(1);
    long double pct = 0;
    try {
        pct = read_number(text, separator);
    } catch (const ConversionError& e) {
        reject(entry, e.what());
    }
    // Written as a negated range test so that a NaN, which fails both comparisons, is rejected as
    // well.
    if (!(pct >= 0 && pct <= 1e6L)) reject(entry, "a percentage must be from 0 to 1000000");
    return pct;
}

// Sigma-units from the middle of a standard normal truncated at kSigmasInBand,
// for v in [0, 1]: the half-normal's inverse distribution function.
double truncated_half_normal(double v) {
    // The probability between the middle and three sigma, about 0.49865, computed on the first
    // call and kept.
    static const double kBandMass = normal_cdf(kSigmasInBand) - 0.5;
    // v = 0 gives the middle and v = 1 gives three sigma.
    return inverse_normal_cdf(0.5 + v * kBandMass);
}

// Reads one entry "NAME=PCT" or "NAME=-LOW/+HIGH" onto `tolerances`.
void append_tolerance(std::vector<Tolerance>& tolerances, std::string_view entry,
                      std::string_view separator) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) reject(entry, "expected NAME=PCT or NAME=-LOW/+HIGH");
    Tolerance t;
    try {
        t.input = &study_input(entry.substr(0, eq));
    } catch (const std::invalid_argument& e) {
        reject(entry, e.what());
    }
    if (t.input->param == &TPulseParams::TImp)
        reject(entry, "TImp is 10 or 30 and takes no tolerance");
    if (t.input->whole) reject(entry, "a whole number, swept but not toleranced");
    // Inputs are compared by address, so the pointer stored above also serves as the input's
    // identity.
    for (const Tolerance& other : tolerances)
        if (other.input == t.input) reject(entry, "the input is named twice");
    const std::string_view band = entry.substr(eq + 1);
    const std::size_t slash = band.find('/');
    if (slash == std::string_view::npos) {
        if (band.starts_with('-') || band.starts_with('+'))
            reject(entry, "expected PCT or -LOW/+HIGH");
        t.minus_pct = t.plus_pct = read_percentage(entry, band, separator);
    } else {
        const std::string_view low = band.substr(0, slash), high = band.substr(slash + 1);
        if (!low.starts_with('-') || !high.starts_with('+'))
            reject(entry, "an asymmetric band is written -LOW/+HIGH");
        // The signs are stripped here and both sides are stored as magnitudes of zero or more:
        // "-10/+30" becomes minus_pct 10 and plus_pct 30.
        t.minus_pct = read_percentage(entry, low.substr(1), separator);
        t.plus_pct = read_percentage(entry, high.substr(1), separator);
    }
    tolerances.push_back(t);
}

}  // namespace

std::vector<Tolerance> parse_tolerances(std::string_view text, std::string_view separator) {
    return parse_tolerances(std::vector<std::string>{std::string(text)}, separator);
}

std::vector<Tolerance> parse_tolerances(const std::vector<std::string>& texts,
                                        std::string_view separator) {
    std::vector<Tolerance> tolerances;
    // The entries are views into text, valid only while it lives; a Tolerance keeps none of them.
    for (const std::string& text : texts)
        for (std::string_view entry : entries(text)) append_tolerance(tolerances, entry, separator);
    return tolerances;
}

Distribution parse_distribution(std::string_view name) {
    if (name == "uniform") return Distribution::Uniform;
    if (name == "normal") return Distribution::Normal;
    std::string message = "unknown distribution '";
    message.append(name).append("' (uniform or normal)");
    throw std::invalid_argument(message);
}

const char* distribution_name(Distribution d) {
    return d == Distribution::Uniform ? "uniform" : "normal";
}

long double tolerance_factor(const Tolerance& t, Distribution d, double u) {
    const long double width = t.minus_pct + t.plus_pct;
    // A band of zero width must return here, since the normal branch divides by the width.
    if (width == 0) return 1.0L;
    long double deviation_pct;
    if (d == Distribution::Uniform) {
        deviation_pct = -t.minus_pct + static_cast<long double>(u) * width;
    } else {
        // The lower side's share of u. For -10/+30 it is 0.25: u near 0 gives a factor near 0.90,
        // u = 0.25 gives exactly 1, and u near 1 gives nearly 1.30.
        const double left = static_cast<double>(t.minus_pct / width);
        // Below the split, v runs backwards from 1 to 0 so that the factor still rises with u.
        // With u strictly inside (0, 1), a one-sided band never divides by zero: left = 0 skips
        // this branch and left = 1 skips the other.
        if (u < left)
            deviation_pct = -t.minus_pct / kSigmasInBand * truncated_half_normal(1.0 - u / left);
        else
            deviation_pct =
                t.plus_pct / kSigmasInBand * truncated_half_normal((u - left) / (1.0 - left));
    }
    return 1.0L + deviation_pct / 100.0L;
}

}  // namespace pik::study
