#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "study/tolerance.h"
#include "study/tolerance_sample.h"

namespace pik::study {

// One corner of the tolerance box: each toleranced input at its low or its
// high end.
struct Corner {
    std::vector<bool> high;  // per tolerance, in the order given
    TPulseParams params;
    long double current_A = 0, time_s = 0, i2t_A2s = 0;
    CircuitValues circuit = {};  // with the circuit inputs at their ends
    std::string failure;         // the check's or the fault's message; empty when it calculated
    std::vector<std::optional<double>> figures;  // the study's further figures
};

// The corners with the highest and the lowest exact peak among those that
// calculated, the first in enumeration order on a tie; empty when every corner
// failed. When any corner fails, the extremes over the box are not known: a
// failed corner may hold the highest peak, so `highest` and `lowest` are only
// the extremes of the rest and must not be reported as the worst case.
struct WorstCase {
    std::optional<Corner> highest, lowest;
    std::size_t corners = 0;      // 2^k
    std::vector<Corner> failing;  // corners that failed a check or faulted, in enumeration order

    bool complete() const { return failing.empty(); }
};

// The parameters of corner `index`: bit j of the index puts tolerance j at
// its high end, else at its low end.
Corner corner_at(const TPulseParams& nominal, const std::vector<Tolerance>& tolerances,
                 std::size_t index, const CircuitValues& nominal_circuit = {});

// Evaluates all 2^k corners, each as a press with `options` would, with the
// further figures when `figures` is given.
WorstCase find_worst_case(const TPulseParams& nominal, const std::vector<Tolerance>& tolerances,
                          bool capacitor, const CalculateOptions& options = {},
                          const CircuitValues& nominal_circuit = {},
                          const FigureFunction* figures = nullptr);

}  // namespace pik::study
