/*
 * Builds the JSON object of a press from its outcome and its analysis. write_analysis names the
 * values by path and hands them to a sink; JsonSink makes each path a member, and Values supplies
 * the number, or null with a reason in the "unavailable" object they share. A press that failed
 * takes add_no_analysis instead, which sets the same top-level keys to null. The reasons join the
 * object last, once the writers have filled them in.
 */
#include "json_output.h"
#include "cli/separator_hint.h"

#include <iterator>
#include <optional>
#include <string>

#include "cli/analysis_sink.h"
#include "cli/inputs_json.h"
#include "cli/json_number.h"
#include "cli/source_name.h"
#include "result_columns.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

using json = nlohmann::ordered_json;

const char* regime_name(PulseRegime regime) {
    // Without a default label a compiler can warn of an enumerator that has no name here; the
    // empty text after the switch is for a value outside the enumeration.
    switch (regime) {
        case PulseRegime::Mains:
            return "mains";
        case PulseRegime::Overdamped:
            return "overdamped";
        case PulseRegime::CriticallyDamped:
            return "critically damped";
        case PulseRegime::Oscillatory:
            return "oscillatory";
    }
    return "";
}

// Writes numbers into an object, and the reason of each one that has none.
class Values {
  public:
    // Keeps a reference, so the object that collects the reasons must outlive this one and must
    // not be moved from while values are still being written.
    explicit Values(json& unavailable) : unavailable_(unavailable) {}

    json number(std::string_view path, long double v) {
        // A true zero passes, but 1e-400, which would become 0 as a double, gives null and a
        // reason, as does 1e400.
        if (const std::optional<double> d = json_number(v)) return *d;
        unavailable_[std::string(path)] = "beyond the range of a JSON number";
        return nullptr;
    }
    json value(std::string_view path, const AnalysisValue& v) {
        // The value is read only after available() has said there is one; even then it can end as
        // null if a double cannot hold it.
        if (v.available()) return number(path, *v.value);
        unavailable_[std::string(path)] = escape_text(v.reason);
        return nullptr;
    }
    // The path may name a whole group, as "span" does, so that one reason covers all its members.
    json none(std::string_view path, const char* reason) {
        unavailable_[std::string(path)] = reason;
        return nullptr;
    }

  private:
    json& unavailable_;
};

// The bank's switching: what its voltage and current do after the peak.
// A key that does not apply to the regime or the switch is null, its reason
// ("aperiodic discharge", "not this switch") under "unavailable".
constexpr const char* kSwitchingKeys[] = {"reversal",
                                          "bank_voltage_min_V",
                                          "bank_voltage_min_time_s",
                                          "reverse_current_peak_A",
                                          "reverse_current_peak_time_s",
                                          "ring_frequency_Hz",
                                          "ring_period_s",
                                          "conduction_end_s",
                                          "bank_voltage_left_V",
                                          "crowbar_time_s",
                                          "crowbar_current_A",
                                          "diode_i2t_A2s"};

void add_switching(AnalysisSink& sink, const PulseAnalysis& a) {
    const AnalysisValue* fields[] = {&a.reversal,
                                     &a.bank_voltage_min_V,
                                     &a.bank_voltage_min_time_s,
                                     &a.reverse_current_peak_A,
                                     &a.reverse_current_peak_time_s,
                                     &a.ring_frequency_Hz,
                                     &a.ring_period_s,
                                     &a.conduction_end_s,
                                     &a.bank_voltage_left_V,
                                     &a.crowbar_time_s,
                                     &a.crowbar_current_A,
                                     &a.diode_i2t_A2s};
    // Value and key are paired by position. The assertion compares the lengths alone: two entries
    // swapped in one list would still compile and be written under each other's keys, so both
    // lists have to be changed together.
    static_assert(std::size(fields) == std::size(kSwitchingKeys));
    for (std::size_t i = 0; i < std::size(fields); ++i) sink.value(kSwitchingKeys[i], *fields[i]);
}

// The ratings a fuse, thyristor or diode is chosen by: I2t over the first
// 10 ms and 1/120 s, the half-sine peak of that duration with the same I2t,
// and the steepest |di/dt| with its time.
constexpr const char* kRatingKeys[] = {"i2t_10ms_A2s",
                                       "i2t_8_3ms_A2s",
                                       "equivalent_half_sine_10ms_A",
                                       "equivalent_half_sine_8_3ms_A",
                                       "di_dt_max_A_per_s",
                                       "di_dt_max_time_s"};

