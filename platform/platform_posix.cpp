#include "platform/platform.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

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

namespace {

// Held by WholeLinesWrite; never destroyed, as the interrupt thread may still
// wait for it while the process exits.
std::timed_mutex& write_lock() {
    static auto* lock = new std::timed_mutex;
    return *lock;
}
std::atomic<std::uint64_t> write_progress{0};
std::atomic<bool> interrupted{false};

// The interrupts that end the process; each is blocked in every thread and
// waited for here, so that it ends the process only between two writes of
// whole lines, or once a write has made no progress for two seconds (a reader
// that takes nothing more would otherwise keep the process forever).
[[noreturn]] void end_on_interrupt(sigset_t interrupts) {
    int signal_number = 0;
    while (sigwait(&interrupts, &signal_number) != 0) {
    }
    interrupted.store(true);  // no write starts from now on
    for (std::uint64_t seen = write_progress.load();;) {
        if (write_lock().try_lock_for(std::chrono::seconds(2))) break;
        const std::uint64_t now = write_progress.load();
        if (now == seen) break;
        seen = now;
    }
    // Ended by the signal itself, so the parent sees what ended it.
    std::signal(signal_number, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signal_number);
    _exit(128 + signal_number);
}

}  // namespace

void prepare_standard_streams() {
    // A file grown past the size limit (ulimit -f) is then a failed write,
    // reported like a full disk, not a death in mid-line.
    std::signal(SIGXFSZ, SIG_IGN);
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // One ignored when the program started (a background job's SIGINT) stays ignored.
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&interrupts, signal_number);
    }
    // Before any other thread starts, so that every thread inherits the mask.
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    try {
        std::thread(end_on_interrupt, interrupts).detach();
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);  // interrupts then act at once
    }
}

bool is_disk_file(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool input_waits(int fd) {
    pollfd poll_fd{fd, POLLIN, 0};
    return ::poll(&poll_fd, 1, 0) == 0;
}

Terminal stderr_terminal() {
    return isatty(STDERR_FILENO) == 1 ? Terminal::with_escapes : Terminal::none;
}

std::string last_io_error_text(int error_number) { return std::strerror(error_number); }

bool pipe_reader_gone() { return false; }

WholeLinesWrite::WholeLinesWrite() {
    // After an interrupt, the process ends before another write can start.
    while (interrupted.load()) pause();
    write_lock().lock();
}
WholeLinesWrite::~WholeLinesWrite() { write_lock().unlock(); }
void WholeLinesWrite::wrote_some() { write_progress.fetch_add(1, std::memory_order_relaxed); }

bool take_back_written_bytes(int fd, std::size_t count) {
    if (!is_disk_file(fd)) return false;
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end < 0 || static_cast<std::uintmax_t>(end) < count) return false;
    const off_t cut = end - static_cast<off_t>(count);
    return ftruncate(fd, cut) == 0 && lseek(fd, cut, SEEK_SET) == cut;
}

int open_file_for_reading(const std::string& utf8_path) {
    return ::open(utf8_path.c_str(), O_RDONLY | O_CLOEXEC);
}

int open_file_for_writing(const std::string& utf8_path) {
    return ::open(utf8_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int close_file(int fd) { return ::close(fd); }

}  // namespace pik::platform
