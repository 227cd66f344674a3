/*
 * Turns the command line into an Options value by way of one table, kOptions, whose entries hold
 * an option's name, the modes it works in, the mode it selects and the function that stores its
 * value. parse_options walks the arguments once, storing values as they come, and checks modes and
 * combinations only after the last argument, since the option that selects the mode may follow
 * those it governs. Input texts are kept as pairs of member pointer and string, which input_texts
 * later lays over the initial texts, once the separator is known. A refused command line ends in a
 * UsageError.
 */
#include "options.h"

#include <charconv>

#include "cli/circuit_options.h"
#include "cli/coil_wire_option.h"
#include "cli/source_name.h"
#include "command/unicode_class.h"
#include "command/utf8.h"
#include "study/study_inputs.h"
#include "text_escape.h"

namespace pik::cli {

namespace {

// The modes as plain unsigned bits: Mode is a scoped enum, whose values do not combine with | by
// themselves. A table entry holds a union of these bits and is tested with &.
constexpr unsigned kSingle = static_cast<unsigned>(Mode::Single);
constexpr unsigned kBatch = static_cast<unsigned>(Mode::Batch);
constexpr unsigned kSweep = static_cast<unsigned>(Mode::Sweep);
constexpr unsigned kTolerance = static_cast<unsigned>(Mode::Tolerance);
constexpr unsigned kToleranceReport = static_cast<unsigned>(Mode::ToleranceReport);
constexpr unsigned kSolve = static_cast<unsigned>(Mode::Solve);
constexpr unsigned kSensitivity = static_cast<unsigned>(Mode::Sensitivity);
// The modes that calculate from the options' texts.
constexpr unsigned kFromTexts = kSingle | kSweep | kTolerance | kSolve | kSensitivity;
// With every bit set, the test against the mode's bit passes whatever the mode.
constexpr unsigned kAnyMode = ~0u;

// The most threads --jobs may ask for.
constexpr unsigned kMaxJobs = 1024;

// One option: its name without "--", whether it takes a value, the modes it
// has an effect in, the mode it selects (0: none), and what it does.
struct OptionEntry {
    const char* name;
    bool takes_value;
    // Tested only after the whole command line is read, so it holds wherever the option stands.
    unsigned modes;
    // If not 0, exactly one mode bit, because parse_options casts it back to Mode.
    unsigned selects;
    // Called for a flag too, with an empty value. A plain function pointer, so a lambda in the
    // table cannot capture anything.
    void (*apply)(Options&, const std::string& value);
};

// The member is a template argument because the table's function pointer can carry no state: each
// input gets a function of its own.
template <std::string InputTexts::*member>
void set_text(Options& o, const std::string& value) {
    // Appended, not overwritten: a repeated option stands here twice, and input_texts lets the
    // last one win.
    o.texts.emplace_back(member, value);
}

void set_separator(Options& o, const std::string& value) {
    // is_valid_separator refuses a backslash as well, but the general message below does not list
    // it, so it is caught here first.
    if (value == "\\")
        throw UsageError(
            "the separator cannot be a backslash, which starts the \\xNN escapes "
            "of the texts written: '\\\\'");
    if (!is_valid_separator(value))
        throw UsageError(
            "the separator must be one character, not a digit, a sign, 'e', 'E', a "
            "blank or a control character: '" +
            escape_text(value) + "'");
    o.separator = value;
}

void set_jobs(Options& o, const std::string& value) {
    unsigned jobs = 0;
    const char* end = value.data() + value.size();
    // from_chars skips no blanks and takes no sign for an unsigned number. It stops at the first
    // character that is no digit: "8x" yields 8 with stop before the x, so stop != end refuses it.
    // A number too large for unsigned comes back as an error, not wrapped round.
    const auto [stop, error] = std::from_chars(value.data(), end, jobs);
    if (value.empty() || error != std::errc() || stop != end || jobs < 1 || jobs > kMaxJobs)
        throw UsageError("--jobs needs a whole number from 1 to " + std::to_string(kMaxJobs) +
                         ": '" + escape_text(value) + "'");
    o.jobs = jobs;
}

// An option that names one thing to find: a second is an error.
void set_once(std::optional<std::string>& field, const char* name, const std::string& value) {
    // Tests whether the field is set, not its text, so an empty value given first counts too.
    if (field) throw UsageError(std::string("option '--") + name + "' may be given once");
    field = value;
}

// The order here is the order of option_names and of the lists in messages. An entry that selects
// a mode must include that mode's bit in its modes, or the option would be refused in the very
// mode it selects. Values read at once, such as --ranges, throw before any mode check; those kept
// as text are read later.
const OptionEntry kOptions[] = {
    {"source", true, kFromTexts, 0,
     [](Options& o, const std::string& v) { o.capacitor = is_capacitor_source(v); }},
    {"R", true, kFromTexts, 0, set_text<&InputTexts::R>},
    {"L", true, kFromTexts, 0, set_text<&InputTexts::L>},
    {"Ed", true, kFromTexts, 0, set_text<&InputTexts::Ed>},
    {"Ri", true, kFromTexts, 0, set_text<&InputTexts::Ri>},
    {"TImp", true, kFromTexts, 0, set_text<&InputTexts::TImp>},
    {"C", true, kFromTexts, 0, set_text<&InputTexts::C>},
    {"UC", true, kFromTexts, 0, set_text<&InputTexts::UC>},
    {"RiC", true, kFromTexts, 0, set_text<&InputTexts::RiC>},
    {"ranges", true, kSingle | kBatch | kFromTexts, 0,
     [](Options& o, const std::string& v) { o.calculate.ranges = read_ranges(v); }},
    // The circuit beyond the window's (cli/circuit_options.h).
    {"frequency", true, kFromTexts, 0, set_text<&InputTexts::frequency>},
    {"firing-angle", true, kFromTexts, 0, set_text<&InputTexts::firing_angle>},
    {"half-cycles", true, kFromTexts, 0, set_text<&InputTexts::half_cycles>},
    {"switch", true, kFromTexts, 0,
     [](Options& o, const std::string& v) {
         // The flag is needed because the value alone cannot tell a switch given from the one
         // calculate starts with, if both are equal.
         o.calculate.bank_switch = read_bank_switch(v);
         o.switch_given = true;
     }},
    // The coil's conductor, for its heating (cli/coil_wire_option.h).
    {"wire", true, kFromTexts | kBatch, 0,
     [](Options& o, const std::string& v) { o.wire_material = read_wire_material(v); }},
    {"wire-area", true, kFromTexts | kBatch, 0,
     [](Options& o, const std::string& v) { o.wire_area = v; }},
    {"separator", true, kAnyMode, 0, set_separator},
    {"batch", false, kBatch, kBatch, [](Options&, const std::string&) {}},
    {"jobs", true, kBatch | kSweep | kTolerance | kToleranceReport, 0, set_jobs},
    {"json", false, kSingle | kBatch | kFromTexts | kToleranceReport, 0,
     [](Options& o, const std::string&) { o.json = true; }},
    {"waveform", false, kSingle, 0, [](Options& o, const std::string&) { o.waveform = true; }},
    {"fields", true, kSingle | kBatch | kSweep | kTolerance, 0,
     [](Options& o, const std::string& v) { o.fields = v; }},
    {"sweep", true, kSweep, kSweep,
     [](Options& o, const std::string& v) { o.study.sweeps.push_back(v); }},
    {"tolerance", true, kTolerance, kTolerance,
     [](Options& o, const std::string& v) { o.study.tolerances.push_back(v); }},
    {"samples", true, kTolerance, 0, [](Options& o, const std::string& v) { o.study.samples = v; }},
    {"seed", true, kTolerance, 0, [](Options& o, const std::string& v) { o.study.seed = v; }},
    {"distribution", true, kTolerance, 0,
     [](Options& o, const std::string& v) { o.study.distribution = v; }},
    // Limits, and studies split across machines.
    {"limit", true, kSweep | kTolerance, 0,
     [](Options& o, const std::string& v) { o.study.limits.push_back(v); }},
    {"samples-out", true, kTolerance, 0,
     [](Options& o, const std::string& v) { o.study.samples_out = v; }},
    {"sample-range", true, kTolerance, 0,
     [](Options& o, const std::string& v) { o.study.sample_range = v; }},
    {"point-range", true, kSweep, 0,
     [](Options& o, const std::string& v) { o.study.point_range = v; }},
    {"tolerance-report", false, kToleranceReport, kToleranceReport,
     [](Options&, const std::string&) {}},
    // Goal seeking and sensitivities.
    {"solve", true, kSolve, kSolve,
     [](Options& o, const std::string& v) { set_once(o.solve, "solve", v); }},
    {"target", true, kSolve, 0,
     [](Options& o, const std::string& v) { set_once(o.target, "target", v); }},
    {"sensitivity", false, kSensitivity, kSensitivity, [](Options&, const std::string&) {}},
    {"version", false, kAnyMode, 0, [](Options& o, const std::string&) { o.version = true; }},
    {"help", false, kAnyMode, 0, [](Options& o, const std::string&) { o.help = true; }},
};

// Names must match whole, so no abbreviation is accepted. The pointer goes into the static table
// and stays valid, which lets parse_options keep it.
const OptionEntry* find_option(std::string_view name) {
    for (const OptionEntry& entry : kOptions)
        if (name == entry.name) return &entry;
    return nullptr;
}

// Needs a mode that some option selects. With 0 it would return the first entry that selects
// nothing, so callers pass only a nonzero selection.
const char* mode_option(unsigned mode) {
    for (const OptionEntry& entry : kOptions)
        if (entry.selects == mode) return entry.name;
    return "";
}

// "'--batch'", "'--batch' or '--sweep'", ...: the options selecting the modes in `modes`.
std::string mode_options(unsigned modes) {
    // For the modes of --jobs this gives "'--batch', '--sweep', '--tolerance' or
    // '--tolerance-report'". Single adds nothing, as no option selects it.
    std::vector<std::string> names;
    for (const OptionEntry& entry : kOptions)
        if (entry.selects != 0 && (entry.selects & modes) != 0)
            names.push_back(std::string("'--") + entry.name + "'");
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list.append(i + 1 == names.size() ? " or " : ", ");
        list.append(names[i]);
    }
    return list;
}

// Options that say how a study runs or where its output goes, not what it
// calculates: a samples file does not record them.
bool defines_the_study(std::string_view name) {
    // An option not listed here is recorded, so a new one that leaves the results alone must be
    // added. --sample-range has to be here: the parts of a split study differ in it, yet
    // merge_samples_files demands the same record in each.
    for (const char* other : {"separator", "jobs", "json", "samples-out", "sample-range",
                              "point-range", "tolerance-report", "version", "help"})
        if (name == other) return false;
    return true;
}

std::string quoted(std::string_view text) {
    std::string q = "'";
    q.append(escape_text(text)).push_back('\'');
    return q;
}

// A text option for an input a sweep varies would be overwritten at every
// point: it has no effect.
void reject_swept_texts(const Options& o) {
    for (const std::string& sweep : o.study.sweeps) {
        // The name ends at the first '='. Without one, find returns npos and the whole text is the
        // name. A name that matches no input is passed over here without an error.
        const std::string_view name = std::string_view(sweep).substr(0, sweep.find('='));
        for (const study::StudyInput& input : study::kStudyInputs) {
            if (name != input.name) continue;
            // Compares member pointers, not names: --R=5 stored &InputTexts::R, which equals the
            // text of the swept input R.
            for (const auto& text : o.texts)
                if (text.first == input.text)
                    throw UsageError("option '--" + std::string(name) +
                                     "' has no effect with '--sweep' over " + std::string(name));
        }
    }
}

// A goal seek sets its input itself: a text for it has no effect.
void check_solve(const Options& o) {
    // Past this line o.solve holds a value, since only --solve selects the mode and it fills the
    // field; the dereference below relies on that.
    if (o.mode != Mode::Solve) return;
    if (!o.target) throw UsageError("'--solve' needs '--target=KEY=VALUE'");
    const std::string_view name = std::string_view(*o.solve).substr(0, o.solve->find('='));
    for (const study::StudyInput& input : study::kStudyInputs) {
        if (name != input.name) continue;
        for (const auto& text : o.texts)
            if (text.first == input.text)
                throw UsageError("the text given for " + std::string(name) +
                                 " has no effect with '--solve' over " + std::string(name));
    }
}

}  // namespace

