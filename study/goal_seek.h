#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/pulse.h"
#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "study/study_inputs.h"
#include "study/tolerance_sample.h"

namespace pik::study {

// The input a goal seek varies and the bracket it searches, in the unit the
// user types (microfarads for C): NAME=LOW:HIGH.
struct SolveBracket {
    const StudyInput* input = nullptr;
    std::string low_text, high_text;  // as typed
    long double low = 0, high = 0;
};

// Reads "NAME=LOW:HIGH", LOW < HIGH, written with `separator`;
// NAME must take a continuum of values. Whether the source uses it is for the
// caller to check. Throws std::invalid_argument.
SolveBracket parse_solve_bracket(std::string_view text, std::string_view separator);

// The figure a goal seek sets and the value it sets it to: KEY=VALUE.
struct SolveTarget {
    std::string key;
    long double value = 0;
};

// Reads "KEY=VALUE". Whether KEY names a figure is for the
// caller to check. Throws std::invalid_argument.
SolveTarget parse_solve_target(std::string_view text, std::string_view separator);

// Whether an input takes a continuum of values: TImp takes 10 or 30 only and
// the half-cycles whole numbers, so neither has a root between two values nor a
// derivative.
bool is_continuous(const StudyInput& input);

// A figure at one value of the input, or the reason it has none (a range
// check's message, an arithmetic fault's).
struct FigureValue {
    std::optional<long double> value;
    std::string reason;
};
using FigureOfInput = std::function<FigureValue(long double typed)>;

// The figure `key` of the pulse whose parameters are `nominal` and `circuit`
// with `input` set to each value given (in its typed unit, converted as the
// Calculate command converts a text), checked as a press with `options`
// would check it. A key beyond the three every sample has is computed by
// `further` (the function of that key alone).
FigureOfInput input_figure(const TPulseParams& nominal, const CircuitValues& circuit,
                           const StudyInput& input, bool capacitor, const CalculateOptions& options,
                           const std::string& key, FigureFunction further);

// Intervals of the coarse scan that counts the target's crossings before the
// root is refined: geometric steps when the bracket lies above zero (the
// inputs span decades), equal steps otherwise.
inline constexpr int kGoalScanIntervals = 32;

struct GoalSeekResult {
    enum class Kind {
        Found,         // one crossing; `root` holds it
        NoRoot,        // the figure stays on one side of the target
        SeveralRoots,  // the scan crosses the target `crossings.size()` times
        Undefined,     // the figure has no value at `at`: `reason`
    };
    Kind kind = Kind::NoRoot;
    long double root = 0;
    std::vector<long double> crossings;   // where the scan crosses, one point of each
    long double lowest = 0, highest = 0;  // NoRoot: the figure's range on the scan
    long double at = 0;
    std::string reason;
};

// The value of the input in [low, high] at which `figure` equals `target`:
// a coarse scan of kGoalScanIntervals intervals counts the crossings (a scan
// point on the target is one), and a single crossing is refined by Brent's
// method to a few ulps.
GoalSeekResult goal_seek(const FigureOfInput& figure, long double target, long double low,
                         long double high);

}  // namespace pik::study
