/*
 * Calculates the points of a sweep grid and writes them as tab-separated rows under a header.
 * run_ordered drives three callbacks: produce hands out point indexes from the counter `next`,
 * compute turns an index into finished row text, and consume writes and flushes a chunk of rows.
 */
#include "study_sweep.h"

#include <string>
#include <vector>

#include "calc/pulse.h"
#include "study/batch_press.h"
#include "study/ordered_engine.h"
#include "study/sweep.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// Points per chunk of work; the output is flushed after each.
constexpr std::size_t kPointsPerChunk = 512;

// One point's row, computed on the worker with the point.
std::string tsv_row(const study::SweepPoint& point, const study::Press& p) {
    // An error row keeps the column count: the three tabs after "error" leave I0 and Tmax empty
    // and put the message under status. Escaping turns a tab inside the message into "\x09", so it
    // cannot split the field.
    std::string row;
    for (const std::string& text : point.swept) row.append(text).push_back('\t');
    // A fresh state's result boxes are empty, and an error leaves them so.
    if (p.kind == study::Press::Kind::Error)
        row.append("error\t\t\t").append(escape_text(p.error));
    else
        row.append(p.kind == study::Press::Kind::Calculated ? "ok\t" : "check\t")
            .append(p.texts.I0)
            .append("\t")
            .append(p.texts.Tmax)
            .append("\t")
            .append(escape_text(p.texts.Ready));
    row.push_back('\n');
    return row;
}

}  // namespace

int run_sweep_command(const StudyOptions& options, const InputTexts& base, bool capacitor,
                      std::string_view separator, unsigned jobs, bool json, Output& out) {
    std::vector<study::Sweep> sweeps;
    for (const std::string& spec : options.sweeps)
        sweeps.push_back(study::Sweep::parse(spec, separator));
    const study::SweepGrid grid(std::move(sweeps), base);
    (void)json;

    std::string header;
    // The names come from the grid because `sweeps` was moved into it above.
    for (const study::Sweep& s : grid.sweeps()) header.append(s.input().name).push_back('\t');
    out << header << "outcome\tI0\tTmax\tstatus\n";

    long long next = 0;
    // Returns whether points remain. Given empty chunks, 1000 points go out as 512 (true), then
    // 488 (false).
    const auto produce = [&](std::vector<long long>& chunk) {
        while (next < grid.size() && chunk.size() < kPointsPerChunk) chunk.push_back(next++);
        return next < grid.size();
    };
    const auto compute = [&](long long index) {
        const study::SweepPoint point = grid.point(index);
        // Made anew for each point, so a row does not depend on the points calculated before it.
        PulseState state;
        return tsv_row(point, study::press_calculate(state, point.texts, capacitor, separator));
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
