#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "calc/pulse.h"
#include "study/tolerance.h"

namespace pik::study {

// One corner of the tolerance box: each toleranced input at its low or its
// high end.
struct Corner {
    std::vector<bool> high;  // per tolerance, in the order given
    TPulseParams params;
    long double current_A = 0, time_s = 0;
};

// The corners with the highest and the lowest exact peak, the first in
// enumeration order on a tie; empty when every corner failed.
struct WorstCase {
    std::optional<Corner> highest, lowest;
    std::size_t corners = 0;  // 2^k
    std::size_t failed = 0;   // corners that failed a check or faulted
};

// The parameters of corner `index`: bit j of the index puts tolerance j at
// its high end, else at its low end.
Corner corner_at(const TPulseParams& nominal, const std::vector<Tolerance>& tolerances,
                 std::size_t index);

// Evaluates all 2^k corners.
WorstCase find_worst_case(const TPulseParams& nominal, const std::vector<Tolerance>& tolerances,
                          bool capacitor);

}  // namespace pik::study
