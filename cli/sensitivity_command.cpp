/*
 * Calculates one point from the options' texts and, once that succeeds, its elasticities, written
 * as a tab-separated table or as the single run's JSON with one more member. The parameters read
 * by the point's calculation feed the sensitivities, so its outcome is checked before they are
 * used. The two formatting functions take finished rows, so a report that already has them can
 * print them without calculating again.
 */
#include "sensitivity_command.h"

#include <ostream>
#include <string>

#include "cli/error_output.h"
#include "cli/json_number.h"
#include "command/circuit_inputs.h"
#include "command/number_text.h"
#include "json_output.h"
#include "study/study_point.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Never cuts: a text of `width` bytes or more comes back whole, with no space after it. "time" at
// width 14 gets ten spaces.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

nlohmann::ordered_json sensitivity_json(const std::vector<study::InputSensitivity>& rows) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const study::InputSensitivity& row : rows) {
        nlohmann::ordered_json figures = nlohmann::ordered_json::object();
        // Elasticity k goes under key k, so the key list must have the same order and at least as
        // many entries. One without a value is still written, as null.
        for (std::size_t k = 0; k < row.elasticity.size(); ++k)
            figures[study::kSensitivityKeys[k]] =
                row.elasticity[k] ? json_number_or_null(*row.elasticity[k]) : nullptr;
        j[row.input->name] = std::move(figures);
    }
    return j;
}

void write_sensitivity_block(std::ostream& out, const std::vector<study::InputSensitivity>* rows,
                             std::string_view separator) {
    out << "\nSensitivity at the nominal, elasticity d ln y / d ln x";
    // Null means there was no calculated nominal; an empty vector would still print the column
    // heads.
    if (rows == nullptr) {
        out << ": none, the nominal did not calculate\n";
        return;
    }
    out << ":\n  " << padded("input", 14) << padded("current", 14) << padded("time", 14) << "I2t\n";
    for (const study::InputSensitivity& row : *rows) {
        out << "  " << padded(row.input->name, 14);
        // The last cell stays unpadded, so a row has no trailing spaces.
        for (std::size_t k = 0; k < row.elasticity.size(); ++k) {
            const std::string cell =
                row.elasticity[k] ? write_number(*row.elasticity[k], separator) : "none";
            out << (k + 1 < row.elasticity.size() ? padded(cell, 14) : cell);
        }
        out << '\n';
    }
}

int run_sensitivity_command(const Options& options, std::string_view separator, Output& out) {
    const InputTexts texts = input_texts(options, separator);
    const study::StudyPoint point =
        study::calculate_point(texts, options.capacitor, separator, options.calculate);
    const study::PressOutcome& line = point.line;
    // Only a calculated point goes on. The other two kinds leave `out` empty, with --json too, and
    // put their text on stderr.
    switch (line.press.kind) {
        case study::Press::Kind::Error:
            write_stderr_line(escape_text(line.press.error));
            return kCalculationError;
        case study::Press::Kind::CheckFailed:
            write_stderr_line(escape_text(point.shown.Ready));
            return kCheckFailed;
        case study::Press::Kind::Calculated:
            break;
    }
    const std::vector<study::InputSensitivity> rows = study::sensitivities(
        line.params, read_circuit_values(texts, separator), options.capacitor, options.calculate);
    if (options.json) {
        nlohmann::ordered_json j = point_json(point);
        j["sensitivity"] = sensitivity_json(rows);
        out << j.dump() << '\n';
    } else {
        out << "input";
        for (const char* key : study::kSensitivityKeys) out << '\t' << key;
        out << '\n';
        for (const study::InputSensitivity& row : rows) {
            out << row.input->name;
            // The tab comes before an empty field too, which keeps the columns under their keys:
            // 1.5, none, 2 leaves two tabs between 1.5 and 2.
            for (const std::optional<long double>& e : row.elasticity)
                out << '\t' << (e ? write_number_full(*e) : std::string());
            out << '\n';
        }
    }
    // A failed write throws here, before success is returned.
    out.flush();
    return kCalculated;
}

}  // namespace pik::cli
