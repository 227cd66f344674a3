#include "batch.h"

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command/calculate.h"
#include "command/messages.h"
#include "options.h"
#include "press.h"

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
        const Press press = press_calculate(state, texts, capacitor, separator);
        const char* outcome = "error";
        std::string status = press.error;
        if (press.kind != Press::Kind::Error) {
            outcome = press.kind == Press::Kind::CheckFailed ? "check" : "ok";
            shown = press.texts;
            status = shown.Ready;
        }
        out << outcome << '\t' << shown.I0 << '\t' << shown.Tmax << '\t' << status << '\n';
    }
    return 0;
}

}  // namespace pik::cli
