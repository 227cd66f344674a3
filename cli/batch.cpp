#include "batch.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/checked.h"
#include "command/calculate.h"
#include "command/messages.h"
#include "command/number_text.h"
#include "options.h"

namespace pik::cli {

namespace {

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

int run_batch(PulseState& state, std::string_view separator, std::istream& in, std::ostream& out,
              std::ostream& err) {
    // What the result boxes show; an error leaves them as they were.
    OutputTexts shown{"", "", messages::kReady};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::vector<std::string> f = split_tabs(line);
        bool capacitor = false;
        try {
            if (f.size() != 9) throw std::invalid_argument("expected 9 tab-separated fields");
            capacitor = is_capacitor_source(f[0]);
        } catch (const std::invalid_argument& e) {
            out.flush();
            err << "pik-calc: line " << number << ": " << e.what() << '\n';
            return kBadBatchLine;
        }
        const InputTexts texts{f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
        const char* outcome = "ok";
        std::string status;
        try {
            CalculateResult r = Calculate(state, texts, {!capacitor, capacitor}, separator);
            outcome = r.outcome == Outcome::CheckFailed ? "check" : "ok";
            shown = r.texts;
            status = shown.Ready;
        } catch (const ConversionError& e) {
            outcome = "error";
            status = std::string(e.what()) + '.';
        } catch (const FloatingPointError& e) {
            outcome = "error";
            status = std::string(e.what()) + '.';
        }
        out << outcome << '\t' << shown.I0 << '\t' << shown.Tmax << '\t' << status << '\n';
    }
    return 0;
}

}  // namespace pik::cli
