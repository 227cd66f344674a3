// Runs the Calculate command on arbitrary box texts and checks what it returns.
//
// Input: the first byte's low bits are the flags (1: mains enabled, 2: capacitor
// enabled, 4: separator "," instead of "."), so '0'..'7' spell them readably;
// the rest is the eight texts R;L;Ed;Ri;TImp;C;UC;RiC, split on ';'. Missing
// texts stay empty; the last one takes whatever follows, ';' included.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/checked.h"
#include "command/calculate.h"
#include "command/number_text.h"

namespace {

// One state for the whole run, as the program keeps one for its lifetime: a
// scan leaves Tmax to the next one, so inputs are not independent.
pik::PulseState state;

// write_number keeps 4 significant digits, rounding the fifth: the text is off
// by at most half a unit of the fourth digit, plus the rounding to 18 digits
// before it and the rounding when read back.
constexpr long double kMaxWrittenError = 5.0001e-4L;

pik::InputTexts split(std::string_view rest) {
    pik::InputTexts in;
    std::string* fields[] = {&in.R, &in.L, &in.Ed, &in.Ri, &in.TImp, &in.C, &in.UC, &in.RiC};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const bool last = i + 1 == std::size(fields);
        const std::size_t cut = last ? std::string_view::npos : rest.find(';');
        *fields[i] = rest.substr(0, cut);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return in;
}

// The shown text must read back, and stand for the value it was written from.
void check_written(const std::string& text, long double written, std::string_view separator) {
    // A ConversionError here escapes the fuzzer's entry point and aborts the run.
    const long double read = pik::read_number(text, separator);
    if (!(std::fabs(written) >= LDBL_MIN)) {
        if (text != "0") __builtin_trap();
        return;
    }
    if (!(std::fabs(read - written) <= kMaxWrittenError * std::fabs(written))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const pik::SourceFlags flags{(data[0] & 1) != 0, (data[0] & 2) != 0};
    const std::string_view separator = (data[0] & 4) ? "," : ".";
    const pik::InputTexts in = split({reinterpret_cast<const char*>(data + 1), size - 1});

    pik::CalculateResult result;
    try {
        result = pik::Calculate(state, in, flags, separator);
    } catch (const pik::ConversionError&) {
        return 0;
    } catch (const pik::FloatingPointError&) {
        return 0;
    }

    const pik::OutputTexts& out = result.texts;
    switch (result.outcome) {
        case pik::Outcome::Calculated:
            if (!flags.mainsEnabled && !flags.capacitorEnabled) __builtin_trap();
            if (out.Ready.empty()) __builtin_trap();
            check_written(out.I0, state.peak.I0, separator);
            check_written(out.Tmax, state.peak.Tmax * 1000.0L, separator);
            break;
        case pik::Outcome::CheckFailed:
            if (!out.I0.empty() || !out.Tmax.empty() || out.Ready.empty()) __builtin_trap();
            break;
        case pik::Outcome::NoSource:
            if (flags.mainsEnabled || flags.capacitorEnabled) __builtin_trap();
            if (!out.I0.empty() || !out.Tmax.empty() || !out.Ready.empty()) __builtin_trap();
            break;
    }
    return 0;
}
