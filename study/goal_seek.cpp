/*
 * Turns the --solve and --target texts into a bracket and a target, then finds the input value at
 * which a figure meets that target. input_figure wraps one whole evaluation of the pulse as a
 * function of the typed value; goal_seek samples that function across the bracket, counts the
 * crossings and hands a lone sign change to brent_root. Bad option text leaves as
 * std::invalid_argument, while a point where the figure has no value comes back as a result kind.
 * Values stay in the typed unit until input_figure multiplies by to_si.
 */
#include "goal_seek.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "calc/brent_root.h"
#include "calc/extended_math.h"
#include "calc/fast_log.h"
#include "command/number_text.h"
#include "study/tolerance_study.h"

namespace pik::study {

namespace {

[[noreturn]] void reject(std::string_view option, std::string_view text, std::string_view reason) {
    std::string message(option);
    message.append("=").append(text).append(": ").append(reason);
    throw std::invalid_argument(message);
}

// read_number refuses a value beyond the extended range: every number read is finite.
long double read_value(std::string_view option, std::string_view whole, std::string_view text,
                       std::string_view separator) {
    try {
        return read_number(text, separator);
    } catch (const ConversionError& e) {
        reject(option, whole, e.what());
    }
}

// The scan's point i of n: geometric above zero, where the ratio of the ends is
// what matters, else equal steps; the ends exactly as given.
long double scan_point(long double low, long double high, int i, int n) {
    if (i == 0) return low;
    if (i == n) return high;
    const long double f = static_cast<long double>(i) / static_cast<long double>(n);
    // Equal steps in the logarithm: from 1 to 10000 with n = 32, point 16 is 100. Testing low
    // alone is enough, since high lies above it.
    if (low > 0) return fast_exp(fast_log(low) + f * (fast_log(high) - fast_log(low)));
    return low + f * (high - low);
}

// Signs are multiplied instead of the residuals themselves, whose product could underflow to zero
// and hide a crossing.
int sign_of(long double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Thrown inside the refinement when the figure has no value at a point.
struct NoValue {
    // Carries the failing point and its message out through brent_root, whose callback can return
    // only a number.
    long double at;
    std::string reason;
};

}  // namespace

bool is_continuous(const StudyInput& input) {
    return !input.whole && input.param != &TPulseParams::TImp;
}

SolveBracket parse_solve_bracket(std::string_view text, std::string_view separator) {
    const std::size_t eq = text.find('=');
    // The search starts at the '=', so a colon inside the name is not taken for the separator.
    // Without an '=' the starting point is irrelevant, as the test below rejects the text anyway.
    const std::size_t colon = text.find(':', eq == std::string_view::npos ? 0 : eq);
    if (eq == std::string_view::npos || colon == std::string_view::npos ||
        text.find(':', colon + 1) != std::string_view::npos)
        reject("--solve", text, "expected NAME=LOW:HIGH");
    SolveBracket b;
    try {
        // The name's own error is caught and rethrown with the full option text in front.
        b.input = &study_input(text.substr(0, eq));
    } catch (const std::invalid_argument& e) {
        reject("--solve", text, e.what());
    }
    if (!is_continuous(*b.input))
        reject("--solve", text,
               std::string(b.input->name) +
                   (b.input->whole ? " takes whole numbers only" : " takes only 10 or 30"));
    b.low_text = text.substr(eq + 1, colon - eq - 1);
    b.high_text = text.substr(colon + 1);
    b.low = read_value("--solve", text, b.low_text, separator);
    b.high = read_value("--solve", text, b.high_text, separator);
    // Equal ends are refused as well; the scan would evaluate one point over and over.
    if (!(b.low < b.high)) reject("--solve", text, "LOW must be below HIGH");
    return b;
}

SolveTarget parse_solve_target(std::string_view text, std::string_view separator) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) reject("--target", text, "expected KEY=VALUE");
    SolveTarget t;
    t.key = text.substr(0, eq);
    t.value = read_value("--target", text, text.substr(eq + 1), separator);
    return t;
}

