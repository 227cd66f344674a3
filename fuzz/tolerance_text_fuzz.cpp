// Feeds arbitrary bytes to the --tolerance reader and holds every list it
// accepts to what it promises: each entry names a study input, no input twice,
// finite percentages, and a factor that rises with u from the band's low end
// to its high end under either distribution.
//
// Input: the first byte picks the separator (low bit: 0 for ".", 1 for ","),
// the rest is the text after "--tolerance=", say "R=5,L=-2/+10%".

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "study/tolerance.h"

namespace {

// u from near 0 to near 1, increasing.
constexpr double kUniforms[] = {1e-12, 0.001, 0.1, 0.25, 0.5, 0.75, 0.9, 0.999, 1 - 1e-12};

void check_factors(const pik::study::Tolerance& t, pik::study::Distribution d) {
    long double previous = -INFINITY;
    for (double u : kUniforms) {
        const long double factor = pik::study::tolerance_factor(t, d, u);
        if (!(factor >= previous)) __builtin_trap();  // NaN fails here too
        if (factor < t.low_factor() || factor > t.high_factor()) __builtin_trap();
        previous = factor;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view separator = (data[0] & 1) ? "," : ".";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<pik::study::Tolerance> tolerances;
    try {
        tolerances = pik::study::parse_tolerances(text, separator);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    if (tolerances.empty()) __builtin_trap();
    std::set<const pik::study::StudyInput*> named;
    for (const pik::study::Tolerance& t : tolerances) {
        if (t.input == nullptr || !named.insert(t.input).second) __builtin_trap();
        if (!std::isfinite(t.minus_pct) || !std::isfinite(t.plus_pct)) __builtin_trap();
        check_factors(t, pik::study::Distribution::Uniform);
        check_factors(t, pik::study::Distribution::Normal);
    }
    return 0;
}
