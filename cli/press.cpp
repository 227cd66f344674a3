/*
 * Runs Calculate once and turns each way it can end, a result, a failed check or a conversion or
 * floating-point error, into a Press.
 */
#include "press.h"

#include "calc/checked.h"
#include "command/number_text.h"

namespace pik::cli {

namespace {

Press error_press(const std::exception& e) {
    return {Press::Kind::Error, {}, std::string(e.what()) + '.'};
}

}  // namespace

Press press_calculate(PulseState& state, const InputTexts& texts, bool capacitor,
                      std::string_view separator) {
    try {
        // The two flags are complementary, so exactly one source is chosen.
        CalculateResult r = Calculate(state, texts, {!capacitor, capacitor}, separator);
        const auto kind =
            r.outcome == Outcome::CheckFailed ? Press::Kind::CheckFailed : Press::Kind::Calculated;
        return {kind, std::move(r.texts), {}};
    } catch (const ConversionError& e) {
        return error_press(e);
    } catch (const FloatingPointError& e) {
        return error_press(e);
    }
}

}  // namespace pik::cli
