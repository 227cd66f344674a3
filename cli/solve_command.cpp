/*
 * Finds the one value of an input at which a figure meets its target, then calculates again from
 * that value's text. The bracket and target are parsed and checked first. A calculation at the
 * bracket's low end then supplies the parameters for the figure function, which the goal seek
 * searches. The root is rounded to text and takes the same path as a typed input, so the results
 * shown belong to the printed text and not to the unrounded root.
 */
#include "solve_command.h"

#include <string>

#include "analysis_keys.h"
#include "cli/error_output.h"
#include "cli/json_number.h"
#include "command/number_text.h"
#include "json_output.h"
#include "single_run.h"
#include "study/goal_seek.h"
#include "study/study_point.h"
#include "study/sweep_decimal.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Significant digits of the answer's text: ten times finer than the root is
// sought (1e-9 relative and better), and what a user would type.
constexpr int kAnswerDigits = 12;

void write_error(std::string_view text) { write_stderr_line(escape_text(text)); }

std::string value_text(const study::StudyInput& input, long double typed,
                       std::string_view separator) {
    std::string text = input.name;
    text.append("=").append(study::write_rounded(typed, kAnswerDigits, separator));
    // An input whose unit is an empty string ends after the number, without a trailing space.
    if (*input.unit != '\0') text.append(" ").append(input.unit);
    return text;
}

// The reason a goal seek found no single root, as one line.
std::string no_solution_message(const study::GoalSeekResult& r, const study::SolveBracket& b,
                                const study::SolveTarget& t, std::string_view separator) {
    using Kind = study::GoalSeekResult::Kind;
    std::string m = "--solve: ";
    const std::string bracket = b.input->name + std::string(" in [") +
                                write_number(b.low, separator) + ", " +
                                write_number(b.high, separator) + "]";
    // Each kind reads its own fields of the result: NoRoot the lowest and highest figure,
    // SeveralRoots the crossings, Undefined the point and its reason.
    switch (r.kind) {
        case Kind::NoRoot:
            m.append("no root: ")
                .append(t.key)
                .append(" stays from ")
                .append(write_number(r.lowest, separator))
                .append(" to ")
                .append(write_number(r.highest, separator))
                .append(" over ")
                .append(bracket)
                .append(", never ")
                .append(write_number(t.value, separator));
            break;
        case Kind::SeveralRoots:
            m.append("more than one root: ")
                .append(t.key)
                .append(" crosses ")
                .append(write_number(t.value, separator))
                .append(" ")
                .append(std::to_string(r.crossings.size()))
                .append(" times over ")
                .append(bracket)
                .append(", near");
            // Crossings at 2 and 5 end the list as "near 2, 5".
            for (std::size_t i = 0; i < r.crossings.size(); ++i)
                m.append(i == 0 ? " " : ", ").append(write_number(r.crossings[i], separator));
            m.append("; narrow the bracket to one of them");
            break;
        case Kind::Undefined:
            m.append("no value of ")
                .append(t.key)
                .append(" at ")
                .append(value_text(*b.input, r.at, separator))
                .append(": ")
                .append(r.reason);
            break;
        // The caller asks for a message only when the kind is not Found, so the bare prefix is not
        // shown.
        case Kind::Found:
            break;
    }
    return m;
}

// Why the figure has no value at a point of the bracket: the reason its
// single run gives under "unavailable", or the check or fault that stopped it.
std::string reason_at(const InputTexts& texts, const study::StudyInput& input, long double typed,
                      const Options& options, std::string_view separator, const std::string& key,
                      const std::string& fallback) {
    // Works on a copy, so the caller's texts keep their value. The point is calculated again from
    // text because the goal seek reports only a number and its own short reason.
    InputTexts at = texts;
    at.*input.text = study::write_rounded(typed, kAnswerDigits, separator);
    const nlohmann::ordered_json j =
        point_json(study::calculate_point(at, options.capacitor, separator, options.calculate));
    // The object is const, so the lookup inserts nothing and point_json must supply "unavailable".
    // A key that is absent there, or not a string, gives the fallback.
    const auto it = j["unavailable"].find(key);
    return it != j["unavailable"].end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

int run_solve_command(const Options& options, std::string_view separator, Output& out) {
    const bool capacitor = options.capacitor;
    // Both `solve` and `target` are dereferenced without a test, so they must be set before this
    // command is called.
    const study::SolveBracket bracket = study::parse_solve_bracket(*options.solve, separator);
    study::require_used(*bracket.input, capacitor, "--solve");
    const study::SolveTarget target = study::parse_solve_target(*options.target, separator);
    require_numeric_key("--target", target.key, capacitor);
    const study::StudyInput& input = *bracket.input;

    // The other inputs as the Calculate command reads them; the solved one
    // takes each value of the bracket in turn.
    InputTexts texts = input_texts(options, separator);
    // The low end goes in as its own text, so the first calculation has a complete set of inputs
    // to read.
    texts.*input.text = bracket.low_text;
    const study::StudyPoint start =
        study::calculate_point(texts, capacitor, separator, options.calculate);
    // Only an Error ends the solve here. A failed check at the low end goes on to the goal seek,
    // which judges the bracket as a whole.
    if (start.line.press.kind == study::Press::Kind::Error) {
        write_error(start.line.press.error);
        return kCalculationError;
    }
    const study::FigureOfInput figure = study::input_figure(
        start.line.params, read_circuit_values(texts, separator), input, capacitor,
        options.calculate, target.key, figure_function({target.key}, capacitor));
    const study::GoalSeekResult found =
        study::goal_seek(figure, target.value, bracket.low, bracket.high);
    if (found.kind != study::GoalSeekResult::Kind::Found) {
        // `found` is const, so a copy takes the fuller reason. The seek's own reason goes along as
        // the fallback.
        study::GoalSeekResult told = found;
        if (told.kind == study::GoalSeekResult::Kind::Undefined)
            told.reason =
                reason_at(texts, input, told.at, options, separator, target.key, told.reason);
        write_error(no_solution_message(told, bracket, target, separator));
        return kNoSolution;
    }

    // The answer as typed, calculated once more as a single run on its text.
    const std::string answer = study::write_rounded(found.root, kAnswerDigits, separator);
    // One rounded text serves both the calculation and the output. With a full stop as separator,
    // a root of 1.23456789012345 is used as 1.23456789012.
    texts.*input.text = answer;
    const study::StudyPoint point =
        study::calculate_point(texts, capacitor, separator, options.calculate);
    const study::PressOutcome& line = point.line;
    if (options.json) {
        nlohmann::ordered_json j = point_json(point);
        // The answer stays a string, with the separator it was written with, while the target goes
        // in as a number or null.
        j["solve"] = {{"name", input.name},
                      {"text", answer},
                      {"key", target.key},
                      {"target", json_number_or_null(target.value)}};
        out << j.dump() << '\n';
    } else {
        // The answer is written even if its own calculation then ends in an error; that error goes
        // to stderr.
        out << input.name << '=' << escape_text(answer) << '\n';
        if (line.press.kind == study::Press::Kind::Error)
            write_error(line.press.error);
        else
            out << point.shown.I0 << '\n' << point.shown.Tmax << '\n' << point.shown.Ready << '\n';
    }
    out.flush();
    // Finding a root does not settle the status: the rounded text can still fail its check or stop
    // with an error.
    return single_run_exit_status(line.press.kind);
}

}  // namespace pik::cli
