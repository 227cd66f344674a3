/*
 * Turns a finished tolerance study into a readable report or one JSON object. Both forms read the
 * same study and result, and share kRows for the statistics, unmet_limits for judging a corner,
 * and the typed-unit values of the inputs. What is computed here is small: shares, the Wilson
 * interval, unit changes and column widths. The text goes out strictly in order, failed samples
 * first and the worst case last, and some helpers continue a line their caller has begun.
 */
#include "tolerance_report.h"

#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include "cli/json_number.h"
#include "command/number_text.h"
#include "study/wilson_interval.h"

namespace pik::cli {

using study::Statistics;
using study::Tolerance;

namespace {

// Pairs a printed name with a pointer to a Statistics member, so one loop can read the same figure
// from the current, time and I2t statistics.
struct Row {
    const char* name;
    long double Statistics::*member;
};

// The order here is the order of the text table and of the JSON keys, so a row added here appears
// in both. The text pads names to 7 columns; a longer name would push its row out of line.
constexpr Row kRows[] = {
    {"min", &Statistics::min}, {"p0.1", &Statistics::p0_1}, {"p1", &Statistics::p1},
    {"p50", &Statistics::p50}, {"p99", &Statistics::p99},   {"p99.9", &Statistics::p99_9},
    {"max", &Statistics::max}, {"mean", &Statistics::mean}, {"sd", &Statistics::sd},
};

nlohmann::ordered_json statistics_json(const Statistics& s) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // With a count of 0 there is nothing to describe, so each key is still written but holds null.
    // Readers of the JSON find the same keys either way.
    for (const Row& row : kRows)
        j[row.name] = s.count == 0 ? nlohmann::ordered_json() : json_number_or_null(s.*row.member);
    return j;
}

// The value of an input as the user types it: the capacitance in microfarads.
long double shown_value(const Tolerance& t, const study::Corner& c) {
    return study::typed_input_value(*t.input, c.params, c.circuit);
}

const char* unit(const Tolerance& t) { return t.input->unit; }

// c.high runs parallel to `tolerances`, so the vector must be the one the corner was built from,
// in the same order.
nlohmann::ordered_json corner_json(const study::Corner& c,
                                   const std::vector<Tolerance>& tolerances) {
    nlohmann::ordered_json signs = nlohmann::ordered_json::object(),
                           inputs = nlohmann::ordered_json::object();
    for (std::size_t j = 0; j < tolerances.size(); ++j) {
        signs[tolerances[j].input->name] = c.high[j] ? "+" : "-";
        inputs[tolerances[j].input->name] = json_number_or_null(shown_value(tolerances[j], c));
    }
    // Each inner pair begins with a string, which makes the JSON library build an object here and
    // not an array. Time stays in seconds, unlike in the text report.
    return {{"current_A", json_number_or_null(c.current_A)},
            {"time_s", json_number_or_null(c.time_s)},
            {"corner", signs},
            {"inputs", inputs}};
}

std::string padded(std::string text, std::size_t width) {
    // Width in characters: UTF-8 continuation bytes take no column.
    std::size_t columns = 0;
    // A continuation byte has 10 as its top two bits. The micro sign is C2 B5: C2 & C0 is C0 and
    // counts, B5 & C0 is 80 and does not, so two bytes take one column.
    for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
    // The test also guards the unsigned subtraction, which would wrap for a text wider than the
    // column. Such a text comes back unchanged, with no blank after it.
    if (columns < width) text.append(width - columns, ' ');
    return text;
}

// The limits a calculated corner does not meet, by their texts.
std::vector<std::string> unmet_limits(const study::ToleranceStudy& study, const study::Corner& c) {
    // Repacks the corner as a sample, so that meets_limit judges both by the same rule. The values
    // are matched by position and must follow the order of SampleResult's fields.
    study::SampleResult r{c.failure, c.current_A, c.time_s, c.i2t_A2s, c.figures};
    std::vector<std::string> unmet;
    // The result keeps the order of study.limits. It is empty when all limits are met, but also
    // when there are none, so callers test study.limits first.
    for (std::size_t k = 0; k < study.limits.size(); ++k)
        if (!study::meets_limit(study, k, r)) unmet.push_back(study.limits[k].text);
    return unmet;
}

void write_corner(std::ostream& out, const char* label, const std::optional<study::Corner>& c,
                  const study::ToleranceStudy& study, std::string_view separator) {
    const std::vector<Tolerance>& tolerances = study.tolerances;
    out << "  " << label << ": ";
    // An absent corner ends the line here, before anything below dereferences it.
    if (!c) {
        out << "none (every corner failed)\n";
        return;
    }
    out << write_number(c->current_A, separator) << " A at "
        << write_number(c->time_s * 1000.0L, separator) << " ms:";
    for (std::size_t j = 0; j < tolerances.size(); ++j)
        out << (j == 0 ? " " : ", ") << tolerances[j].input->name << (c->high[j] ? '+' : '-') << ' '
            << write_number(shown_value(tolerances[j], *c), separator) << ' '
            << unit(tolerances[j]);
    // Without limits the line says nothing about them; the empty list would otherwise read as
    // "meets the limits".
    if (!study.limits.empty()) {
        const std::vector<std::string> unmet = unmet_limits(study, *c);
        out << (unmet.empty() ? "; meets the limits" : "; fails");
        for (std::size_t k = 0; k < unmet.size(); ++k) out << (k == 0 ? " " : ", ") << unmet[k];
    }
    out << '\n';
}

// Which inputs a corner puts high and low, with their values: "C+ 1200 uF, R- 0.095 ohm".
std::string corner_inputs(const study::Corner& c, const std::vector<Tolerance>& tolerances,
                          std::string_view separator) {
    std::string text;
    for (std::size_t j = 0; j < tolerances.size(); ++j) {
        if (j > 0) text.append(", ");
        text.append(tolerances[j].input->name).push_back(c.high[j] ? '+' : '-');
        text.append(" ")
            .append(write_number(shown_value(tolerances[j], c), separator))
            .append(" ")
            .append(unit(tolerances[j]));
    }
    return text;
}

// The yield: the share of samples meeting every limit, its 95 % Wilson
// interval, and how many samples miss each limit.
void write_limits(std::ostream& out, const study::ToleranceStudy& study,
                  const study::ToleranceResult& result, std::string_view separator) {
    if (study.limits.empty()) return;
    const study::ProportionInterval w = study::wilson95(result.limits_met, study.samples);
    // Converting before dividing keeps the fraction: 95 of 100 gives 0.95, where whole-number
    // division would give 0. This share is printed as a fraction, not as a percentage.
    const long double share =
        static_cast<long double>(result.limits_met) / static_cast<long double>(study.samples);
    out << "\nLimits met by " << result.limits_met << " of " << study.samples << " samples: yield "
        << write_number(share, separator) << ", 95 % Wilson interval "
        << write_number(w.low, separator) << " to " << write_number(w.high, separator) << '\n';
    out << "  " << padded("failing", 9) << "limit\n";
    // limit_failures is indexed like study.limits. The width of 9 matches the "failing" heading
    // above, so the counts stand under it.
    for (std::size_t k = 0; k < study.limits.size(); ++k)
        out << "  " << padded(std::to_string(result.limit_failures[k]), 9) << study.limits[k].text
            << '\n';
    if (!result.failed.empty()) out << "  (a sample that failed a check meets no limit)\n";
}

// The report's first lines when samples failed: how many, their share and why,
// and that the statistics leave them out, so that no one reads the table as the
// whole study's.
void write_failed_samples(std::ostream& out, const study::ToleranceStudy& study,
                          const study::ToleranceResult& result, std::string_view separator) {
    // result.failed holds one count per reason, so the total has to be summed. When it is 0
    // nothing is written and the report opens with the study's own line.
    long long failed = 0;
    for (const auto& entry : result.failed) failed += entry.second;
    if (failed == 0) return;
    // A percentage here: 5 failed of 200 samples gives 100 * 5 / 200 = 2.5.
    const long double share =
        100.0L * static_cast<long double>(failed) / static_cast<long double>(study.samples);
    out << failed << " of " << study.samples << " samples (" << write_number(share, separator)
        << " %) failed and are left out of the statistics:\n";
    for (const auto& [reason, count] : result.failed)
        out << "  " << padded(std::to_string(count), 9) << reason << '\n';
    out << '\n';
}

// A box with a failed corner has no known worst case: a failed corner may hold
// either extreme, so the corners that calculated are not shown as one.
void write_failing_corners(std::ostream& out, const study::WorstCase& w,
                           const std::vector<Tolerance>& tolerances, std::string_view separator) {
    // Continues the line the caller left open after "corners", giving for example "Worst case over
    // 8 corners: not known, 1 corner failed:".
    out << ": not known, " << w.failing.size() << (w.failing.size() == 1 ? " corner" : " corners")
        << " failed:\n";
    for (const study::Corner& c : w.failing)
        out << "  " << corner_inputs(c, tolerances, separator) << ": " << c.failure << '\n';
    // This hint follows the list whatever reasons the corners gave.
    out << "  A failed corner may hold the highest or the lowest peak. '--ranges=open' drops\n"
           "  the window's limits on Ed, C and UC.\n";
}

}  // namespace

