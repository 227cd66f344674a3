// Feeds arbitrary bytes to the --sweep reader and holds every sweep it accepts
// to what it promises: 1 to kMaxSweepPoints values, each written with the
// separator as a finite number the program's own reader takes back, and for an
// equally spaced sweep every value between the two ends (widened by the
// rounding of a value that is no finite decimal to kLinearSweepDigits digits).
//
// Input: the first byte picks the separator (low bit: 0 for ".", 1 for ","),
// the rest is the text after "--sweep=", say "R=1:2:3" or "L=1e-3:1:5:log".

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "command/number_text.h"
#include "study/sweep.h"
#include "study/sweep_decimal.h"

namespace {

// Up to this many values of a sweep are read back, spread over its length.
constexpr long long kValuesRead = 64;

long double value_of(const pik::study::Sweep& sweep, long long index, std::string_view separator) {
    try {
        const long double value = pik::read_number(sweep.text(index), separator);
        if (!std::isfinite(value)) __builtin_trap();
        return value;
    } catch (const pik::ConversionError&) {
        __builtin_trap();  // a sweep wrote a value it cannot read
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view separator = (data[0] & 1) ? "," : ".";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    pik::study::Sweep sweep;
    try {
        sweep = pik::study::Sweep::parse(text, separator);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const long long count = sweep.count();
    if (count < 1 || count > pik::study::kMaxSweepPoints) __builtin_trap();

    const long double first = value_of(sweep, 0, separator);
    const long double last = value_of(sweep, count - 1, separator);
    const long double rounding = 10 * std::pow(10.0L, -pik::study::kLinearSweepDigits) *
                                 std::max(std::fabs(first), std::fabs(last));
    const long double low = std::min(first, last) - rounding;
    const long double high = std::max(first, last) + rounding;
    const bool logarithmic = text.ends_with(":log");
    const long long step = std::max(1LL, count / kValuesRead);
    for (long long index = 0; index < count; index += step) {
        const long double value = value_of(sweep, index, separator);
        if (!logarithmic && (value < low || value > high)) __builtin_trap();
    }
    return 0;
}
