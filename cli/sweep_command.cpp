#include "sweep_command.h"

#include <string>
#include <vector>

#include "analysis_keys.h"
#include "cli/circuit_options.h"
#include "cli/field_columns.h"
#include "cli/separator_hint.h"
#include "json_output.h"
#include "result_columns.h"
#include "study/limit.h"
#include "study/ordered_engine.h"
#include "study/study_point.h"
#include "study/sweep.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Whether a point's single-run object meets every limit: a point that did not
// calculate meets none.
bool meets_limits(const nlohmann::ordered_json& object, const std::vector<study::Limit>& limits) {
    if (object["outcome"] != "ok") return false;
    for (const study::Limit& limit : limits)
        if (!limit.met_by(number_at(object, limit.key))) return false;
    return true;
}

// One point's row, made on the worker that calculated it: the swept texts,
// then what a single run prints (a fresh window's result boxes are empty, and
// an error leaves them so).
// A point's output row and the separator hint its press gives (usually none).
struct SweepRow {
    std::string row, hint;
};

std::string tsv_row(const study::SweepPoint& point, const study::StudyPoint& p,
                    const std::vector<study::Limit>& limits) {
    std::string row;
    for (const std::string& text : point.swept) row.append(text).push_back('\t');
    const bool error = p.line.press.kind == study::Press::Kind::Error;
    append_result_columns(row, p.line.press.kind, p.shown,
                          escape_text(error ? p.line.press.error : p.shown.Ready));
    if (!limits.empty()) {  // the pass column after the status
        row.pop_back();
        row.append(meets_limits(point_json(p), limits) ? "\tyes\n" : "\tno\n");
    }
    return row;
}

// The single run's JSON object, whose "inputs" hold every input; each swept
// text is there under its NAME too (the circuit inputs' values are numbers
// under their own keys, frequency_Hz and so on).
nlohmann::ordered_json point_object(const study::SweepGrid& grid, const study::SweepPoint& point,
                                    const study::StudyPoint& p,
                                    const std::vector<study::Limit>& limits) {
    nlohmann::ordered_json j = point_json(p);
    if (!limits.empty()) j["pass"] = meets_limits(j, limits);
    for (std::size_t i = 0; i < point.swept.size(); ++i)
        j["inputs"][grid.sweeps()[i].input().name] = point.swept[i];
    return j;
}

std::string json_row(const study::SweepGrid& grid, const study::SweepPoint& point,
                     const study::StudyPoint& p, const std::vector<study::Limit>& limits) {
    std::string row = point_object(grid, point, p, limits).dump();
    row.push_back('\n');
    return row;
}

}  // namespace

int run_sweep_command(const StudyOptions& options, const InputTexts& base, bool capacitor,
                      const CalculateOptions& calculate, std::string_view separator, unsigned jobs,
                      bool json, const FieldColumns* fields, Output& out) {
    std::vector<study::Sweep> sweeps;
    for (const std::string& sweep_text : options.sweeps)
        sweeps.push_back(study::Sweep::parse(sweep_text, separator));
    for (const study::Sweep& s : sweeps) {
        study::require_used(s.input(), capacitor, "--sweep");
        check_whole_sweep(s, separator);
    }
    std::vector<study::Limit> limits;
    for (const std::string& text : options.limits) {
        limits.push_back(study::parse_limit(text, separator));
        require_numeric_key("--limit", limits.back().key, capacitor);
    }
    const study::SweepGrid grid(std::move(sweeps), base);
    long long next = 0, end = grid.size();
    if (options.point_range) {
        const IndexRange range = read_index_range("--point-range", *options.point_range, end);
        next = range.first;
        end = range.first + range.count;
    }
    // Shards concatenated in order give the whole sweep: the header in the first alone.
    if (fields != nullptr && next == 0) {
        out << fields->header();
    } else if (!json && next == 0) {
        std::string header;
        for (const study::Sweep& s : grid.sweeps()) header.append(s.input().name).push_back('\t');
        out << header << kResultColumnsHeader << (limits.empty() ? "\n" : "\tpass\n");
    }

    // Points per chunk of work, from the count; the output is flushed after each.
    const std::size_t points_per_chunk = study::chunk_for_count(end - next, jobs);
    const auto produce = [&](std::vector<long long>& chunk) {
        while (next < end && chunk.size() < points_per_chunk) chunk.push_back(next++);
        return next < end;
    };
    const auto compute = [&](long long index) {
        const study::SweepPoint point = grid.point(index);
        const study::StudyPoint p =
            study::calculate_point(point.texts, capacitor, separator, calculate);
        std::string row = fields != nullptr ? fields->row(point_object(grid, point, p, limits))
                          : json            ? json_row(grid, point, p, limits)
                                            : tsv_row(point, p, limits);
        return SweepRow{std::move(row), separator_hint(p.line.press)};
    };
    SeparatorHintOnce hint;
    const auto consume = [&](std::vector<SweepRow>& rows) {
        for (const SweepRow& r : rows) {
            hint.note(r.hint);
            out << r.row;
        }
        out.flush();
        return true;
    };
    study::run_ordered<long long, SweepRow>(jobs, points_per_chunk, produce, compute, consume);
    return 0;
}

}  // namespace pik::cli