// Serves callers that hold parameters and a circuit but no corner. It uses the same conversion as
// the corner overload above, so both show an input in the same unit.
long double shown_value(const Tolerance& t, const TPulseParams& p, const CircuitValues& circuit) {
    return study::typed_input_value(*t.input, p, circuit);
}

// Writes the sections in a fixed order and returns early when the worst case is unknown, so
// anything added after that point would be missing from such reports.
void write_tolerance_report(std::ostream& out, const study::ToleranceStudy& study,
                            const study::ToleranceResult& result, const study::StudyPoint& nominal,
                            std::string_view separator) {
    write_failed_samples(out, study, result, separator);
    out << "Tolerance study: " << study.samples << " samples, seed " << study.seed << ", "
        << study::distribution_name(study.distribution) << '\n';
    for (const Tolerance& t : study.tolerances)
        out << "  " << padded(t.input->name, 4) << " -" << write_number(t.minus_pct, separator)
            << " % / +" << write_number(t.plus_pct, separator) << " %\n";

    out << "\nNominal: ";
    // The nominal texts are already formatted and need no separator. If the nominal run did not
    // calculate, Ready alone is shown, as it carries the reason.
    if (nominal.line.press.kind == study::Press::Kind::Calculated)
        out << nominal.shown.I0 << " A at " << nominal.shown.Tmax << " ms, " << nominal.shown.Ready
            << '\n';
    else
        out << nominal.shown.Ready << '\n';

    // The count of the current statistics stands for the number of samples that calculated. At 0
    // the table is left out, since its figures would describe nothing.
    const long long passed = static_cast<long long>(result.current_A.count);
    out << "\nExact peak of " << passed << " samples:\n";
    if (passed > 0) {
        // The nine leading blanks are the two-space indent plus the 7 columns of the row names
        // below.
        out << "         " << padded("current (A)", 14) << padded("time (ms)", 14) << "I2t (A2s)\n";
        // Times are scaled from seconds to milliseconds in each row. That holds for sd too,
        // because a standard deviation scales by the same factor as its data.
        for (const Row& row : kRows)
            out << "  " << padded(row.name, 7)
                << padded(write_number(result.current_A.*row.member, separator), 14)
                << padded(write_number(result.time_s.*row.member * 1000.0L, separator), 14)
                << write_number(result.i2t_A2s.*row.member, separator) << '\n';
    }
    write_limits(out, study, result, separator);

    const study::WorstCase& w = result.worst_case;
    // Left without a line end: either write_failing_corners or the colon below completes it.
    out << "\nWorst case over " << w.corners << " corners";
    if (!w.complete()) {
        write_failing_corners(out, w, study.tolerances, separator);
        return;
    }
    out << ":\n";
    write_corner(out, "highest peak", w.highest, study, separator);
    write_corner(out, "lowest peak", w.lowest, study, separator);
}

