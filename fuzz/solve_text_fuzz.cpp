// Feeds arbitrary bytes to the readers of --solve's bracket and --target's
// target and holds what they accept to what they promise: a bracket names an
// input that varies continuously, LOW below HIGH, each end the value the
// program's own reader takes from the text kept for it; a target has a key
// and the value of the text after its first '='.
//
// Input: the first byte picks the separator (low bit: 0 for ".", 1 for ",")
// and the reader (bit 1: 0 for the bracket, 1 for the target); the rest is the
// text after "--solve=" or "--target=", say "C=100:1000" or "zeta=1".

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "command/number_text.h"
#include "study/goal_seek.h"

namespace {

long double read_back(std::string_view text, std::string_view separator) {
    try {
        return pik::read_number(text, separator);
    } catch (const pik::ConversionError&) {
        __builtin_trap();  // accepted a text the reader refuses
    }
}

void check_bracket(std::string_view text, std::string_view separator) {
    pik::study::SolveBracket b;
    try {
        b = pik::study::parse_solve_bracket(text, separator);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (b.input == nullptr || !pik::study::is_continuous(*b.input)) __builtin_trap();
    if (!(b.low < b.high)) __builtin_trap();
    if (read_back(b.low_text, separator) != b.low) __builtin_trap();
    if (read_back(b.high_text, separator) != b.high) __builtin_trap();
    const std::string whole = std::string(b.input->name) + "=" + b.low_text + ":" + b.high_text;
    if (whole != text) __builtin_trap();  // the parts are the text, nothing dropped
}

void check_target(std::string_view text, std::string_view separator) {
    pik::study::SolveTarget t;
    try {
        t = pik::study::parse_solve_target(text, separator);
    } catch (const std::invalid_argument&) {
        return;
    }
    if (t.key.empty() || text.substr(0, t.key.size()) != t.key) __builtin_trap();
    if (read_back(text.substr(t.key.size() + 1), separator) != t.value) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view separator = (data[0] & 1) ? "," : ".";
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 2)
        check_target(text, separator);
    else
        check_bracket(text, separator);
    return 0;
}
