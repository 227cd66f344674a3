#include "platform/platform.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace pik::platform {

namespace {

struct LanguageCode {
    const char* code;
    int language;
};
struct ScriptCode {
    const char* code;
    int script;
};
struct TerritoryCode {
    const char* code;
    int territory;
};
struct LanguageSeparator {
    int language;
    const char* separator;
};
struct SeparatorException {
    int language, script, territory;
    const char* separator;
};

// Qt's locale data (CLDR) as tools/decimal_separator_table.cpp dumps it: Qt
// reads the system locale from the same environment variables and names, but
// takes the separator from its own data, not from the C library's locales, so
// a name that is not installed still has a separator. Keeping a copy of the
// 2 kB that matter spares every pik-calc run loading Qt Core with ICU.
#include "platform/locale_separators.inc"

constexpr int kCLanguage = 1;

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }
char to_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char to_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// The tags of a name as Qt splits it: tags of ASCII letters and digits
// separated by '_' or '-', up to the first '.', '@' or other character; a
// language of two or three characters, then a script (only a script code in
// its exact spelling counts as one), then a territory. Returns false when the
// name has no language tag of that length, which Qt reads as the C locale.
struct LocaleTags {
    std::string_view language, script, territory;
};

bool is_script(std::string_view tag) {
    return tag.size() == 4 && std::any_of(std::begin(kScriptCodes), std::end(kScriptCodes),
                                          [&](const ScriptCode& s) { return tag == s.code; });
}

bool split_locale_name(std::string_view name, LocaleTags& tags) {
    enum class State { Language, Script, Territory, Done } state = State::Language;
    while (!name.empty() && state != State::Done) {
        const std::size_t end = name.find_first_of("_-.@");
        const std::string_view tag = name.substr(0, end);
        if (tag.empty() || !std::all_of(tag.begin(), tag.end(), is_ascii_alnum)) break;
        name.remove_prefix(tag.size());
        const bool separated = !name.empty();
        if (separated) name.remove_prefix(1);
        switch (state) {
            case State::Language:
                if (tag.size() != 2 && tag.size() != 3) return false;
                tags.language = tag;
                state = separated ? State::Script : State::Done;
                break;
            case State::Script:
                if (is_script(tag)) {
                    tags.script = tag;
                    state = separated ? State::Territory : State::Done;
                    break;
                }
                [[fallthrough]];
            case State::Territory:
                tags.territory = tag;
                state = State::Done;
                break;
            case State::Done:
                break;
        }
    }
    return state != State::Language;
}

// A tag of at most three characters in one case; tags are never longer here.
struct ShortCode {
    char text[4] = {};
    ShortCode(std::string_view tag, char (*convert)(char)) {
        for (std::size_t i = 0; i < tag.size() && i < 3; ++i) text[i] = convert(tag[i]);
    }
    bool operator==(const char* code) const { return std::string_view(text) == code; }
};

int language_of(std::string_view tag) {
    const ShortCode code(tag, to_lower);
    for (const LanguageCode& e : kLanguageCodes)
        if (code == e.code) return e.language;
    return 0;
}

int script_of(std::string_view tag) {
    for (const ScriptCode& e : kScriptCodes)
        if (tag == e.code) return e.script;
    return 0;
}

int territory_of(std::string_view tag) {
    if (tag.size() > 3) return 0;
    const ShortCode code(tag, to_upper);
    for (const TerritoryCode& e : kTerritoryCodes)
        if (code == e.code) return e.territory;
    return 0;
}

const char* separator_of(int language, int script, int territory) {
    const char* own = ".";
    for (const LanguageSeparator& e : kLanguageSeparators)
        if (e.language == language) own = e.separator;
    const char* plain = own;
    const char* with_script = nullptr;
    for (const SeparatorException& e : kSeparatorExceptions) {
        if (e.language != language || e.territory != territory) continue;
        if (e.script == 0) plain = e.separator;
        if (script != 0 && e.script == script) with_script = e.separator;
    }
    return with_script ? with_script : plain;
}

// One UTF-8 character: a lead byte and its continuation bytes.
bool is_one_character(std::string_view s) {
    if (s.empty()) return false;
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return s.size() == length;
}

}  // namespace

std::string locale_decimal_separator(std::string_view locale_name) {
    LocaleTags tags;
    if (locale_name == "C" || !split_locale_name(locale_name, tags)) return ".";
    const int language = language_of(tags.language);
    if (language == 0 || language == kCLanguage) return ".";
    const std::string separator =
        separator_of(language, script_of(tags.script), territory_of(tags.territory));
    return is_one_character(separator) ? separator : ".";
}

std::string numeric_locale_name() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return std::string(1, 'C');
}

unsigned usable_core_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void prepare_standard_streams() {}

bool stderr_takes_escapes() { return isatty(STDERR_FILENO) == 1; }

std::string last_io_error_text(int error_number) { return std::strerror(error_number); }

bool pipe_reader_gone() { return false; }

WholeLinesWrite::WholeLinesWrite() = default;
WholeLinesWrite::~WholeLinesWrite() = default;

int open_file_for_reading(const std::string& utf8_path) {
    return ::open(utf8_path.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_file_for_writing(const std::string& utf8_path) {
    return ::open(utf8_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int close_file(int fd) { return ::close(fd); }

}  // namespace pik::platform
