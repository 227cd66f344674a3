// Writes the table of docs/reference/inputs.md from the code's own tables:
// the inputs (command/input_fields.h), their range checks in order
// (command/input_checks.h) and the window's initial texts, so that the
// reference cannot drift from what pik-calc checks.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command/calculate.h"
#include "command/circuit_inputs.h"
#include "command/input_checks.h"
#include "command/input_fields.h"

namespace {

// A number as the reference writes it: at most six significant digits, which
// every limit and factor of the tables has.
std::string number(long double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6Lg", value);
    return text;
}

// One bound in the typed unit (microfarads for C).
std::string bound(const pik::InputCheck& c) {
    const std::string limit = number(c.limit * c.field->from_si);
    switch (c.kind) {
        case pik::CheckKind::Above:
            return "> " + limit;
        case pik::CheckKind::AtLeast:
            return "≥ " + limit;
        case pik::CheckKind::AtMost:
            return "≤ " + limit;
        case pik::CheckKind::Below:
            return "< " + limit;
        case pik::CheckKind::OneOf:
            return limit + " or " + number(c.other * c.field->from_si);
        case pik::CheckKind::Finite:
            return "finite";
        case pik::CheckKind::Whole:
            return "whole";
    }
    return "?";
}

std::string option(const pik::InputField& f) {
    std::string name = std::string("--") + f.name;
    for (char& ch : name)
        if (ch == '_') ch = '-';
    return name;
}

std::string source(const pik::InputField& f) {
    if (f.used_by == (pik::kUsedByMains | pik::kUsedByCapacitor)) return "both";
    return f.used_by == pik::kUsedByMains ? "mains" : "capacitor";
}

template <typename Checks>
void row(const pik::InputField& f, const Checks& checks, const std::string& default_text) {
    std::vector<std::string> window, open, messages;
    for (const pik::InputCheck& c : checks) {
        if (c.field != &f) continue;
        window.push_back(bound(c));
        messages.push_back(std::string("«") + c.message + "»");
        if (!c.product_limit) open.push_back(bound(c));
    }
    const auto join = [](const std::vector<std::string>& parts, const char* between) {
        std::string all;
        for (const std::string& part : parts) all += (all.empty() ? "" : between) + part;
        return all;
    };
    const std::string unit = *f.unit != '\0' ? f.unit : "—";
    std::cout << "| `" << option(f) << "` | " << f.name << " | " << unit << " | " << number(f.to_si)
              << " | " << default_text << " | " << join(window, ", ") << " | " << join(open, ", ")
              << " | " << join(messages, "; ") << " | " << source(f) << " |\n";
}

}  // namespace

int main() {
    std::cout << "| Option | Name | Unit | To SI | Default | Range (window) | Range (open) | "
                 "Check message | Source |\n|---|---|---|---:|---|---|---|---|---|\n";
    const pik::InputTexts initial = pik::initial_texts(".");
    for (const pik::InputField& f : pik::kInputFields) row(f, pik::kBoxChecks, initial.*f.text);
    const pik::CircuitValues circuit{};
    for (const pik::InputField& f : pik::kCircuitFields) {
        const long double value = circuit.*f.circuit_param;
        // Half-cycles not given (0) come from TImp.
        row(f, pik::kCircuitChecks, f.whole && value == 0 ? "from TImp" : number(value));
    }
}
