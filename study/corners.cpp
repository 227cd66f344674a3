/*
 * Evaluates every combination of low and high tolerance ends, and keeps the corners with the
 * highest and lowest current and those that fail. A corner's index encodes its ends, so corner_at
 * can rebuild it from the index and the same inputs.
 */
#include "corners.h"

#include <utility>

#include "study/study_inputs.h"
#include "study/tolerance_sample.h"

namespace pik::study {

Corner corner_at(const TPulseParams& nominal, const std::vector<Tolerance>& tolerances,
                 std::size_t index, const CircuitValues& nominal_circuit) {
    Corner c{{}, nominal, 0, 0, 0, nominal_circuit, {}, {}};
    for (std::size_t j = 0; j < tolerances.size(); ++j) {
        // Bit j picks the end for tolerance j: with three tolerances, index 5 (binary 101) takes
        // high, low, high.
        const bool high = (index >> j) & 1U;
        c.high.push_back(high);
        input_value(*tolerances[j].input, c.params, c.circuit) *=
            high ? tolerances[j].high_factor() : tolerances[j].low_factor();
    }
    return c;
}

WorstCase find_worst_case(const TPulseParams& nominal, const std::vector<Tolerance>& tolerances,
                          bool capacitor, const CalculateOptions& options,
                          const CircuitValues& nominal_circuit, const FigureFunction* figures) {
    WorstCase w;
    // Doubles with each tolerance; with none, the single corner is the nominal case.
    w.corners = std::size_t{1} << tolerances.size();
    for (std::size_t index = 0; index < w.corners; ++index) {
        Corner c = corner_at(nominal, tolerances, index, nominal_circuit);
        SampleResult r = evaluate_parameters(c.params, capacitor, options, c.circuit, figures);
        if (!r.ok()) {
            // Failed corners never compete for highest or lowest; if all fail, both stay empty.
            c.failure = r.failure;
            w.failing.push_back(std::move(c));
            continue;
        }
        c.current_A = r.current_A;
        c.time_s = r.time_s;
        c.i2t_A2s = r.i2t_A2s;
        c.figures = std::move(r.figures);
        if (!w.highest || c.current_A > w.highest->current_A) w.highest = c;
        if (!w.lowest || c.current_A < w.lowest->current_A) w.lowest = c;
    }
    return w;
}

}  // namespace pik::study