// Takes `nominal` by value so that it can be moved into the result.
nlohmann::ordered_json tolerance_json(const study::ToleranceStudy& study,
                                      const study::ToleranceResult& result,
                                      nlohmann::ordered_json nominal) {
    nlohmann::ordered_json tolerances = nlohmann::ordered_json::object();
    for (const Tolerance& t : study.tolerances)
        tolerances[t.input->name] = {{"minus_pct", json_number_or_null(t.minus_pct)},
                                     {"plus_pct", json_number_or_null(t.plus_pct)}};
    // Starting from an explicit object makes a study without failures print {}, where a
    // default-constructed value would print null.
    nlohmann::ordered_json failed = nlohmann::ordered_json::object();
    for (const auto& [reason, count] : result.failed) failed[reason] = count;

    const study::WorstCase& w = result.worst_case;
    nlohmann::ordered_json worst = {{"corners", w.corners}, {"failed_corners", w.failing.size()}};
    worst["complete"] = w.complete();
    // Without every corner the extremes of the box are unknown: none is given.
    const bool known = w.complete();
    // Gives null for an unknown or absent extreme. The two limit keys are added when the study has
    // limits, so their absence means "not asked", not "not met".
    const auto extreme = [&](const std::optional<study::Corner>& c) -> nlohmann::ordered_json {
        if (!known || !c) return nullptr;
        nlohmann::ordered_json j = corner_json(*c, study.tolerances);
        if (!study.limits.empty()) {
            const std::vector<std::string> unmet = unmet_limits(study, *c);
            j["meets_limits"] = unmet.empty();
            j["failed_limits"] = unmet;
        }
        return j;
    };
    worst["highest_peak"] = extreme(w.highest);
    worst["lowest_peak"] = extreme(w.lowest);
    nlohmann::ordered_json failing = nlohmann::ordered_json::array();
    for (const study::Corner& c : w.failing) {
        nlohmann::ordered_json corner = corner_json(c, study.tolerances);
        // A failed corner has no peak to report, so the two result keys from corner_json are
        // removed and the reason takes their place.
        corner.erase("current_A");
        corner.erase("time_s");
        corner["reason"] = c.failure;
        if (!study.limits.empty()) corner["meets_limits"] = false;
        failing.push_back(std::move(corner));
    }
    worst["failing_corners"] = std::move(failing);

    nlohmann::ordered_json j = {{"samples", study.samples},
                                {"seed", study.seed},
                                {"distribution", study::distribution_name(study.distribution)},
                                {"tolerances", tolerances},
                                {"nominal", std::move(nominal)},
                                {"failed", failed},
                                {"passed", result.current_A.count},
                                {"exact_peak_current_A", statistics_json(result.current_A)},
                                {"exact_peak_time_s", statistics_json(result.time_s)},
                                {"i2t_A2s", statistics_json(result.i2t_A2s)},
                                {"worst_case", worst}};
    if (!study.limits.empty()) {
        const study::ProportionInterval interval =
            study::wilson95(result.limits_met, study.samples);
        // Present when the study has limits, as in the text report. The share is computed in
        // double here.
        j["yield"] = {
            {"samples", study.samples},
            {"met", result.limits_met},
            {"share", static_cast<double>(result.limits_met) / static_cast<double>(study.samples)},
            {"wilson95_low", interval.low},
            {"wilson95_high", interval.high}};
        // Counts keyed by limit text, unlike the list of texts under the same key in a corner. Two
        // limits with identical text would share one entry, the later count replacing the earlier.
        nlohmann::ordered_json failed_limits = nlohmann::ordered_json::object();
        for (std::size_t k = 0; k < study.limits.size(); ++k)
            failed_limits[study.limits[k].text] = result.limit_failures[k];
        j["failed_limits"] = std::move(failed_limits);
    }
    return j;
}

}  // namespace pik::cli