Ranges read_ranges(std::string_view name) {
    if (name == "window") return Ranges::Window;
    if (name == "open") return Ranges::Open;
    throw UsageError("unknown ranges " + quoted(name) + " (window or open)");
}

bool is_capacitor_source(std::string_view name) {
    // An empty optional means an unknown name, while false is a valid answer, so the optional is
    // tested and not the value in it.
    const std::optional<bool> capacitor = read_source_name(name);
    if (!capacitor) throw UsageError(unknown_source_message(name));
    return *capacitor;
}

bool is_valid_separator(std::string_view text) {
    if (text.empty()) return false;
    const utf8::Sequence s = utf8::sequence_at(text, 0);
    // Refuses more than one character: "::" has a first sequence of 1 byte in a text of 2. A
    // two-byte character such as U+00B7 passes, its length being the whole size.
    if (s.length != text.size()) return false;
    const char32_t c = s.code_point;
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) return false;  // controls
    // A digit of any script: a reader could take it for a digit of the number.
    if (unicode::is_decimal_digit(c)) return false;
    // A backslash starts the \xNN escapes of the texts written.
    if (c == '\\') return false;
    // These already have a meaning inside a number: with 'e' as the separator, "1e5" could be read
    // in two ways.
    if (c == '+' || c == '-' || c == 'e' || c == 'E') return false;
    // Blanks: space, no-break space, and the other Unicode space separators.
    if (c == ' ' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
        c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000)
        return false;
    return true;
}

