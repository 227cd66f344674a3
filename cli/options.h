#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/calculate.h"

namespace pik::cli {

struct Options {
    bool help = false;
    bool batch = false;
    bool capacitor = false;
    // The input texts given on the command line, in the order given.
    std::vector<std::pair<std::string InputTexts::*, std::string>> texts;
    std::optional<std::string> separator;  // the system's when not given
};

// The eight input texts: the initial ones written with `separator`, replaced
// by those the command line gave.
InputTexts input_texts(const Options& options, std::string_view separator);

// Parses the arguments after the program name. Throws std::invalid_argument
// with a one-line reason for anything it does not understand.
Options parse_options(const std::vector<std::string>& args);

// Reads a source name: "mains" or "capacitor". Throws std::invalid_argument.
bool is_capacitor_source(const std::string& name);

// Whether `text` is exactly one UTF-8 character.
bool is_one_character(const std::string& text);

extern const char* const kUsage;

}  // namespace pik::cli
