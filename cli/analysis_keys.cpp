#include "analysis_keys.h"

#include <algorithm>
#include <stdexcept>

#include "calc/analysis.h"
#include "cli/analysis_sink.h"
#include "cli/json_number.h"
#include "command/calculate.h"
#include "json_output.h"
#include "study/study_point.h"

namespace pik::cli {

namespace {

using json = nlohmann::ordered_json;

// The analysis object of the window's initial inputs, which always calculate:
// its keys are those of every analysis of the source.
const json& reference_object(bool capacitor) {
    static const auto object_of = [](bool bank) {
        return analysis_object(
            study::calculate_point(initial_texts("."), bank, ".", {}).line.params, bank);
    };
    static const json objects[2] = {object_of(false), object_of(true)};
    return objects[capacitor ? 1 : 0];
}

// Calls leaf(path, value) for every value of `object` that is no object, its
// path the keys down to it joined by full stops; the top level's list of
// unavailable figures is no figure.
template <class Leaf>
void for_each_leaf(const json& object, const std::string& prefix, const Leaf& leaf) {
    for (const auto& [name, value] : object.items()) {
        if (prefix.empty() && name == "unavailable") continue;
        std::string path = prefix;
        if (!path.empty()) path += '.';
        path += name;
        if (value.is_object())
            for_each_leaf(value, path, leaf);
        else
            leaf(path, value);
    }
}

void collect_numeric(const json& object, std::vector<std::string>& keys) {
    const json& unavailable = object["unavailable"];
    for_each_leaf(object, "", [&](const std::string& path, const json& value) {
        if (value.is_number() || (value.is_null() && unavailable.contains(path)))
            keys.push_back(path);
    });
}

void collect_values(const json& object, std::vector<std::string>& keys) {
    for_each_leaf(object, "", [&](const std::string& path, const json&) {
        if (std::none_of(keys.begin(), keys.end(), [&path](const std::string& k) {
                // the same key, or an object a null stands for ("peak")
                return k == path || k.starts_with(path + '.');
            }))
            keys.push_back(path);
    });
}

// Records the numbers of the requested paths, as number_at would read them
// from the JSON object, without building it: a study asks for them once a
// sample.
class FigureSink final : public AnalysisSink {
  public:
    FigureSink(const std::vector<std::string>& keys, std::optional<double>* figures)
        : keys_(keys), figures_(figures) {}

    void number(std::string_view path, long double v) override { record(path, json_number(v)); }
    void value(std::string_view path, const AnalysisValue& v) override {
        if (v.available()) record(path, json_number(*v.value));
    }
    void text(std::string_view /*path*/, const char* /*text*/) override {}
    void boolean(std::string_view /*path*/, bool /*b*/) override {}

  private:
    void record(std::string_view path, std::optional<double> number) {
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i] == path) figures_[i] = number;
    }

    const std::vector<std::string>& keys_;
    std::optional<double>* figures_;
};

// Whether any of `keys` has no number because a part of the analysis was left
// out.
class LeftOutSink final : public AnalysisSink {
  public:
    explicit LeftOutSink(const std::vector<std::string>& keys) : keys_(keys) {}

    void number(std::string_view /*path*/, long double /*v*/) override {}
    void value(std::string_view path, const AnalysisValue& v) override {
        if (!v.available() && v.reason == kLeftOut &&
            std::find(keys_.begin(), keys_.end(), path) != keys_.end())
            left_out_ = true;
    }
    void text(std::string_view /*path*/, const char* /*text*/) override {}
    void boolean(std::string_view /*path*/, bool /*b*/) override {}

    bool any_left_out() const { return left_out_; }

  private:
    const std::vector<std::string>& keys_;
    bool left_out_ = false;
};

// The parts of the analysis `keys` need, found from write_analysis itself: a
// part is needed where leaving it out, on the window's initial inputs, leaves
// one of the keys without its number.
AnalysisParts parts_for(const std::vector<std::string>& keys, bool capacitor) {
    const TPulseParams reference =
        study::calculate_point(initial_texts("."), capacitor, ".", {}).line.params;
    AnalysisParts parts;
    for (bool AnalysisParts::*part : {&AnalysisParts::rating_windows,
                                      &AnalysisParts::steepest_slope, &AnalysisParts::pulse_end}) {
        AnalysisParts without;
        without.*part = false;
        LeftOutSink sink(keys);
        write_analysis(sink, analyse_pulse(reference, capacitor, {}, false, without));
        parts.*part = sink.any_left_out();
    }
    return parts;
}

}  // namespace

json analysis_object(const TPulseParams& checked, bool capacitor, const CircuitOptions& circuit) {
    json j = json::object();
    json unavailable = json::object();
    add_analysis_json(j, unavailable, analyse_pulse(checked, capacitor, circuit, false));
    j["unavailable"] = std::move(unavailable);
    return j;
}

const json* value_at(const json& object, std::string_view path) {
    const json* node = &object;
    for (;;) {
        const std::size_t dot = path.find('.');
        const std::string name(path.substr(0, dot));
        if (!node->is_object()) return nullptr;
        const auto it = node->find(name);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        path.remove_prefix(dot + 1);
    }
}

std::optional<double> number_at(const json& object, std::string_view path) {
    const json* v = value_at(object, path);
    if (v == nullptr || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::vector<std::string> numeric_keys(bool capacitor) {
    std::vector<std::string> keys;
    const json& reference = reference_object(capacitor);
    collect_numeric(reference, keys);
    return keys;
}

std::vector<std::string> run_value_keys(bool capacitor) {
    static const auto keys_of = [](bool bank) {
        std::vector<std::string> keys;
        collect_values(point_json(study::calculate_point(initial_texts("."), bank, ".", {})), keys);
        // A text that would be a number with the other separator: the error
        // and its hint.
        InputTexts other = initial_texts(",");
        collect_values(point_json(study::calculate_point(other, bank, ".", {})), keys);
        return keys;
    };
    static const std::vector<std::string> keys[2] = {keys_of(false), keys_of(true)};
    return keys[capacitor ? 1 : 0];
}

void require_numeric_key(std::string_view option, const std::string& key, bool capacitor) {
    const std::vector<std::string> keys = numeric_keys(capacitor);
    for (const std::string& k : keys)
        if (k == key) return;
    std::string message(option);
    message.append(": unknown key '").append(key).append("' (the ");
    message.append(capacitor ? "capacitor" : "mains").append(" source's figures:");
    for (const std::string& k : keys) message.append(" ").append(k);
    message.append(")");
    throw std::invalid_argument(message);
}

study::FigureFunction figure_function(std::vector<std::string> keys, bool capacitor) {
    const AnalysisParts parts = parts_for(keys, capacitor);
    return [keys = std::move(keys), capacitor, parts](const TPulseParams& p,
                                                      const CircuitOptions& circuit,
                                                      std::vector<std::optional<double>>& figures) {
        const std::size_t first = figures.size();
        figures.resize(first + keys.size());
        FigureSink sink(keys, figures.data() + first);
        write_analysis(sink, analyse_pulse(p, capacitor, circuit, false, parts));
    };
}

}  // namespace pik::cli