void add_ratings(AnalysisSink& sink, const PulseAnalysis& a) {
    const AnalysisValue* fields[] = {&a.i2t_10ms_A2s,
                                     &a.i2t_8_3ms_A2s,
                                     &a.equivalent_half_sine_10ms_A,
                                     &a.equivalent_half_sine_8_3ms_A,
                                     &a.di_dt_max_A_per_s,
                                     &a.di_dt_max_time_s};
    // Paired by position like the switching keys, so the order of kRatingKeys has to be followed
    // here.
    static_assert(std::size(fields) == std::size(kRatingKeys));
    for (std::size_t i = 0; i < std::size(fields); ++i) sink.value(kRatingKeys[i], *fields[i]);
}

// The coil's adiabatic heating by the whole pulse (--wire, --wire-area).
constexpr const char* kCoilKeys[] = {"coil_temperature_rise_K", "coil_resistance_hot_ohm"};

// Runs for both sources and with or without a wire, so the two keys are present in every analysis;
// a value that is not available becomes null with its reason.
void add_coil(AnalysisSink& sink, const PulseAnalysis& a) {
    const AnalysisValue* fields[] = {&a.coil_temperature_rise_K, &a.coil_resistance_hot_ohm};
    static_assert(std::size(fields) == std::size(kCoilKeys));
    for (std::size_t i = 0; i < std::size(fields); ++i) sink.value(kCoilKeys[i], *fields[i]);
}

// The JSON object's sink: a path "group.name" is the member `name` of the
// object `group`, made where it is first written, so that the members keep
// the order in which write_analysis names them.
class JsonSink final : public AnalysisSink {
  public:
    JsonSink(json& j, Values& values) : j_(j), values_(values) {}

    void number(std::string_view path, long double v) override {
        slot(path) = values_.number(path, v);
    }
    void value(std::string_view path, const AnalysisValue& v) override {
        slot(path) = values_.value(path, v);
    }
    // Written without escaping; what write_analysis passes here is a fixed name from regime_name.
    void text(std::string_view path, const char* text) override { slot(path) = text; }
    void boolean(std::string_view path, bool b) override { slot(path) = b; }

  private:
    // "span.charge_C" splits at its first dot into the member charge_C of the object span, while
    // "span_s" has no dot and goes to the top level. ordered_json keeps its members in a vector,
    // so the reference holds only until another member is added to the same object; the callers
    // assign through it at once.
    json& slot(std::string_view path) {
        const std::size_t dot = path.find('.');
        if (dot == std::string_view::npos) return j_[std::string(path)];
        return j_[std::string(path.substr(0, dot))][std::string(path.substr(dot + 1))];
    }

    json& j_;
    Values& values_;
};

// Without a calculation every value is unavailable for the same reason.
void add_no_analysis(json& j, Values& values, bool capacitor, const char* reason) {
    // These names, and those in the loop below, repeat by hand what write_analysis writes. A key
    // added there has to be added here too, or a failed press would lack it. The rating, coil and
    // switching keys come from the shared tables and stay in step by themselves.
    const char* keys_mains[] = {"rs_ohm", "tau_s"};
    const char* keys_capacitor[] = {"rt_ohm", "rcrit_ohm", "zeta", "bank_energy_J"};
    // peak, exact_peak and span become null as a whole, with one reason under the group's name,
    // where a calculated press has objects with a reason for each member.
    for (const char* key : {"peak", "exact_peak", "span_s", "charge_C", "abs_charge_C", "i2t_A2s",
                            "load_energy_J", "pulse_end_s", "span"})
        j[key] = values.none(key, reason);
    for (const char* key : kRatingKeys) j[key] = values.none(key, reason);
    for (const char* key : kCoilKeys) j[key] = values.none(key, reason);
    j["regime"] = values.none("regime", reason);
    // The same split by source as in write_analysis: a failed mains press has rs_ohm and tau_s as
    // null but no bank keys at all.
    if (capacitor) {
        for (const char* key : keys_capacitor) j[key] = values.none(key, reason);
        for (const char* key : kSwitchingKeys) j[key] = values.none(key, reason);
    } else {
        for (const char* key : keys_mains) j[key] = values.none(key, reason);
    }
}

}  // namespace