InputTexts input_texts(const Options& options, std::string_view separator) {
    // The separator shapes the initial texts only; those given are copied as typed. They are
    // applied in order, so --R=1 --R=2 leaves "2".
    InputTexts texts = initial_texts(separator);
    for (const auto& [member, value] : options.texts) texts.*member = value;
    return texts;
}

std::vector<std::string> option_names() {
    std::vector<std::string> names;
    for (const OptionEntry& entry : kOptions) names.push_back(std::string("--") + entry.name);
    // parse_options handles -h outside the table, so it is added by hand.
    names.push_back("-h");
    return names;
}

Options parse_options(const std::vector<std::string>& args) {
    Options o;
    // Every option given, repeats included, kept for the mode check after the loop.
    std::vector<const OptionEntry*> given;
    unsigned selected = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Must come before the test for a single dash, which would refuse it as unknown.
        if (arg == "-h") {
            o.help = true;
            continue;
        }
        if (!arg.starts_with("--")) {
            // A lone "-" is let through as a file name; "-x" is refused.
            if (arg.starts_with("-") && arg.size() > 1)
                throw UsageError("unknown option " + quoted(arg));
            o.files.push_back(arg);  // a samples file, or an unexpected argument
            continue;
        }
        const std::size_t eq = arg.find('=');
        // For "--R=5" eq is 3, so one character from position 2 is the name. Without '=' the count
        // is npos and takes the rest. A bare "--" gives an empty name, which the table does not
        // hold.
        const std::string name = arg.substr(2, eq == std::string::npos ? eq : eq - 2);
        const OptionEntry* entry = find_option(name);
        if (entry == nullptr) throw UsageError("unknown option " + quoted("--" + name));
        std::string value;
        if (!entry->takes_value) {
            if (eq != std::string::npos) throw UsageError("option '--" + name + "' takes no value");
        } else if (eq != std::string::npos) {
            // Only the first '=' splits, so "--solve=R=1:5" has the value "R=1:5". "--R=" gives an
            // empty value and is not an error at this point.
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            // Steps i as well, so that the loop does not read the value as an argument of its own.
            value = args[++i];
        } else {
            throw UsageError("option '--" + name + "' needs a value");
        }
        if (entry->selects != 0) {
            // The same selection again is accepted, which is what lets --sweep and --tolerance be
            // repeated.
            if (selected != 0 && selected != entry->selects)
                throw UsageError("'--" + name + "' cannot be used with '--" +
                                 mode_option(selected) + "'");
            selected = entry->selects;
        }
        entry->apply(o, value);
        given.push_back(entry);
        if (defines_the_study(entry->name)) {
            std::string arg = "--";
            arg += name;
            // Both spellings, "--R 5" and "--R=5", are recorded as "--R=5", so they give the same
            // record.
            if (entry->takes_value) arg.append("=").append(value);
            o.study_args.push_back(std::move(arg));
        }
    }
    // Leaves before the mode and combination checks, so --help works beside options that do not
    // fit together. An unknown option or a value refused on storing has already thrown.
    if (o.help || o.version) return o;
    if (selected != 0) o.mode = static_cast<Mode>(selected);
    // Plain arguments could only be collected in the loop, because the mode that takes them may be
    // selected later.
    if (o.mode != Mode::ToleranceReport && !o.files.empty())
        throw UsageError("unexpected argument " + quoted(o.files.front()));
    if (o.mode == Mode::ToleranceReport && o.files.empty())
        throw UsageError("'--tolerance-report' needs one or more samples files");
    for (const OptionEntry* entry : given) {
        if ((entry->modes & static_cast<unsigned>(o.mode)) == 0) {
            std::string reason = "option '--";
            reason.append(entry->name).append("' has no effect ");
            // In Single the message names the options that would give this one an effect:
            // --samples alone is refused "without '--tolerance'". In another mode selected is
            // nonzero, as mode_option needs.
            if (o.mode == Mode::Single)
                reason.append("without ").append(mode_options(entry->modes));
            else
                reason.append("with '--").append(mode_option(selected)).append("'");
            throw UsageError(reason);
        }
    }
    check_circuit_combinations(o);
    check_wire_pair(o);
    if (o.mode == Mode::Sweep) reject_swept_texts(o);
    check_solve(o);
    // Both work in Single, so the mode check lets the pair through.
    if (o.json && o.waveform) throw UsageError("'--json' and '--waveform' cannot be used together");
    return o;
}

}  // namespace pik::cli
