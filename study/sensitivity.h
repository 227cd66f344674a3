#pragma once

#include <array>
#include <optional>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "study/study_inputs.h"
#include "study/tolerance_study.h"

namespace pik::study {

// The figures whose sensitivities are given, by their JSON keys: the exact
// peak current, its time and the whole pulse's I2t.
inline constexpr const auto& kSensitivityKeys = kSampleFigureKeys;

// The relative step of the central differences, in ln x: x e^(+-h).
// The error of the difference quotient of g(u) = ln y(e^u) is h^2 g'''/6 from
// truncation plus about d/h from a relative rounding d in y. The closed forms
// give y to d ~ 1e-17 (the peak time through a root of di/dt as well), so
// h = 1e-5 keeps both near 1e-11, far below what a design reads from an
// elasticity, while h^2 stays well clear of the kinks where a pulse changes
// its formula (the end of a drive, a switch).
inline constexpr long double kElasticityStep = 1e-5L;

// The elasticities d ln y / d ln x of the three figures to one input, in
// kSensitivityKeys' order; none where a figure is zero or has no value at
// the points the difference needs.
struct InputSensitivity {
    const StudyInput* input = nullptr;
    std::array<std::optional<long double>, std::size(kSampleFigureKeys)> elasticity;
};

// The inputs whose sensitivities are given: those the source uses that take a
// continuum of values, in the inputs' order.
std::vector<const StudyInput*> sensitivity_inputs(bool capacitor);

// The sensitivities at parameters that passed the checks of a press with
// `options`. The points beside them are calculated without the window's
// product limits (Ed, C, UC), which are no edges of the model: a nominal at
// such a limit still has both sides. At x = 0 (a firing angle of zero) the
// elasticity x y'/y is zero. At exactly 50 Hz the window's 314.15926 rad/s
// holds at the point alone; its neighbours take 2 pi F, whose derivative is
// the one given.
std::vector<InputSensitivity> sensitivities(const TPulseParams& checked,
                                            const CircuitValues& circuit, bool capacitor,
                                            const CalculateOptions& options);

}  // namespace pik::study
