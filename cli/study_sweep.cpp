#include "study_sweep.h"

#include <ostream>
#include <string>
#include <vector>

#include "calc/pulse.h"
#include "press.h"
#include "study/ordered_engine.h"
#include "study/sweep.h"

namespace pik::cli {

namespace {

// Points per chunk of work; the output is flushed after each.
constexpr std::size_t kPointsPerChunk = 512;

struct PointResult {
    std::vector<std::string> swept;
    Press press;
};

void write_tsv_row(std::ostream& out, const PointResult& r) {
    for (const std::string& text : r.swept) out << text << '\t';
    const Press& p = r.press;
    // A fresh state's result boxes are empty, and an error leaves them so.
    if (p.kind == Press::Kind::Error)
        out << "error\t\t\t" << p.error;
    else
        out << (p.kind == Press::Kind::Calculated ? "ok" : "check") << '\t' << p.texts.I0 << '\t'
            << p.texts.Tmax << '\t' << p.texts.Ready;
    out << '\n';
}

}  // namespace

int run_sweep_command(const StudyOptions& options, const InputTexts& base, bool capacitor,
                      std::string_view separator, unsigned jobs, bool json, std::ostream& out) {
    std::vector<study::Sweep> sweeps;
    for (const std::string& spec : options.sweeps)
        sweeps.push_back(study::Sweep::parse(spec, separator));
    const study::SweepGrid grid(std::move(sweeps), base);
    (void)json;

    for (const study::Sweep& s : grid.sweeps()) out << s.input().name << '\t';
    out << "outcome\tI0\tTmax\tstatus\n";

    long long next = 0;
    const auto produce = [&](std::vector<study::SweepPoint>& chunk) {
        while (next < grid.size() && chunk.size() < kPointsPerChunk)
            chunk.push_back(grid.point(next++));
        return next < grid.size();
    };
    const auto compute = [&](const study::SweepPoint& point) {
        PulseState state;
        return PointResult{point.swept, press_calculate(state, point.texts, capacitor, separator)};
    };
    const auto consume = [&](std::vector<PointResult>& results) {
        for (const PointResult& r : results) write_tsv_row(out, r);
        out.flush();
        return static_cast<bool>(out);
    };
    study::run_ordered<study::SweepPoint, PointResult>(jobs, kPointsPerChunk, produce, compute,
                                                       consume);
    return 0;
}

}  // namespace pik::cli
