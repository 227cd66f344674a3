/*
 * Writes the text of a tolerance study's samples file and reads such files back. The first line is
 * a JSON record of the study's arguments, the second names the columns, and each further line is
 * one sample. read_study_args takes the arguments from a file's first line; merge_samples_files
 * compares each file's first two lines with a head as samples_file_head writes it. It then gathers
 * the samples by index, in whatever order and file they stand, and passes them to the accumulator
 * only when none is missing or given twice.
 */
#include "samples_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "command/number_text.h"
#include "platform/platform.h"
#include "stream_io.h"
#include "tolerance_report.h"

namespace pik::cli {

namespace {

// Written by samples_file_head and looked for by read_study_args: a file whose record lacks it is
// refused.
constexpr const char* kRecordKey = "pik-calc tolerance samples";

// A reason written on one line of one field, whatever it holds.
std::string one_field(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return text;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> fields;
    // Keeps empty fields, also at the end: "3\tok\t" gives "3", "ok" and "". The views point into
    // the line, which must outlive them.
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

[[noreturn]] void fault(const std::string& path, std::size_t line, const std::string& what) {
    std::string message = path;
    if (line > 0) message.append(":").append(std::to_string(line));
    message.append(": ").append(what);
    throw SamplesFileError(message);
}

// All lines of a file; throws IoError when it cannot be read.
std::vector<std::string> read_lines(const std::string& path, std::size_t at_most) {
    const int fd = platform::open_file_for_reading(path);
    if (fd < 0) throw IoError(path + ": cannot open: " + std::strerror(errno));
    std::vector<std::string> lines;
    try {
        LineReader reader(fd, path);
        std::string line;
        // The count is tested before reading, so with at_most 1 nothing after the first line is
        // fetched.
        for (LineReader::Status s;
             lines.size() < at_most && (s = reader.next(line)) != LineReader::Status::End;) {
            if (s == LineReader::Status::TooLong) fault(path, lines.size() + 1, "line too long");
            lines.push_back(line);
        }
    } catch (...) {
        // Reached for a too long line as well, since fault throws inside the try. The reader is
        // gone by now, so the descriptor is closed after its last use.
        platform::close_file(fd);
        throw;
    }
    platform::close_file(fd);
    return lines;
}

// The ranges of indices not seen, "samples 3, 10 to 19".
std::string index_list(const std::vector<long long>& indices) {
    std::string text;
    std::size_t shown = 0;
    // Expects ascending indices and joins neighbours: 3, 10, 11, 12 becomes "3, 10 to 12". After
    // five runs the rest is cut to ", ...".
    for (std::size_t i = 0; i < indices.size() && shown < 5; ++shown) {
        std::size_t j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1) ++j;
        if (!text.empty()) text.append(", ");
        text.append(std::to_string(indices[i]));
        if (j > i) text.append(" to ").append(std::to_string(indices[j]));
        i = j + 1;
        if (shown == 4 && i < indices.size()) text.append(", ...");
    }
    return text;
}

}  // namespace

std::string samples_file_head(const std::vector<std::string>& study_args,
                              const study::ToleranceStudy& study) {
    // dump without an indent puts the record on one line and escapes line breaks in the arguments,
    // so it fills exactly the first line.
    nlohmann::ordered_json record = {{kRecordKey, study_args}};
    std::string head = record.dump();
    head.append("\nindex");
    // The column order is shared with samples_file_row and with the offsets in
    // merge_samples_files: index, inputs, outcome, figures. A change in one needs the others
    // changed too.
    for (const study::Tolerance& t : study.tolerances) head.append("\t").append(t.input->name);
    head.append("\toutcome");
    for (const char* key : study::kSampleFigureKeys) head.append("\t").append(key);
    for (const std::string& key : study.figure_keys) head.append("\t").append(key);
    head.push_back('\n');
    return head;
}

std::string samples_file_row(const study::ToleranceStudy& study, long long index,
                             const study::SampleResult& r) {
    std::string row = std::to_string(index);
    CircuitValues circuit = study.nominal_circuit;
    // The result passed in is not used for the input values: they are worked out again from the
    // seed and the index. circuit starts as a copy of the nominal one and is read by shown_value
    // afterwards.
    const TPulseParams p =
        study::sample_parameters(study.nominal, study.tolerances, study.distribution, study.seed,
                                 static_cast<std::uint64_t>(index), &circuit);
    for (const study::Tolerance& t : study.tolerances)
        row.append("\t").append(write_number_full(shown_value(t, p, circuit)));
    row.append("\t").append(r.ok() ? "ok" : one_field(r.failure));
    const auto figure = [&row](std::optional<double> v) {
        // The tab is written even without a value, so a line keeps its number of columns.
        row.push_back('\t');
        if (v) append_number_full(row, *v);
    };
    if (r.ok()) {
        for (long double v : {r.current_A, r.time_s, r.i2t_A2s}) figure(static_cast<double>(v));
        // Figures may be fewer than the keys; those lacking become empty fields.
        for (std::size_t i = 0; i < study.figure_keys.size(); ++i)
            figure(i < r.figures.size() ? r.figures[i] : std::nullopt);
    } else {
        for (std::size_t i = 0; i < std::size(study::kSampleFigureKeys) + study.figure_keys.size();
             ++i)
            figure(std::nullopt);
    }
    row.push_back('\n');
    return row;
}

std::vector<std::string> read_study_args(const std::string& path) {
    const std::vector<std::string> lines = read_lines(path, 1);
    if (lines.empty()) fault(path, 0, "empty, not a samples file");
    // With exceptions off, a malformed line gives a discarded value, which is no object, so the
    // next test refuses it too.
    const nlohmann::json record = nlohmann::json::parse(lines[0], nullptr, false);
    // contains must precede the [] lookup, which on a const object requires the key to exist.
    if (!record.is_object() || !record.contains(kRecordKey) || !record[kRecordKey].is_array())
        fault(path, 1, "not a samples file of pik-calc");
    std::vector<std::string> args;
    for (const auto& a : record[kRecordKey]) {
        if (!a.is_string()) fault(path, 1, "not a samples file of pik-calc");
        args.push_back(a.get<std::string>());
    }
    return args;
}

void merge_samples_files(const std::vector<std::string>& paths, const std::string& head,
                         const study::ToleranceStudy& study,
                         study::ToleranceAccumulator& accumulator) {
    const std::size_t n = static_cast<std::size_t>(study.samples);
    const std::size_t inputs = study.tolerances.size();
    const std::size_t figures = std::size(study::kSampleFigureKeys) + study.figure_keys.size();
    // The 2 are the index and the outcome.
    const std::size_t columns = 2 + inputs + figures;
    // Compactly, so that ten million samples fit: per sample its reason (-1
    // for ok, -2 not yet seen) and its figures, NaN for none (a JSON number
    // is never NaN).
    std::vector<int> reason_of(n, -2);
    // Each distinct failure text once; reason_of holds its position here.
    std::vector<std::string> reasons;
    // Figure k of sample i is at i * figures + k.
    std::vector<double> values(n * figures);
    // Means something only where reason_of is no longer -2.
    std::vector<std::size_t> file_of(n);
    std::vector<long long> doubled;
    std::string doubled_files;

    // The head is two lines, each with its line break. For "A\nB\n" split is 1, and the header
    // starts at 2 with length 4 - 1 - 2 = 1, which drops the last break.
    const std::size_t split = head.find('\n');
    const std::string record = head.substr(0, split),
                      header = head.substr(split + 1, head.size() - split - 2);
    for (std::size_t f = 0; f < paths.size(); ++f) {
        const std::string& path = paths[f];
        const std::vector<std::string> lines =
            read_lines(path, std::numeric_limits<std::size_t>::max());
        // Two lines are enough: a file without samples is accepted and adds nothing.
        if (lines.size() < 2) fault(path, 0, "not a samples file of pik-calc");
        if (lines[0] != record) fault(path, 1, "a samples file of another study than " + paths[0]);
        if (lines[1] != header) fault(path, 2, "columns other than those of " + paths[0]);
        for (std::size_t l = 2; l < lines.size(); ++l) {
            const std::vector<std::string_view> field = split_tabs(lines[l]);
            if (field.size() != columns) fault(path, l + 1, "not a sample's line");
            long long index = -1;
            const auto [end, ec] =
                std::from_chars(field[0].data(), field[0].data() + field[0].size(), index);
            // from_chars reads "-3" as a number, so the sign is tested apart; "3x" fails because
            // end stops before the x.
            if (ec != std::errc() || end != field[0].data() + field[0].size() || index < 0)
                fault(path, l + 1, "not a sample's index");
            if (static_cast<unsigned long long>(index) >= n)
                fault(path, l + 1,
                      "sample " + std::to_string(index) + " lies beyond the study's " +
                          std::to_string(n));
            const auto i = static_cast<std::size_t>(index);
            // A second copy is noted and skipped, keeping the first one's values. The error waits
            // until all files are read, so that it can list the indices together; the files named
            // are those of the first one found.
            if (reason_of[i] != -2) {
                if (doubled.empty())
                    doubled_files = paths[file_of[i]] == path
                                        ? " in " + path
                                        : " in " + paths[file_of[i]] + " and " + path;
                doubled.push_back(index);
                continue;
            }
            file_of[i] = f;
            const std::string_view outcome = field[1 + inputs];
            if (outcome == "ok") {
                reason_of[i] = -1;
            } else {
                std::size_t r = 0;
                while (r < reasons.size() && reasons[r] != outcome) ++r;
                if (r == reasons.size()) reasons.emplace_back(outcome);
                reason_of[i] = static_cast<int>(r);
            }
            for (std::size_t k = 0; k < figures; ++k) {
                const std::string_view text = field[2 + inputs + k];
                // An empty field stays NaN and becomes an absent figure again below.
                double v = std::numeric_limits<double>::quiet_NaN();
                if (!text.empty()) {
                    const auto [stop, error] =
                        std::from_chars(text.data(), text.data() + text.size(), v);
                    if (error != std::errc() || stop != text.data() + text.size())
                        fault(path, l + 1, "not a number: '" + std::string(text) + "'");
                }
                values[i * figures + k] = v;
            }
        }
    }
    if (!doubled.empty()) {
        // Indices were noted in reading order, but index_list needs them ascending. The missing
        // ones are found in order already.
        std::sort(doubled.begin(), doubled.end());
        throw SamplesFileError("samples given twice: " + index_list(doubled) + doubled_files);
    }
    std::vector<long long> missing;
    for (std::size_t i = 0; i < n; ++i)
        if (reason_of[i] == -2) missing.push_back(static_cast<long long>(i));
    if (!missing.empty())
        throw SamplesFileError("samples missing: " + index_list(missing) + " (of " +
                               std::to_string(n) + ")");

    study::SampleResult r;
    // Goes by index, so the accumulator gets the same sequence however the samples were split
    // among files.
    for (std::size_t i = 0; i < n; ++i) {
        const double* v = &values[i * figures];
        r.failure =
            reason_of[i] < 0 ? std::string() : reasons[static_cast<std::size_t>(reason_of[i])];
        // The first three figures are those samples_file_row writes first, in the same order; the
        // loop from 3 relies on kSampleFigureKeys having three entries. For a failed sample
        // written there they are NaN.
        r.current_A = v[0];
        r.time_s = v[1];
        r.i2t_A2s = v[2];
        r.figures.clear();
        for (std::size_t k = 3; k < figures; ++k)
            r.figures.push_back(std::isnan(v[k]) ? std::nullopt : std::optional<double>(v[k]));
        accumulator.add(r);
    }
}

}  // namespace pik::cli
