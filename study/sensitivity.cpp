/*
 * Estimates how strongly each continuous input moves the three figures, by evaluating the pulse
 * slightly above and slightly below the checked point. One evaluation at the point itself decides
 * whether differences are taken at all. Each input then works on its own copies of the parameters,
 * so no change carries over to the next. An input whose evaluations fail still gets its entry,
 * with empty elasticities.
 */
#include "sensitivity.h"

#include <cmath>

#include "calc/extended_math.h"
#include "calc/fast_log.h"
#include "study/goal_seek.h"

namespace pik::study {

namespace {

std::array<long double, 3> figures_of(const SampleResult& r) {
    return {r.current_A, r.time_s, r.i2t_A2s};
}

}  // namespace

std::vector<const StudyInput*> sensitivity_inputs(bool capacitor) {
    std::vector<const StudyInput*> inputs;
    for (const StudyInput& input : kStudyInputs)
        if (source_uses(input, capacitor) && is_continuous(input)) inputs.push_back(&input);
    return inputs;
}

std::vector<InputSensitivity> sensitivities(const TPulseParams& checked,
                                            const CircuitValues& circuit, bool capacitor,
                                            const CalculateOptions& options) {
    CalculateOptions open = options;
    open.ranges = Ranges::Open;
    const SampleResult at = evaluate_parameters(checked, capacitor, options, circuit);
    std::vector<InputSensitivity> result;
    for (const StudyInput* input : sensitivity_inputs(capacitor)) {
        InputSensitivity s{input, {}};
        const long double x = input_value(*input, checked, circuit);
        const auto beside = [&](long double factor) {
            TPulseParams p = checked;
            CircuitValues c = circuit;
            // This overload returns a reference, so the assignment lands in whichever copy, p or
            // c, holds the input.
            input_value(*input, p, c) = x * factor;
            return evaluate_parameters(p, capacitor, open, c);
        };
        // Scaling leaves zero at zero, so there is no step to divide by.
        if (at.ok() && x == 0) {
            for (std::size_t k = 0; k < s.elasticity.size(); ++k)
                if (figures_of(at)[k] != 0) s.elasticity[k] = 0.0L;
        } else if (at.ok()) {
            const SampleResult up = beside(fast_exp(kElasticityStep));
            const SampleResult down = beside(fast_exp(-kElasticityStep));
            if (up.ok() && down.ok()) {
                const std::array<long double, 3> y_up = figures_of(up), y_down = figures_of(down);
                // The two points lie 2h apart in ln x, so a figure proportional to x squared gives
                // 2. A figure not above zero on both sides has no logarithm difference and stays
                // empty.
                for (std::size_t k = 0; k < s.elasticity.size(); ++k)
                    if (y_up[k] > 0 && y_down[k] > 0)
                        s.elasticity[k] =
                            (fast_log(y_up[k]) - fast_log(y_down[k])) / (2 * kElasticityStep);
            }
        }
        result.push_back(s);
    }
    return result;
}

}  // namespace pik::study
