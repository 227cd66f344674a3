// pik-calc: the Calculate command without the window, for scripts and batch work.

#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "batch.h"
#include "cli/circuit_options.h"
#include "cli/coil_wire_option.h"
#include "cli/error_output.h"
#include "cli/exit_status.h"
#include "cli/field_columns.h"
#include "options.h"
#include "platform/platform.h"
#include "progress_bar.h"
#include "sensitivity_command.h"
#include "single_run.h"
#include "solve_command.h"
#include "stream_io.h"
#include "study/ordered_engine.h"
#include "sweep_command.h"
#include "text_escape.h"
#include "tolerance_command.h"
#include "usage.h"

namespace {

// A sweep, a tolerance study, a goal seek or the sensitivities. Their values are read once the
// separator is known; one that is wrong is a usage error, found before any work.
int run_study(const pik::cli::Options& o, const std::string& separator,
              const pik::cli::FieldColumns* fields, pik::cli::Output& out) {
    const unsigned jobs = o.jobs.value_or(pik::study::available_cpus());
    const pik::InputTexts texts = pik::cli::input_texts(o, separator);
    try {
        // The sweep gets its inputs as texts already worked out; the other commands take the whole
        // options and the separator.
        if (o.mode == pik::cli::Mode::Sweep)
            return pik::cli::run_sweep_command(o.study, texts, o.capacitor, o.calculate, separator,
                                               jobs, o.json, fields, out);
        if (o.mode == pik::cli::Mode::Solve) return pik::cli::run_solve_command(o, separator, out);
        if (o.mode == pik::cli::Mode::Sensitivity)
            return pik::cli::run_sensitivity_command(o, separator, out);
        return pik::cli::run_tolerance_command(o, separator, jobs, pik::cli::stderr_is_terminal(),
                                               out);
    } catch (const std::invalid_argument& e) {
        // The message can quote what the user typed, so it is escaped. The hint is added
        // afterwards, which keeps its newline a real line break.
        std::string message = pik::cli::escape_text(e.what());
        message.append("\nTry 'pik-calc --help'.");
        pik::cli::report_error(message);
        return pik::cli::kUsageError;
    }
}

int run(pik::cli::Options options, pik::cli::Output& out) {
    using pik::cli::Mode;
    // Help and version are answered before the separator is settled and the circuit texts are
    // read, so a bad number in those texts does not stop them.
    if (options.help) {
        out << pik::cli::kUsage;
        out.flush();
        return 0;
    }
    if (options.version) {
        out << pik::cli::kVersion;
        out.flush();
        return 0;
    }
    // A separator given as an option wins over the system's. The checks below and the modes that
    // take a separator use this one value, so a text is not read in two ways.
    const std::string separator =
        options.separator.value_or(pik::platform::system_decimal_separator());
    std::optional<pik::cli::FieldColumns> fields;
    // The circuit options' numbers are read with the separator, so only now.
    try {
        pik::cli::check_circuit_texts(options, separator);
        // Writes the wire into options.calculate, so it has to run before the switch, where the
        // modes take their settings from options.
        pik::cli::read_coil_wire(options, separator);
        fields = pik::cli::read_fields(options);
    } catch (const pik::cli::UsageError& e) {
        std::string message = e.what();
        message.append("\nTry 'pik-calc --help'.");
        pik::cli::report_error(message);
        return pik::cli::kUsageError;
    }
    switch (options.mode) {
        case Mode::Single:
            // The pointer is null without --fields; otherwise it points into the local optional,
            // which lives until run returns.
            return pik::cli::run_single(options, separator, fields ? &*fields : nullptr, out);
        case Mode::Batch: {
            pik::cli::LineReader in(STDIN_FILENO, "standard input");
            const pik::cli::BatchSettings settings{
                separator, options.jobs.value_or(pik::study::available_cpus()), options.json,
                options.calculate, fields};
            return pik::cli::run_batch(settings, in, out);
        }
        // These four share run_study for its handler, which turns a wrong study value into a usage
        // error with the usual hint.
        case Mode::Sweep:
        case Mode::Tolerance:
        case Mode::Solve:
        case Mode::Sensitivity:
            return run_study(options, separator, fields ? &*fields : nullptr, out);
        case Mode::ToleranceReport:
            return pik::cli::run_tolerance_report_command(
                options, options.jobs.value_or(pik::study::available_cpus()), out);
    }
    // Reached only when mode holds none of the values listed above.
    return pik::cli::kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before the options are read, since even a usage error writes to standard error.
    pik::platform::prepare_standard_streams();
    try {
        pik::cli::Options options;
        // A wrong option ends the program here with its own status, before the output object
        // exists.
        try {
            options = pik::cli::parse_options(pik::platform::command_line_arguments(argc, argv));
        } catch (const pik::cli::UsageError& e) {
            std::string message = e.what();
            message.append("\nTry 'pik-calc --help'.");
            pik::cli::report_error(message);
            return pik::cli::kUsageError;
        }
        // Built inside the outer try, so an exception from run destroys it before a handler below
        // writes its message.
        pik::cli::Output out(STDOUT_FILENO, "standard output");
        return run(std::move(options), out);
    } catch (const pik::cli::IoError& e) {
        // When the reader of a pipe has gone, as with `pik-calc ... | head`, nothing is printed,
        // but the status is still 74, so a script can tell that the output was cut short.
        if (!e.reader_gone()) pik::cli::report_error(e.what());
        return pik::cli::kIoError;
    } catch (const std::bad_alloc&) {
        pik::cli::report_error("out of memory");
        // Lack of memory shares the I/O status, as the table in exit_status.h lays down; so does a
        // thread that cannot start.
        return pik::cli::kIoError;
    } catch (const std::system_error& e) {  // a worker thread that could not start
        std::string message = "cannot start a thread: ";
        message.append(e.what());
        pik::cli::report_error(message);
        return pik::cli::kIoError;
    }
}
