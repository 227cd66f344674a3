#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "command/varied_checks.h"
#include "study/tolerance.h"

namespace pik::study {

// Computes a study's further figures (limits, a samples file's columns) of
// parameters that passed the checks, one value or none per figure, into
// `figures` (given empty). Called on worker threads: it must be a pure
// function of its arguments.
using FigureFunction =
    std::function<void(const TPulseParams& checked, const CircuitOptions& circuit,
                       std::vector<std::optional<double>>& figures)>;

// What one set of parameters came to: the exact peak, its time and I2t, or
// the reason it has none (a range check's message or an arithmetic fault's).
struct SampleResult {
    std::string failure;  // empty when the three values are there
    long double current_A = 0, time_s = 0, i2t_A2s = 0;
    std::vector<std::optional<double>> figures;  // the further figures, when asked for

    bool ok() const { return failure.empty(); }
};

// Runs the Calculate command's range checks on `p` and `circuit`, then the
// pulse summary, as a press of Calculate on these values would with `options`,
// then `figures` if given.
SampleResult evaluate_parameters(const TPulseParams& p, bool capacitor,
                                 const CalculateOptions& options = {},
                                 const CircuitValues& circuit = {},
                                 const FigureFunction* figures = nullptr);

// The same for parameters that differ from a nominal set only in the inputs
// `checks` was made for varying: only the checks that can fail run.
SampleResult evaluate_varied(const VariedChecks& checks, const TPulseParams& p, bool capacitor,
                             const CalculateOptions& options, const CircuitValues& circuit,
                             const FigureFunction* figures);

// The parameters of sample `index`: the nominal values, each toleranced one
// multiplied by its factor; a pure function of its arguments. The circuit
// values toleranced go to `circuit` when given, else they are left out.
TPulseParams sample_parameters(const TPulseParams& nominal,
                               const std::vector<Tolerance>& tolerances, Distribution distribution,
                               std::uint64_t seed, std::uint64_t index,
                               CircuitValues* circuit = nullptr);

}  // namespace pik::study
