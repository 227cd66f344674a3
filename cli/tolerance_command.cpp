#include "tolerance_command.h"

#include <sstream>

#include "cli/error_output.h"
#include "command/circuit_inputs.h"
#include "json_output.h"
#include "progress_bar.h"
#include "single_run.h"
#include "study/study_point.h"
#include "study/tolerance_study.h"
#include "text_escape.h"
#include "tolerance_report.h"

namespace pik::cli {

int run_tolerance_command(const StudyOptions& options, const InputTexts& nominal, bool capacitor,
                          const CalculateOptions& calculate, std::string_view separator,
                          unsigned jobs, bool json, bool progress, Output& out) {
    study::ToleranceStudy s;
    s.capacitor = capacitor;
    s.options = calculate;
    s.tolerances = study::parse_tolerances(options.tolerances, separator);
    for (const study::Tolerance& t : s.tolerances)
        study::require_used(*t.input, capacitor, "--tolerance");
    if (options.samples) s.samples = read_samples(*options.samples);
    if (options.seed) s.seed = read_seed(*options.seed);
    if (options.distribution) s.distribution = study::parse_distribution(*options.distribution);

    // The nominal values are those the Calculate command reads from the texts.
    const study::StudyPoint nominal_point =
        study::calculate_point(nominal, capacitor, separator, calculate);
    // A nominal that ends in an error ends the study as it ends a single run.
    if (nominal_point.line.press.kind == study::Press::Kind::Error) {
        write_stderr_line(escape_text(nominal_point.line.press.error));
        return kCalculationError;
    }
    s.nominal = nominal_point.line.params;
    s.nominal_circuit = read_circuit_values(nominal, separator);

    ProgressBar bar(s.samples, progress);
    const study::ToleranceResult result =
        study::run_tolerance_study(s, jobs, [&bar](long long done) { bar.update(done); });
    bar.finish();
    if (json) {
        out << tolerance_json(s, result, point_json(nominal_point)).dump() << '\n';
    } else {
        std::ostringstream report;
        write_tolerance_report(report, s, result, nominal_point, separator);
        out << report.str();
    }
    out.flush();
    return 0;
}

}  // namespace pik::cli
