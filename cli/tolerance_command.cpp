/*
 * Runs a tolerance study live, or rebuilds its report from samples files. Both commands go through
 * prepare(), which turns options into a study and calculates its nominal, and through
 * write_report(), so both print a study the same way. A live run sends its samples to the report,
 * to a samples file or to both, and records the study's options at the head of the file. The
 * report command reads those options back from the first file, prepares the study again and merges
 * the files' samples into an accumulator.
 */
#include "tolerance_command.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>

#include "analysis_keys.h"
#include "cli/coil_wire_option.h"
#include "cli/error_output.h"
#include "cli/field_columns.h"
#include "cli/separator_hint.h"
#include "command/circuit_inputs.h"
#include "json_output.h"
#include "platform/platform.h"
#include "progress_bar.h"
#include "samples_file.h"
#include "sensitivity_command.h"
#include "single_run.h"
#include "study/study_point.h"
#include "study/tolerance_study.h"
#include "text_escape.h"
#include "tolerance_report.h"

namespace pik::cli {

namespace {

// Samples written between flushes of the samples file.
constexpr long long kRowsPerFlush = 4096;

// A study made from its options, with its nominal calculated as a single run.
struct PreparedStudy {
    study::ToleranceStudy study;
    study::StudyPoint nominal;
    // The nominal's sensitivities, when it calculated.
    std::optional<std::vector<study::InputSensitivity>> sensitivity;
};

// Reads the study's options; std::invalid_argument for one that is wrong.
std::optional<PreparedStudy> prepare(const Options& options, std::string_view separator) {
    const StudyOptions& so = options.study;
    const bool capacitor = options.capacitor;
    PreparedStudy p;
    study::ToleranceStudy& s = p.study;
    s.capacitor = capacitor;
    s.options = options.calculate;
    s.tolerances = study::parse_tolerances(so.tolerances, separator);
    for (const study::Tolerance& t : s.tolerances)
        study::require_used(*t.input, capacitor, "--tolerance");
    // An option that was not given leaves the study's default in place.
    if (so.samples) s.samples = read_samples(*so.samples);
    if (so.seed) s.seed = read_seed(*so.seed);
    if (so.distribution) s.distribution = study::parse_distribution(*so.distribution);
    for (const std::string& text : so.limits) {
        study::Limit limit = study::parse_limit(text, separator);
        require_numeric_key("--limit", limit.key, capacitor);
        // Two limits on one key add that key once, and a key in kSampleFigureKeys is not added at
        // all; each limit itself is still kept.
        bool known = false;
        for (const char* key : study::kSampleFigureKeys) known = known || limit.key == key;
        for (const std::string& key : s.figure_keys) known = known || limit.key == key;
        if (!known) s.figure_keys.push_back(limit.key);
        // The move comes last because the key is still read from `limit` above.
        s.limits.push_back(std::move(limit));
    }
    if (options.fields) {
        // A samples file's further columns; read_fields has checked the keys
        // of a live run, a report's recorded ones are checked again here.
        const FieldColumns columns = FieldColumns::parse(*options.fields, {capacitor});
        for (const std::string& key : columns.keys()) {
            require_numeric_key("--fields", key, capacitor);
            // A key that a limit has already added is skipped, so the limits' keys come first in
            // figure_keys and the new ones follow.
            bool known = false;
            for (const char* k : study::kSampleFigureKeys) known = known || key == k;
            for (const std::string& k : s.figure_keys) known = known || key == k;
            if (!known) s.figure_keys.push_back(key);
        }
    }
    // Made after both loops because it needs the finished key list.
    if (!s.figure_keys.empty()) s.figures = figure_function(s.figure_keys, capacitor);

    // The nominal values are those the Calculate command reads from the texts.
    p.nominal = study::calculate_point(input_texts(options, separator), capacitor, separator,
                                       options.calculate);
    // A nominal that ends in an error ends the study as it ends a single run.
    if (p.nominal.line.press.kind == study::Press::Kind::Error) {
        write_stderr_line(escape_text(p.nominal.line.press.error));
        SeparatorHintOnce().note(p.nominal.line.press);
        // The message is already on stderr, so an empty result leaves the caller only the exit
        // status to give.
        return std::nullopt;
    }
    s.nominal = p.nominal.line.params;
    s.nominal_circuit = read_circuit_values(input_texts(options, separator), separator);
    // For any other kind the sensitivities stay empty, which write_report() passes on as a null
    // pointer or JSON null.
    if (p.nominal.line.press.kind == study::Press::Kind::Calculated)
        p.sensitivity = study::sensitivities(s.nominal, s.nominal_circuit, capacitor, s.options);
    return p;
}

void write_report(const PreparedStudy& p, const study::ToleranceResult& result, bool json,
                  std::string_view separator, Output& out) {
    const std::vector<study::InputSensitivity>* sensitivity =
        p.sensitivity ? &*p.sensitivity : nullptr;
    if (json) {
        nlohmann::ordered_json j = tolerance_json(p.study, result, point_json(p.nominal));
        j["sensitivity"] = sensitivity ? sensitivity_json(*sensitivity) : nullptr;
        out << j.dump() << '\n';
    } else {
        // The report writers fill a std::ostream, which Output is not, so the text is gathered
        // here and handed over whole.
        std::ostringstream report;
        write_tolerance_report(report, p.study, result, p.nominal, separator);
        write_sensitivity_block(report, sensitivity, separator);
        out << report.str();
    }
    out.flush();
}

// The samples file, opened (and truncated) before any work.
class SamplesOut {
  public:
    explicit SamplesOut(const std::string& path) : path_(path) {
        fd_ = platform::open_file_for_writing(path);
        if (fd_ < 0) throw IoError(path + ": cannot create: " + std::strerror(errno));
        out_ = std::make_unique<Output>(fd_, path);
    }
    // fd_ is still open here only when close_file() did not get past its flush, as after an
    // exception. Rows still buffered are then dropped, since Output does not flush on destruction.
    ~SamplesOut() {
        if (fd_ >= 0) platform::close_file(fd_);
    }
    SamplesOut(const SamplesOut&) = delete;
    SamplesOut& operator=(const SamplesOut&) = delete;

