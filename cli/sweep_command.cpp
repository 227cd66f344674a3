#include "sweep_command.h"

#include <string>
#include <vector>

#include "cli/circuit_options.h"
#include "json_output.h"
#include "result_columns.h"
#include "study/ordered_engine.h"
#include "study/study_point.h"
#include "study/sweep.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Points per chunk of work; the output is flushed after each.
constexpr std::size_t kPointsPerChunk = 512;

// One point's row, made on the worker that calculated it: the swept texts,
// then what a single run prints (a fresh window's result boxes are empty, and
// an error leaves them so).
std::string tsv_row(const study::SweepPoint& point, const study::StudyPoint& p) {
    std::string row;
    for (const std::string& text : point.swept) row.append(text).push_back('\t');
    const bool error = p.line.press.kind == study::Press::Kind::Error;
    append_result_columns(row, p.line.press.kind, p.shown,
                          escape_text(error ? p.line.press.error : p.shown.Ready));
    return row;
}

// The single run's JSON object, whose "inputs" hold every input; each swept
// text is there under its NAME too (the circuit inputs' values are numbers
// under their own keys, frequency_Hz and so on).
std::string json_row(const study::SweepGrid& grid, const study::SweepPoint& point,
                     const study::StudyPoint& p) {
    nlohmann::ordered_json j = point_json(p);
    for (std::size_t i = 0; i < point.swept.size(); ++i)
        j["inputs"][grid.sweeps()[i].input().name] = point.swept[i];
    std::string row = j.dump();
    row.push_back('\n');
    return row;
}

}  // namespace

int run_sweep_command(const StudyOptions& options, const InputTexts& base, bool capacitor,
                      const CalculateOptions& calculate, std::string_view separator, unsigned jobs,
                      bool json, Output& out) {
    std::vector<study::Sweep> sweeps;
    for (const std::string& sweep_text : options.sweeps)
        sweeps.push_back(study::Sweep::parse(sweep_text, separator));
    for (const study::Sweep& s : sweeps) {
        study::require_used(s.input(), capacitor, "--sweep");
        check_whole_sweep(s, separator);
    }
    const study::SweepGrid grid(std::move(sweeps), base);
    if (!json) {
        std::string header;
        for (const study::Sweep& s : grid.sweeps()) header.append(s.input().name).push_back('\t');
        out << header << kResultColumnsHeader << '\n';
    }

    long long next = 0;
    const auto produce = [&](std::vector<long long>& chunk) {
        while (next < grid.size() && chunk.size() < kPointsPerChunk) chunk.push_back(next++);
        return next < grid.size();
    };
    const auto compute = [&](long long index) {
        const study::SweepPoint point = grid.point(index);
        const study::StudyPoint p =
            study::calculate_point(point.texts, capacitor, separator, calculate);
        return json ? json_row(grid, point, p) : tsv_row(point, p);
    };
    const auto consume = [&](std::vector<std::string>& rows) {
        for (const std::string& row : rows) out << row;
        out.flush();
        return true;
    };
    study::run_ordered<long long, std::string>(jobs, kPointsPerChunk, produce, compute, consume);
    return 0;
}

}  // namespace pik::cli
