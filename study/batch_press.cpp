/*
 * Runs Calculate and turns the exceptions it catches into error text, so the caller gets a Press
 * either way. press_alone gives each run a fresh PulseState and hands back the parameters and peak
 * left in it.
 */
#include "study/batch_press.h"

#include "command/command_error.h"
#include "command/number_text.h"

namespace pik::study {

namespace {

// Grid times are never negative, so a Tmax still at this value was not set.
constexpr long double kTmaxNotSet = -1.0L;

}  // namespace

Press press_calculate(PulseState& state, const InputTexts& texts, bool capacitor,
                      std::string_view separator, const CalculateOptions& options) {
    try {
        CalculateResult r = Calculate(state, texts, {!capacitor, capacitor}, separator, options);
        // A failed check is a result, not an exception, so its texts are passed on too.
        const auto kind =
            r.outcome == Outcome::CheckFailed ? Press::Kind::CheckFailed : Press::Kind::Calculated;
        return {kind, std::move(r.texts), {}, r.circuit};
    } catch (const ConversionError& e) {
        Press press{Press::Kind::Error, {}, error_box_text(command_error_message(e))};
        press.other_separator = other_separator_reading(e.text(), separator);
        // Filled in only together with other_separator, so testing that one is enough.
        if (!press.other_separator.empty()) press.separator = separator;
        return press;
    } catch (const std::runtime_error& e) {
        return {Press::Kind::Error, {}, error_box_text(command_error_message(e))};
    }
}

PressOutcome press_alone(const PressInput& input, std::string_view separator,
                         const CalculateOptions& options) {
    PulseState state;
    state.peak.Tmax = kTmaxNotSet;
    PressOutcome line;
    line.press = press_calculate(state, input.texts, input.capacitor, separator, options);
    line.params = state.params;
    line.peak = state.peak;
    // Exact comparison works here: a Tmax the press left alone is still the very value stored
    // above.
    line.tmax_set = state.peak.Tmax != kTmaxNotSet;
    return line;
}

}  // namespace pik::study