// The order of the calls is the order of the members in the JSON text, so moving a line changes
// the output. The grid peak is not written here: it belongs to the press, and press_json adds it.
void write_analysis(AnalysisSink& sink, const PulseAnalysis& a) {
    sink.value("exact_peak.current_A", a.exact_peak_current_A);
    sink.value("exact_peak.time_s", a.exact_peak_time_s);
    // A plain number with no reason of its own, unlike its neighbours; it becomes null only when a
    // double cannot hold it.
    sink.number("span_s", a.span_s);
    // Over the whole pulse; the span's own integrals under "span".
    sink.value("charge_C", a.charge_C);
    sink.value("abs_charge_C", a.abs_charge_C);
    sink.value("i2t_A2s", a.i2t_A2s);
    sink.value("load_energy_J", a.load_energy_J);
    sink.value("pulse_end_s", a.pulse_end_s);
    sink.value("span.charge_C", a.span.charge_C);
    sink.value("span.i2t_A2s", a.span.i2t_A2s);
    sink.value("span.load_energy_J", a.span.load_energy_J);
    sink.boolean("span.complete", a.span.complete);
    add_ratings(sink, a);
    add_coil(sink, a);
    sink.text("regime", regime_name(a.regime));
    if (a.capacitor) {
        sink.value("rt_ohm", a.rt_ohm);
        sink.value("rcrit_ohm", a.rcrit_ohm);
        sink.value("zeta", a.zeta);
        sink.value("bank_energy_J", a.bank_energy_J);
        add_switching(sink, a);
    } else {
        sink.value("rs_ohm", a.rs_ohm);
        sink.value("tau_s", a.tau_s);
    }
}

// Leaves the reasons in the caller's second object instead of placing them in `j`, so the caller
// decides where they go. Members already in either object stay, except those under the same keys.
void add_analysis_json(json& j, json& unavailable, const PulseAnalysis& analysis) {
    Values values(unavailable);
    JsonSink sink(j, values);
    write_analysis(sink, analysis);
}

// `analysis` must point to an analysis when the press calculated, as it is dereferenced there
// without a test; for the other outcomes it is not read and may be null.
json press_json(const study::PressOutcome& line, bool capacitor, const OutputTexts& shown,
                const PulseAnalysis* analysis) {
    json j;
    j["outcome"] = outcome_name(line.press.kind);
    j["source"] = source_name(capacitor);
    j["texts"] = {{"I0", shown.I0}, {"Tmax", shown.Tmax}, {"status", shown.Ready}};
    // Made an object at once, since a default json is null: a press with every value available
    // then writes {}.
    json unavailable = json::object();
    Values values(unavailable);
    switch (line.press.kind) {
        case study::Press::Kind::Calculated:
            // The full path goes to number() although the members are named here, so that a reason
            // is filed as peak.current_A and not as current_A.
            j["peak"] = {{"current_A", values.number("peak.current_A", line.peak.I0)},
                         {"time_s", values.number("peak.time_s", line.peak.Tmax)}};
            {
                JsonSink sink(j, values);
                write_analysis(sink, *analysis);
            }
            break;
        case study::Press::Kind::CheckFailed:
            add_no_analysis(j, values, capacitor, "a value is out of range");
            break;
        case study::Press::Kind::Error:
            // Escaped here once; the column writer in field_columns.cpp relies on this and writes
            // texts.error as it is.
            j["texts"]["error"] = escape_text(line.press.error);
            if (const std::string hint = separator_hint(line.press); !hint.empty())
                j["hint"] = hint;
            add_no_analysis(j, values, capacitor, "the calculation stopped with an error");
            break;
    }
    // `values` still refers to this object, so nothing may be written through it after the move.
    j["unavailable"] = std::move(unavailable);
    return j;
}

json point_json(const study::StudyPoint& point) {
    std::optional<PulseAnalysis> analysis;
    // The same condition under which press_json reads the analysis; otherwise the optional stays
    // empty and a null pointer is passed.
    if (point.line.press.kind == study::Press::Kind::Calculated)
        analysis =
            analyse_pulse(point.line.params, point.capacitor, point.line.press.circuit, false);
    json j = press_json(point.line, point.capacitor, point.shown, analysis ? &*analysis : nullptr);
    j["inputs"] = inputs_json(point.texts, point.options, point.separator);
    return j;
}

}  // namespace pik::cli