    void write(std::string_view text) { *out_ << text; }
    // Flushes after rows 4096, 8192 and so on; close_file() writes the remainder.
    void row(const study::ToleranceStudy& s, long long index, const study::SampleResult& r) {
        *out_ << samples_file_row(s, index, r);
        if (++rows_ % kRowsPerFlush == 0) out_->flush();
    }
    // Must be called after the last row: it writes what is buffered and reports a failure that
    // shows only at closing, which the destructor cannot do.
    void close_file() {
        out_->flush();
        const int fd = fd_;
        // Cleared before closing, so that the destructor does not close the descriptor again when
        // this throws.
        fd_ = -1;
        if (platform::close_file(fd) != 0) throw IoError(path_ + ": " + std::strerror(errno));
    }

  private:
    std::string path_;
    int fd_ = -1;
    std::unique_ptr<Output> out_;
    long long rows_ = 0;
};

// The recorded options: those that define the study, and the separator its
// numbers were read and its report is written with.
std::vector<std::string> recorded_args(const Options& options, std::string_view separator) {
    // The separator is added even when it was not typed, because the report command refuses a
    // record without one.
    std::vector<std::string> args = options.study_args;
    args.push_back("--separator=" + std::string(separator));
    return args;
}

}  // namespace

int run_tolerance_command(const Options& options, std::string_view separator, unsigned jobs,
                          bool progress, Output& out) {
    const StudyOptions& so = options.study;
    std::optional<PreparedStudy> prepared = prepare(options, separator);
    std::optional<IndexRange> range;
    if (so.sample_range) {
        if (!so.samples_out)
            throw std::invalid_argument("--sample-range needs --samples-out=FILE for its samples");
        // When the nominal ended in an error there is no study to give the total, so the largest
        // allowed one stands in. A malformed range is thus still reported as a wrong option, ahead
        // of the return below.
        range = read_index_range("--sample-range", *so.sample_range,
                                 prepared ? prepared->study.samples : study::kMaxSamples);
        if (options.json)
            throw std::invalid_argument(
                "--sample-range writes only the samples file: '--json' has no effect");
    }
    if (!prepared) return kCalculationError;
    const study::ToleranceStudy& s = prepared->study;

    // Opening truncates the file, so it waits until the options and the nominal have passed; a
    // wrong option leaves an existing file as it was.
    std::unique_ptr<SamplesOut> file;
    if (so.samples_out) {
        file = std::make_unique<SamplesOut>(*so.samples_out);
        file->write(samples_file_head(recorded_args(options, separator), s));
    }
    // With --sample-range=1000:500 the run starts at index 1000 and the bar counts to 500, not to
    // the study's total.
    const long long first = range ? range->first : 0, count = range ? range->count : s.samples;
    ProgressBar bar(count, progress);
    const auto on_progress = [&bar](long long done) { bar.update(done); };
    // `file` is set here, since a range without --samples-out has thrown above. A partial run ends
    // without a report.
    if (range) {
        study::run_tolerance_samples(
            s, first, count, jobs,
            [&](long long index, const study::SampleResult& r) { file->row(s, index, r); },
            on_progress);
        bar.finish();
        file->close_file();
        return 0;
    }
    if (!file) {
        study::ToleranceResult result = study::run_tolerance_study(s, jobs, on_progress);
        bar.finish();
        write_report(*prepared, result, options.json, separator, out);
        return 0;
    }
    // One pass feeds both the accumulator and the file, so the report covers exactly the samples
    // written.
    study::ToleranceAccumulator accumulator(s);
    study::run_tolerance_samples(
        s, 0, s.samples, jobs,
        [&](long long index, const study::SampleResult& r) {
            accumulator.add(r);
            file->row(s, index, r);
        },
        on_progress);
    bar.finish();
    // Closed before the report is written, so a samples file that could not be completed throws
    // before any report appears.
    file->close_file();
    write_report(*prepared, accumulator.finish(jobs), options.json, separator, out);
    return 0;
}

int run_tolerance_report_command(const Options& options, unsigned jobs, Output& out) {
    // A SamplesFileError from any step below ends in kBadSamplesFile; other exceptions, such as an
    // IoError from writing the report, pass through to the caller.
    try {
        const std::vector<std::string> args = read_study_args(options.files.front());
        Options recorded;
        try {
            recorded = parse_options(args);
        } catch (const UsageError& e) {
            // Rethrown with the file's name, so that a bad recorded option is blamed on the file
            // and not on the command line.
            throw SamplesFileError(options.files.front() + ": the recorded study: " + e.what());
        }
        if (recorded.mode != Mode::Tolerance || !recorded.separator)
            throw SamplesFileError(options.files.front() + ": not a tolerance study's record");
        const std::string separator = *recorded.separator;
        std::optional<PreparedStudy> prepared;
        try {
            read_coil_wire(recorded, separator);
            prepared = prepare(recorded, separator);
        } catch (const std::invalid_argument& e) {
            throw SamplesFileError(options.files.front() + ": the recorded study: " + e.what());
        }
        if (!prepared) return kCalculationError;
        study::ToleranceAccumulator accumulator(prepared->study);
        // The head is built by the function that wrote it in the live run, here from the first
        // file's options.
        merge_samples_files(options.files, samples_file_head(args, prepared->study),
                            prepared->study, accumulator);
        // --json is taken from this command, the separator from the record.
        write_report(*prepared, accumulator.finish(jobs), options.json, separator, out);
        return 0;
    } catch (const SamplesFileError& e) {
        report_error(escape_text(e.what()));
        return kBadSamplesFile;
    }
}

}  // namespace pik::cli
