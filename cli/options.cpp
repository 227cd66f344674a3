#include "options.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace pik::cli {

const char* const kUsage =
    "usage: pik-calc [--source=mains|capacitor] [--R=TEXT] [--L=TEXT] [--Ed=TEXT] [--Ri=TEXT]\n"
    "                [--TImp=TEXT] [--C=TEXT] [--UC=TEXT] [--RiC=TEXT] [--separator=CHAR]\n"
    "       pik-calc --batch [--separator=CHAR]\n"
    "       pik-calc --help\n"
    "\n"
    "Peak current of a pulse in an R-L load. Prints the peak current (A), the time\n"
    "of the peak (ms) and the status on three lines. Exit status: 0 calculated,\n"
    "1 a value out of range, 2 a text that is not a number or an arithmetic fault\n"
    "(message on stderr), 64 bad usage.\n"
    "\n"
    "  --R, --L        load resistance (ohm) and inductance (H)\n"
    "  --Ed, --Ri      mains rms voltage (V) and internal resistance (ohm)\n"
    "  --TImp          mains pulse duration, 10 or 30 (ms)\n"
    "  --C, --UC, --RiC  bank capacitance (uF), voltage (V), internal resistance (ohm)\n"
    "  --separator     decimal separator (default: the system locale's)\n"
    "  --batch         read lines of tab-separated fields from stdin: source, then\n"
    "                  R L Ed Ri TImp C UC RiC; write per line: ok|check|error, the\n"
    "                  peak current, the time of the peak, the status or error text\n";

bool is_capacitor_source(const std::string& name) {
    if (name == "mains") return false;
    if (name == "capacitor") return true;
    throw std::invalid_argument("unknown source '" + name + "'");
}

bool is_one_character(const std::string& text) {
    if (text.empty()) return false;
    std::size_t starts = 0;
    for (unsigned char c : text) starts += (c & 0xC0) != 0x80;
    return starts == 1;
}

InputTexts input_texts(const Options& options, std::string_view separator) {
    InputTexts texts = initial_texts(separator);
    for (const auto& [member, value] : options.texts) texts.*member = value;
    return texts;
}

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    const std::pair<const char*, std::string InputTexts::*> fields[] = {
        {"R", &InputTexts::R},   {"L", &InputTexts::L},       {"Ed", &InputTexts::Ed},
        {"Ri", &InputTexts::Ri}, {"TImp", &InputTexts::TImp}, {"C", &InputTexts::C},
        {"UC", &InputTexts::UC}, {"RiC", &InputTexts::RiC},
    };
    for (const std::string& arg : args) {
        if (arg == "--help") {
            o.help = true;
            continue;
        }
        if (arg == "--batch") {
            o.batch = true;
            continue;
        }
        std::size_t eq = arg.find('=');
        if (!arg.starts_with("--") || eq == std::string::npos)
            throw std::invalid_argument("unknown option '" + arg + "'");
        const std::string name = arg.substr(2, eq - 2);
        const std::string value = arg.substr(eq + 1);
        if (name == "source") {
            o.capacitor = is_capacitor_source(value);
        } else if (name == "separator") {
            if (!is_one_character(value))
                throw std::invalid_argument("the separator must be one character");
            o.separator = value;
        } else {
            bool known = false;
            for (const auto& [field, member] : fields) {
                if (name == field) {
                    o.texts.emplace_back(member, value);
                    known = true;
                }
            }
            if (!known) throw std::invalid_argument("unknown option '--" + name + "'");
        }
    }
    return o;
}

}  // namespace pik::cli
