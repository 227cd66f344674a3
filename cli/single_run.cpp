/*
 * Calculates the options' texts once and writes the outcome in one of four forms: JSON, a header
 * with one row, the waveform table or three lines. The exit status depends on how the press ended,
 * not on the form chosen.
 */
#include "single_run.h"

#include "calc/analysis.h"
#include "cli/error_output.h"
#include "cli/field_columns.h"
#include "cli/separator_hint.h"
#include "command/number_text.h"
#include "json_output.h"
#include "study/study_point.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

void write_error(std::string_view text) { write_stderr_line(escape_text(text)); }

// The grid samples, time in milliseconds, for other programs to read.
void write_waveform(const PulseAnalysis& analysis, Output& out) {
    // Times are multiplied by 1000 on the way out: 0.0025 s is written as 2.5.
    out << "t_ms\ti_A\n";
    for (const WaveformPoint& point : analysis.waveform)
        out << write_number_full(point.t * 1000.0L) << '\t' << write_number_full(point.i) << '\n';
}

}  // namespace

int run_single(const Options& options, std::string_view separator, const FieldColumns* fields,
               Output& out) {
    using Kind = study::Press::Kind;
    const study::StudyPoint point = study::calculate_point(
        input_texts(options, separator), options.capacitor, separator, options.calculate);
    const study::PressOutcome& line = point.line;
    const OutputTexts& shown = point.shown;
    const Kind kind = line.press.kind;

    // The order matters: JSON and columns come first because they take a failed press as well, and
    // so write no error line to stderr.
    if (options.json) {
        out << point_json(point).dump() << '\n';
    } else if (fields != nullptr) {
        out << fields->header() << fields->row(point_json(point));
    } else if (kind == Kind::Error) {
        write_error(line.press.error);
    } else if (options.waveform) {
        // A failed check writes no table, not even its header.
        if (kind == Kind::CheckFailed)
            write_error(shown.Ready);
        else
            write_waveform(analyse_pulse(line.params, options.capacitor, line.press.circuit, true),
                           out);
    } else {
        out << shown.I0 << '\n' << shown.Tmax << '\n' << shown.Ready << '\n';
    }
    // The result is written out before the hint goes to stderr.
    out.flush();
    SeparatorHintOnce().note(line.press);
    return single_run_exit_status(kind);
}

int single_run_exit_status(study::Press::Kind kind) {
    switch (kind) {
        case study::Press::Kind::Calculated:
            return kCalculated;
        case study::Press::Kind::CheckFailed:
            return kCheckFailed;
        case study::Press::Kind::Error:
            return kCalculationError;
    }
    // Reached only by a value outside the three kinds, which counts as an error.
    return kCalculationError;
}

}  // namespace pik::cli
