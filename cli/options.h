#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/calculate.h"
#include "study_options.h"

namespace pik::cli {

// What a run of pik-calc does. Each option names the modes it has an effect
// in; giving it in another is an error.
enum class Mode : unsigned {
    Single = 1u << 0,           // one Calculate from the option texts
    Batch = 1u << 1,            // one Calculate per line of stdin
    Sweep = 1u << 2,            // one Calculate per point of one or two swept inputs
    Tolerance = 1u << 3,        // Monte Carlo and worst case over the inputs' tolerances
    ToleranceReport = 1u << 4,  // a tolerance study's report from its samples files
    Solve = 1u << 5,            // the input value that sets a figure to a target
    Sensitivity = 1u << 6,      // the elasticities of the peak, its time and I2t
};

struct Options {
    bool help = false;
    bool version = false;
    Mode mode = Mode::Single;
    bool capacitor = false;
    CalculateOptions calculate;  // --ranges, --switch
    bool switch_given = false;
    // --wire and --wire-area as given; the area is read into calculate.wire
    // once the separator is known (cli/coil_wire_option.h).
    const ConductorMaterial* wire_material = nullptr;
    std::optional<std::string> wire_area;
    // The input texts given on the command line, in the order given.
    std::vector<std::pair<std::string InputTexts::*, std::string>> texts;
    std::optional<std::string> separator;  // the system's when not given
    bool json = false;
    bool waveform = false;
    std::optional<unsigned> jobs;  // the CPUs the process may use when not given
    StudyOptions study;  // --sweep, --tolerance and theirs, read once the separator is known
    // The options that define the calculation or the study, each as
    // "--name=value" or "--name" in the order given: what a samples file
    // records, so that its report can be made again from it.
    std::vector<std::string> study_args;
    std::vector<std::string> files;  // --tolerance-report's samples files
    // --fields as typed: read by cli/field_columns.h once the mode is known.
    std::optional<std::string> fields;
    std::optional<std::string> solve, target;  // --solve=NAME=LOW:HIGH, --target=KEY=VALUE
};

// A command line pik-calc cannot run; what() is the one-line reason.
class UsageError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Parses the arguments after the program name: "--name=value" or "--name
// value" for an option with a value (the next argument is taken whatever it
// starts with), "--name" for a flag, "-h" for "--help". Throws UsageError.
Options parse_options(const std::vector<std::string>& args);

// The eight input texts: the initial ones written with `separator`, replaced
// by those the command line gave.
InputTexts input_texts(const Options& options, std::string_view separator);

// Reads a ranges name: "window" or "open". Throws UsageError.
Ranges read_ranges(std::string_view name);

// Reads a source name: "mains" or "capacitor". Throws UsageError.
bool is_capacitor_source(std::string_view name);

// Whether `text` may be the decimal separator: one well-formed UTF-8
// character that is not a digit of any script, a sign, 'e' or 'E', a blank, a
// control character or a backslash, so that numbers and the output's fields
// and lines stay readable and escapes unambiguous.
bool is_valid_separator(std::string_view text);

// The names of every option, "--R" and so on, in the order --help lists them.
std::vector<std::string> option_names();

}  // namespace pik::cli