FigureOfInput input_figure(const TPulseParams& nominal, const CircuitValues& circuit,
                           const StudyInput& input, bool capacitor, const CalculateOptions& options,
                           const std::string& key, FigureFunction further) {
    // Stays -1 for a key outside kSampleFigureKeys, which selects `further` below.
    int sample_key = -1;
    for (int k = 0; k < static_cast<int>(std::size(kSampleFigureKeys)); ++k)
        if (key == kSampleFigureKeys[k]) sample_key = k;
    // Captures copies, because the returned function outlives this call and its reference
    // parameters.
    return [=, further = std::move(further)](long double typed) -> FigureValue {
        // Fresh copies for each call keep one trial value from leaking into the next. input_value
        // then yields a reference into whichever of the two holds the input.
        TPulseParams p = nominal;
        CircuitValues c = circuit;
        input_value(input, p, c) = typed * input.to_si;
        const SampleResult r =
            evaluate_parameters(p, capacitor, options, c, sample_key < 0 ? &further : nullptr);
        if (!r.ok()) return {std::nullopt, r.failure};
        // The case numbers are positions in kSampleFigureKeys, so reordering that array means
        // reordering these cases.
        switch (sample_key) {
            case 0:
                return {r.current_A, ""};
            case 1:
                return {r.time_s, ""};
            case 2:
                return {r.i2t_A2s, ""};
            default:
                break;
        }
        if (r.figures.empty() || !r.figures.front()) return {std::nullopt, key + " has no value"};
        return {static_cast<long double>(*r.figures.front()), ""};
    };
}

GoalSeekResult goal_seek(const FigureOfInput& figure, long double target, long double low,
                         long double high) {
    GoalSeekResult result;
    const int n = kGoalScanIntervals;
    std::vector<long double> x(n + 1), g(n + 1);
    for (int i = 0; i <= n; ++i) {
        x[i] = scan_point(low, high, i, n);
        const FigureValue v = figure(x[i]);
        // One undefined point ends the search even if crossings exist elsewhere, since the signs
        // around it cannot be compared.
        if (!v.value) {
            result.kind = GoalSeekResult::Kind::Undefined;
            result.at = x[i];
            result.reason = v.reason;
            return result;
        }
        g[i] = *v.value - target;
        if (i == 0 || *v.value < result.lowest) result.lowest = *v.value;
        if (i == 0 || *v.value > result.highest) result.highest = *v.value;
    }
    // A crossing: a scan point on the target, or a change of sign between two
    // points neither of which is on it.
    int bracket = -1;
    // Residuals -2, 0, 3 count as one crossing: the zero is recorded itself, and its sign of 0
    // makes the product with either neighbour 0. An even number of crossings inside one interval
    // shows no sign change.
    for (int i = 0; i <= n; ++i) {
        if (g[i] == 0) {
            result.crossings.push_back(x[i]);
            // An exact hit is stored as a negative code, apart from interval numbers: point 3
            // becomes -4, and -1 - (-4) gives 3 back. The initial -1 equals the code for point 0
            // but is not read unless a crossing was found.
            bracket = -1 - i;
        } else if (i < n && sign_of(g[i]) * sign_of(g[i + 1]) < 0) {
            result.crossings.push_back(x[i]);
            bracket = i;
        }
    }
    if (result.crossings.empty()) return result;
    if (result.crossings.size() > 1) {
        result.kind = GoalSeekResult::Kind::SeveralRoots;
        return result;
    }
    result.kind = GoalSeekResult::Kind::Found;
    if (bracket < 0) {
        result.root = x[-1 - bracket];
        return result;
    }
    const auto residual = [&](long double t) {
        const FigureValue v = figure(t);
        if (!v.value) throw NoValue{t, v.reason};
        return *v.value - target;
    };
    try {
        // The residuals at both ends are passed along from the scan, and their opposite signs are
        // what brackets the root.
        result.root = brent_root(residual, x[bracket], x[bracket + 1], g[bracket], g[bracket + 1]);
    } catch (const NoValue& e) {
        // Replaces the Found set before the refinement; `crossings` still holds the scan's single
        // entry.
        result.kind = GoalSeekResult::Kind::Undefined;
        result.at = e.at;
        result.reason = e.reason;
    }
    return result;
}

}  // namespace pik::study
