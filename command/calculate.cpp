/*
 * Runs one calculation from the typed texts to the texts shown. Calculate reads the numbers into
 * the caller's state, checks the boxes and then the circuit inputs, derives the mains amplitude
 * and runs the peak search of the enabled source. The state is updated on the way, so a failed
 * check leaves the new parameters in it but the old peak.
 */
#include "calculate.h"

#include "calc/capacitor.h"
#include "calc/mains.h"
#include "circuit_inputs.h"
#include "command/input_checks.h"
#include "command/input_fields.h"
#include "messages.h"
#include "number_text.h"

namespace pik {

namespace {

constexpr long double kSqrt2 = 1.41421356237309504880168872420969808L;

OutputTexts peak_texts(const TPeak& peak, const char* status, std::string_view separator) {
    return {write_number(peak.I0, separator), write_number(peak.Tmax * 1000.0L, separator), status};
}

}  // namespace

// The order of kBoxChecks decides which message is given when several values are out of range.
const char* first_failed_check(const TPulseParams& p, Ranges ranges) {
    for (const InputCheck& c : kBoxChecks) {
        if (c.product_limit && ranges == Ranges::Open) continue;
        if (!check_passes(c, p.*c.field->param)) return c.message;
    }
    return nullptr;
}

// For 220 V rms this gives about 311.1 V.
long double mains_amplitude(long double Ed) { return kSqrt2 * Ed; }

InputTexts initial_texts(std::string_view separator) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on operator+ here.
    const auto fraction = [separator](const char* whole, const char* digits) {
        std::string text(whole);
        text.append(separator).append(digits);
        return text;
    };
    // Matched by position to InputTexts: R, L, Ed, Ri, TImp, C, UC, RiC. With a comma as separator
    // the first text is "0,1".
    return {
        fraction("0", "1"), fraction("0", "001"), "220", fraction("0", "25"), "10", "1000", "300",
        fraction("0", "15")};
}

CalculateResult Calculate(PulseState& state, const InputTexts& in, SourceFlags flags,
                          std::string_view separator, const CalculateOptions& options) {
    // Each field takes its new value as soon as its text is read; a text that
    // is not a number stops here with the fields after it untouched.
    TPulseParams& p = state.params;
    for (const InputField& field : kInputFields)
        p.*field.param = read_number(in.*field.text, separator) * field.to_si;
    const CircuitValues circuit_values = read_circuit_values(in, separator);

    if (const char* message = first_failed_check(p, options.ranges))
        return {Outcome::CheckFailed, {"", "", message}};
    if (const char* message = first_failed_circuit_check(circuit_values))
        return {Outcome::CheckFailed, {"", "", message}};
    const CircuitOptions circuit = circuit_options(circuit_values, options);
    // The comparisons are exact: a frequency of 50.1 already selects the general circuit.
    // Half-cycles of 0 means not given.
    const bool window_circuit = circuit.frequency_Hz == 50 && circuit.firing_angle_deg == 0 &&
                                circuit.half_cycles == 0 && circuit.bank_switch == BankSwitch::Gap;

    // Set after the checks, so a rejected Ed leaves the previous Um in place, and before the
    // searches that receive p.
    p.Um = mains_amplitude(p.Ed);

    CalculateResult result{Outcome::NoSource, {}, circuit};
    if (flags.mainsEnabled) {
        // The window's own circuit runs its own scan: the same numbers, without
        // the general circuit's per-sample cost.
        if (window_circuit)
            FindPeakGI(p, state.peak);
        else
            FindPeakMainsCircuit(p, circuit, state.peak);
        result = {Outcome::Calculated, peak_texts(state.peak, messages::kReady, separator),
                  circuit};
    }
    // With both flags set this block runs second, and its result replaces the mains one.
    if (flags.capacitorEnabled) {
        DischargeRegime regime =
            window_circuit ? FindPeakE(p, state.peak) : FindPeakBankCircuit(p, circuit, state.peak);
        const char* status =
            is_aperiodic(regime) ? messages::kReadyAperiodic : messages::kReadyOscillatory;
        result = {Outcome::Calculated, peak_texts(state.peak, status, separator), circuit};
    }
    return result;
}

}  // namespace pik
