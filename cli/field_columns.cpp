/*
 * Picks tab-separated columns out of a run's JSON object. read_fields settles which keys the mode
 * allows, and parse checks the list against them before any row is written. header and row then
 * walk the same stored list, in the order typed, which keeps titles and values aligned.
 */
#include "cli/field_columns.h"

#include <algorithm>
#include <stdexcept>

#include "analysis_keys.h"
#include "command/number_text.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

using json = nlohmann::ordered_json;

// The error box's text, which the object holds escaped already: written as
// it is, never escaped twice.
bool escaped_in_object(std::string_view key) { return key == "texts.error"; }

std::string field(std::string_view key, const json* v) {
    if (v == nullptr || v->is_null()) return {};
    if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
    // Has to come before is_number, which is true of integers too and would send them through a
    // double.
    if (v->is_number_integer()) return v->dump();
    if (v->is_number()) return write_number_full(v->get<double>());
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        return escaped_in_object(key) ? text : escape_text(text);
    }
    return {};  // an object or an array: never a key that parse accepts
}

}  // namespace

std::optional<FieldColumns> read_fields(const Options& o) {
    if (!o.fields) return std::nullopt;
    if (o.json) throw UsageError("'--fields' and '--json' cannot be used together");
    if (o.waveform) throw UsageError("'--fields' and '--waveform' cannot be used together");
    if (o.mode == Mode::Tolerance && !o.study.samples_out)
        throw UsageError(
            "'--fields' with '--tolerance' chooses columns of '--samples-out=FILE' and "
            "needs it");
    try {
        const std::vector<bool> sources =
            o.mode == Mode::Batch ? std::vector<bool>{false, true} : std::vector<bool>{o.capacitor};
        std::vector<std::string> extra;
        if (o.mode == Mode::Sweep && !o.study.limits.empty()) extra.emplace_back("pass");
        FieldColumns columns = FieldColumns::parse(*o.fields, sources, extra);
        if (o.mode == Mode::Tolerance)
            for (const std::string& key : columns.keys())
                require_numeric_key("--fields", key, o.capacitor);
        return columns;
    } catch (const std::invalid_argument& e) {
        // run() in main.cpp catches UsageError around this call, so parse's invalid_argument is
        // passed on as one.
        throw UsageError(e.what());
    }
}

FieldColumns FieldColumns::parse(std::string_view text, const std::vector<bool>& capacitor_sources,
                                 const std::vector<std::string>& extra) {
    FieldColumns columns;
    std::vector<std::string> known = extra;
    // Joins the keys of the sources, each once: a key that mains and capacitor runs share is not
    // added again.
    for (const bool capacitor : capacitor_sources)
        for (std::string& key : run_value_keys(capacitor))
            if (std::find(known.begin(), known.end(), key) == known.end())
                known.push_back(std::move(key));
    // For "a,b" the first pass takes "a" and moves start to 2; the second finds no comma, takes
    // the rest and stops. "a," leaves start at the text's end, where substr gives an empty key, so
    // a trailing comma is refused, as is an empty list. A key typed twice gives two columns.
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        const std::string key(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (key.empty())
            throw std::invalid_argument("--fields: an empty key in '" + escape_text(text) + "'");
        if (std::find(known.begin(), known.end(), key) == known.end())
            throw std::invalid_argument("--fields: unknown key '" + escape_text(key) +
                                        "' (a value of --json by its dotted path, as "
                                        "exact_peak.current_A or texts.I0)");
        columns.keys_.push_back(key);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return columns;
}

std::string FieldColumns::header() const {
    std::string line;
    for (const std::string& key : keys_) {
        if (!line.empty()) line.push_back('\t');
        line.append(key);
    }
    line.push_back('\n');
    return line;
}

std::string FieldColumns::row(const json& object) const {
    std::string line;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Tests the index, not line.empty() as header does: a first field may be empty, and its
        // tab would then be lost and the row shifted by one column. Keys are never empty, so
        // header can use the shorter test.
        if (i > 0) line.push_back('\t');
        line.append(field(keys_[i], value_at(object, keys_[i])));
    }
    line.push_back('\n');
    return line;
}

}  // namespace pik::cli
