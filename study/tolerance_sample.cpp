/*
 * Draws one sample's parameters and works out its pulse figures. The nominal values are scaled by
 * factors derived from the seed and the sample's index, then evaluated through one of two entry
 * points that differ in the checks they run and end in the same summary step. A failed check or
 * calculation comes back as text in the result, so a study can count it and go on.
 */
#include "tolerance_sample.h"

#include "calc/analysis.h"
#include "command/calculate.h"
#include "study/random.h"
#include "study/study_inputs.h"

namespace pik::study {

namespace {

// The pulse summary of parameters that passed their checks, then `figures`.
SampleResult summarise_checked(TPulseParams p, bool capacitor, const CalculateOptions& options,
                               const CircuitValues& circuit, const FigureFunction* figures) {
    // Um follows from Ed, which a tolerance may have scaled, so it is derived again before the
    // pulse is calculated.
    p.Um = mains_amplitude(p.Ed);
    const PulseSummary s = summarise_pulse(p, capacitor, circuit_options(circuit, options));
    // One missing value fails the whole sample: the first reason found is returned and the numbers
    // stay zero.
    for (const AnalysisValue* v : {&s.exact_peak_current_A, &s.exact_peak_time_s, &s.i2t_A2s})
        if (!v->available()) return {v->reason, 0, 0, 0, {}};
    SampleResult r{
        "", *s.exact_peak_current_A.value, *s.exact_peak_time_s.value, *s.i2t_A2s.value, {}};
    // Both tests are needed: the pointer may be null, and calling an empty std::function throws.
    if (figures != nullptr && *figures) (*figures)(p, circuit_options(circuit, options), r.figures);
    return r;
}

}  // namespace

SampleResult evaluate_parameters(const TPulseParams& p, bool capacitor,
                                 const CalculateOptions& options, const CircuitValues& circuit,
                                 const FigureFunction* figures) {
    if (const char* message = first_failed_check(p, options.ranges)) return {message, 0, 0, 0, {}};
    if (const char* message = first_failed_circuit_check(circuit)) return {message, 0, 0, 0, {}};
    return summarise_checked(p, capacitor, options, circuit, figures);
}

SampleResult evaluate_varied(const VariedChecks& checks, const TPulseParams& p, bool capacitor,
                             const CalculateOptions& options, const CircuitValues& circuit,
                             const FigureFunction* figures) {
    if (const char* message = checks.first_failed(p, circuit)) return {message, 0, 0, 0, {}};
    return summarise_checked(p, capacitor, options, circuit, figures);
}

TPulseParams sample_parameters(const TPulseParams& nominal,
                               const std::vector<Tolerance>& tolerances, Distribution distribution,
                               std::uint64_t seed, std::uint64_t index, CircuitValues* circuit) {
    TPulseParams p = nominal;
    // Takes the scaled circuit values when the caller wants none, so the loop and the other
    // inputs' draws stay the same.
    CircuitValues unused;
    const std::uint64_t sample_word = random_sample_word(seed, index);
    for (std::size_t j = 0; j < tolerances.size(); ++j) {
        const Tolerance& t = tolerances[j];
        // The factor is multiplied in place, so the circuit passed in must hold nominal values on
        // entry. The random stream is chosen by the position j in the list, so reordering the
        // tolerances changes the samples.
        input_value(*t.input, p, circuit != nullptr ? *circuit : unused) *=
            tolerance_factor(t, distribution, unit_open(random_stream_word(sample_word, j)));
    }
    return p;
}

}  // namespace pik::study
