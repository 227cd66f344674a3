#pragma once

#include <span>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "command/input_checks.h"

namespace pik {

// The range checks that can still fail for values that differ from a nominal
// set only in some inputs: every check of a varied input, and those the
// nominal values fail themselves; a check of another input sees the nominal
// value and passes as it did. Each table keeps its order, so the first
// failure is the message first_failed_check, then first_failed_circuit_check,
// would give. A tolerance study runs a sample's checks millions of times and
// varies a few inputs of the twenty that are checked.
class VariedChecks {
  public:
    VariedChecks(const TPulseParams& nominal, const CircuitValues& nominal_circuit,
                 std::span<const InputField* const> varied, Ranges ranges);

    // `p` and `circuit` must equal the nominal values in every input not varied.
    const char* first_failed(const TPulseParams& p, const CircuitValues& circuit) const;

  private:
    std::vector<const InputCheck*> box_checks_, circuit_checks_;
};

}  // namespace pik
