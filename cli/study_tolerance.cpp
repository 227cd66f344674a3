#include "study_tolerance.h"

#include <ostream>

#include "calc/pulse.h"
#include "press.h"
#include "study/tolerance_study.h"
#include "study_progress.h"
#include "study_tolerance_report.h"

namespace pik::cli {

namespace {

// A nominal text that is not a number ends the study as it ends a single run.
constexpr int kNotANumber = 2;

}  // namespace

int run_tolerance_command(const StudyOptions& options, const InputTexts& nominal, bool capacitor,
                          std::string_view separator, unsigned jobs, bool json, bool progress,
                          std::ostream& out, std::ostream& err) {
    study::ToleranceStudy s;
    s.capacitor = capacitor;
    s.tolerances = study::parse_tolerances(*options.tolerance, separator);
    if (options.samples) s.samples = read_samples(*options.samples);
    if (options.seed) s.seed = read_seed(*options.seed);
    if (options.distribution) s.distribution = study::parse_distribution(*options.distribution);

    // The nominal values are those the Calculate command reads from the texts.
    PulseState state;
    const Press nominal_press = press_calculate(state, nominal, capacitor, separator);
    if (nominal_press.kind == Press::Kind::Error) {
        err << nominal_press.error << '\n';
        return kNotANumber;
    }
    s.nominal = state.params;

    ProgressBar bar(err, s.samples, progress);
    const study::ToleranceResult result =
        study::run_tolerance_study(s, jobs, [&bar](long long done) { bar.update(done); });
    bar.finish();
    if (json)
        out << tolerance_json(s, result, nlohmann::ordered_json::object()).dump() << '\n';
    else
        write_tolerance_report(out, s, result, nominal_press, separator);
    return 0;
}

}  // namespace pik::cli
