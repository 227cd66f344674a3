/*
 * Checks the circuit options of a command line before anything is calculated with them, and
 * translates the bank's switch to and from its name. check_circuit_combinations looks only at
 * which options and sweeps are present, while check_circuit_texts and check_whole_sweep read the
 * values themselves. The option checks share one table, which ties an option's name to the text it
 * sets and to the wording of its error.
 */
#include "cli/circuit_options.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "command/circuit_inputs.h"
#include "command/number_text.h"
#include "study/study_inputs.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// A circuit option: its name, the text it sets, and what its value must be.
struct CircuitText {
    const char* option;
    std::string InputTexts::*text;
    const char* needs;
};

constexpr CircuitText kCircuitTexts[] = {
    {"frequency", &InputTexts::frequency, "a number of hertz > 0"},
    {"firing-angle", &InputTexts::firing_angle, "a number of degrees from 0 to below 180"},
    {"half-cycles", &InputTexts::half_cycles, "a whole number from 1 to 10000"},
};

// True for an empty text too: what counts is that the option was there.
bool given(const Options& o, std::string InputTexts::*text) {
    for (const auto& t : o.texts)
        if (t.first == text) return true;
    return false;
}

// Compares the part of each sweep before '='; without one, the whole sweep is taken as the name.
bool swept(const Options& o, std::string_view name) {
    for (const std::string& sweep : o.study.sweeps)
        if (std::string_view(sweep).substr(0, sweep.find('=')) == name) return true;
    return false;
}

// The option that sets `text`, with its dashes: "--firing-angle".
std::string option_of(std::string InputTexts::*text, std::string_view sweep_name) {
    for (const CircuitText& c : kCircuitTexts)
        if (c.text == text) return std::string("--") + c.option;
    return "--" + std::string(sweep_name);
}

}  // namespace

BankSwitch read_bank_switch(std::string_view name) {
    if (name == "gap") return BankSwitch::Gap;
    if (name == "thyristor") return BankSwitch::Thyristor;
    if (name == "crowbar") return BankSwitch::Crowbar;
    throw UsageError("unknown switch '" + escape_text(name) + "' (gap, thyristor or crowbar)");
}

const char* bank_switch_name(BankSwitch s) {
    switch (s) {
        case BankSwitch::Gap:
            return "gap";
        case BankSwitch::Thyristor:
            return "thyristor";
        case BankSwitch::Crowbar:
            return "crowbar";
    }
    return "";
}

const char* ranges_name(Ranges r) { return r == Ranges::Open ? "open" : "window"; }

void check_circuit_combinations(const Options& o) {
    if (o.mode == Mode::Batch) return;  // the modes' own checks have rejected them
    if (o.capacitor) {
        for (const CircuitText& c : kCircuitTexts)
            if (given(o, c.text))
                throw UsageError(std::string("option '--") + c.option +
                                 "' has no effect with the capacitor source");
    } else if (o.switch_given) {
        throw UsageError("option '--switch' has no effect with the mains source");
    }
    // Each of the two can come from an option or a sweep, so all four pairings are rejected.
    const bool half_cycles = given(o, &InputTexts::half_cycles) || swept(o, "half_cycles");
    const bool timp = given(o, &InputTexts::TImp) || swept(o, "TImp");
    if (half_cycles && timp)
        throw UsageError("'--half-cycles' and '--TImp' cannot be used together");
    // Held only against inputs whose param is null; for the others, a text and a sweep over the
    // same input pass this check together.
    for (const study::StudyInput& input : study::kStudyInputs)
        if (input.param == nullptr && swept(o, input.name) && given(o, input.text))
            throw UsageError("option '" + option_of(input.text, input.name) +
                             "' has no effect with '--sweep' over " + input.name);
}

void check_circuit_texts(const Options& o, std::string_view separator) {
    for (const CircuitText& c : kCircuitTexts) {
        std::optional<std::string> text;
        // No break here: when an option is repeated, the last text is the one checked.
        for (const auto& t : o.texts)
            if (t.first == c.text) text = t.second;
        if (!text) continue;
        // Just this option's text is filled in, so a failure can be put down to it and not to
        // another option.
        InputTexts only{};
        only.*c.text = *text;
        bool ok = !text->empty();  // an empty text would keep the default
        try {
            // A text that does not convert and a number out of range end in the same message,
            // which names what the option needs.
            ok = ok && first_failed_circuit_check(read_circuit_values(only, separator)) == nullptr;
        } catch (const ConversionError&) {
            ok = false;
        }
        if (!ok)
            throw UsageError(std::string("--") + c.option + " needs " + c.needs + ": '" +
                             escape_text(*text) + "'");
    }
}

void check_whole_sweep(const study::Sweep& sweep, std::string_view separator) {
    if (!sweep.input().whole) return;
    // Every point is tried, since whole ends do not make the points between them whole: with
    // points 1, 1.5 and 2 the run stops at i = 1 and the message quotes that point's text.
    for (long long i = 0; i < sweep.count(); ++i) {
        const std::string text = sweep.text(i);
        InputTexts only{};
        only.*sweep.input().text = text;
        if (first_failed_circuit_check(read_circuit_values(only, separator)) != nullptr)
            throw std::invalid_argument(std::string("--sweep: ") + sweep.input().name +
                                        " takes whole numbers from 1 to 10000, not '" + text + "'");
    }
}

}  // namespace pik::cli
