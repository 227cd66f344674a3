// pik-calc reads the decimal separator from platform/ without Qt; the window
// asks Qt (locale/decimal_separator.h). Both must give the same answer in every
// environment: every locale installed here, every locale Qt knows in the ways
// a POSIX name can spell it (installed or not), names Qt cannot read, and the
// precedence of LC_ALL, LC_NUMERIC and LANG.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLocale>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "locale/decimal_separator.h"
#include "platform/platform.h"

namespace {

// The window's rule for a name, without touching QLocale::system(): the
// separator of QLocale(name), a full stop when it is not one character.
std::string qt_separator(const std::string& name) {
    // Latin-1 turns each byte into one character, so a name such as "\xE9", which is not valid
    // UTF-8, still reaches Qt with its byte value intact.
    const QString point =
        QLocale(QString::fromLatin1(name.data(), qsizetype(name.size()))).decimalPoint();
    // Counted in code points, not UTF-16 units, so a separator outside the basic plane would still
    // be one character.
    if (point.toUcs4().size() != 1) return ".";
    return point.toStdString();
}

// Reads the names line by line from the shell command's output, stripped of line ends. If the
// command cannot be started the list is empty, which the calling test treats as a failure.
std::vector<std::string> installed_locales() {
    std::vector<std::string> names;
    FILE* pipe = popen("locale -a", "r");
    if (!pipe) return names;
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string name(line);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (!name.empty()) names.push_back(name);
    }
    pclose(pipe);
    return names;
}

// The spellings of a locale that a POSIX environment may hold.
std::vector<std::string> spellings(const QLocale& locale) {
    const std::string language = QLocale::languageToCode(locale.language()).toStdString();
    // The three-letter code, so that a language that also has a two-letter code is tried under
    // both.
    const std::string language3 =
        QLocale::languageToCode(locale.language(), QLocale::ISO639Part2).toStdString();
    const std::string script = QLocale::scriptToCode(locale.script()).toStdString();
    const std::string territory = QLocale::territoryToCode(locale.territory()).toStdString();
    // Used in the hyphenated spelling alone, to see that a territory in small letters is read as
    // Qt reads it.
    std::string lower_territory;
    for (char c : territory) lower_territory.push_back(char(std::tolower(c)));
    // For German in Germany these begin "de", "de_DE" and "de_DE.UTF-8", and include "de_Latn_DE",
    // "de-Latn" and "de_DE@Latn". Some are deliberately odd: what counts is that both sides read
    // them alike, not that they are valid names.
    return {language,
            language + "_" + territory,
            language + "_" + territory + ".UTF-8",
            language + "_" + territory + ".ISO-8859-1@euro",
            language + "-" + lower_territory,
            language + "_" + script + "_" + territory,
            language + "-" + script,
            language + "_" + territory + "@" + script,
            language + ".utf8",
            language3 + "_" + territory,
            language + "_" + territory + "_POSIX"};
}

TEST(PlatformSeparator, InstalledLocalesAsQtReadsThem) {
    const std::vector<std::string> names = installed_locales();
    // With no names the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        EXPECT_EQ(pik::platform::locale_decimal_separator(name), qt_separator(name)) << name;
}

TEST(PlatformSeparator, EveryLocaleQtKnowsInEverySpelling) {
    // All three wildcards together match every locale in Qt's data, whether or not the system has
    // it installed.
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Guards against a query that returns little or nothing, which would leave the comparison
    // nearly empty.
    ASSERT_GT(all.size(), 300);
    int commas = 0;
    for (const QLocale& locale : all) {
        for (const std::string& name : spellings(locale)) {
            const std::string expected = qt_separator(name);
            // The comparison adds 1 for a comma and 0 for anything else.
            commas += expected == ",";
            EXPECT_EQ(pik::platform::locale_decimal_separator(name), expected) << name;
        }
    }
    EXPECT_GT(commas, 1000);  // the comparison covered both common answers
}

// Malformed, outdated or incomplete names, where the reading depends on Qt's parsing and
// fallbacks. No separator is written down here: Qt's answer is the expected one, so a Qt release
// that reads a name differently can make this test fail without a change in the platform layer.
TEST(PlatformSeparator, NamesQtReadsAsSomethingElse) {
    for (const std::string name : {"",
                                   "C",
                                   "C.UTF-8",
                                   "C.utf8",
                                   "POSIX",
                                   "c",
                                   "x",
                                   "en_",
                                   "_US",
                                   "de__DE",
                                   "de_XX",
                                   "de_419",
                                   "es_419",
                                   "zz_ZZ",
                                   "12_34",
                                   "deu_DEU",
                                   "de_DE_Latn",
                                   "sr_RS@latin",
                                   "uz_UZ@cyrillic",
                                   "de.UTF-8",
                                   "de@euro",
                                   "ru-RU",
                                   "ru_Cyrl",
                                   "ru_latn_RU",
                                   "en_Zzzz_US",
                                   "no_NO",
                                   "iw_IL",
                                   "in_ID",
                                   "sh_RS",
                                   "tl_PH",
                                   "mo_MD",
                                   "ar_EG",
                                   "fa_IR",
                                   "de DE",
                                   "de\xE9_DE",
                                   "\xE9",
                                   "de_DE\n",
                                   "en_US_POSIX",
                                   "und_DE",
                                   "qaa_DE",
                                   "fr_CA.UTF-8",
                                   "ps_AF",
                                   "sr_Latn",
                                   "bs_Cyrl"})
        EXPECT_EQ(pik::platform::locale_decimal_separator(name), qt_separator(name)) << name;
}

TEST(PlatformSeparator, RandomTagsAsQtReadsThem) {
    // The fixed seed repeats the same names on every run of one build. Another standard library
    // may draw others, because the distribution's algorithm is left to the implementation, so a
    // failure is best reproduced from the name it prints.
    std::mt19937 g(2026);
    const char* alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const char* separators = "_-.@";
    auto tag = [&] {
        std::string t;
        const int length = std::uniform_int_distribution<int>(1, 4)(g);
        // 62 is the alphabet's length: 26 small letters, 26 capitals and 10 digits. It must change
        // with the alphabet.
        for (int i = 0; i < length; ++i) t.push_back(alphabet[g() % 62]);
        return t;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string name = tag();
        const int more = std::uniform_int_distribution<int>(0, 3)(g);
        // Up to three further tags, each behind a random separator, so a name has at most 4 * 4 +
        // 3 = 19 characters.
        for (int k = 0; k < more; ++k) name += separators[g() % 4] + tag();
        EXPECT_EQ(pik::platform::locale_decimal_separator(name), qt_separator(name)) << name;
    }
}

// The window's own function, QLocale::system(), in a child process whose
// environment is set before Qt first reads it, against the platform layer.
struct Environment {
    // In all three fields nullptr removes the variable, while "" sets it to an empty text; the
    // cases below need both.
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
};

// Returns the separator that one of the two implementations gives under the environment e. The
// child sets the variables, asks, and sends the text back through a pipe; the parent's own
// environment stays as it was, so cases do not affect one another.
std::string with_environment(const Environment& e, bool through_qt) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        auto set = [](const char* name, const char* value) {
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        };
        set("LC_ALL", e.lc_all);
        set("LC_NUMERIC", e.lc_numeric);
        set("LANG", e.lang);
        const std::string s = through_qt ? pik::system_decimal_separator()
                                         : pik::platform::system_decimal_separator();
        // The text goes without a terminator: the closing of the pipe marks its end.
        if (write(fds[1], s.data(), s.size()) < 0) _exit(1);
        // _exit skips the exit handlers and buffered output inherited from the test process, which
        // would otherwise run or be written twice.
        _exit(0);
    }
    // The parent's copy of the write end must go before reading, or read would wait for ever
    // instead of returning 0 once the child is done.
    close(fds[1]);
    std::string out;
    char buffer[16];
    // A separator may take several bytes in UTF-8, and a pipe may deliver them in pieces, so
    // pieces are joined until the end of the data.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(fds[0]);
    int status = 0;
    // Collects the finished child, so that repeated calls leave no zombie processes.
    waitpid(child, &status, 0);
    return out;
}

TEST(PlatformSeparator, EnvironmentPrecedenceAsTheWindowReadsIt) {
    // Rows set locales with different separators against each other, such as de_DE (comma) and
    // en_US (full stop), so that taking the wrong variable changes the answer.
    const Environment cases[] = {
        {nullptr, nullptr, nullptr},
        {nullptr, nullptr, "de_DE.UTF-8"},
        {nullptr, "ru_RU.UTF-8", "en_US"},
        {nullptr, "en_US", "de_DE"},
        {"de_DE", "en_US", "en_US"},
        {"en_US", "de_DE", "de_DE"},
        {"", "fr_FR", "en_US"},
        {"", "", "fr_FR"},
        {"C", "de_DE", "de_DE"},
        {nullptr, "", ""},
        {nullptr, "POSIX", "de_DE"},
        {nullptr, "ar_EG.UTF-8", nullptr},
    };
    for (const Environment& e : cases) {
        const std::string label = std::string("LC_ALL=") + (e.lc_all ? e.lc_all : "(unset)") +
                                  " LC_NUMERIC=" + (e.lc_numeric ? e.lc_numeric : "(unset)") +
                                  " LANG=" + (e.lang ? e.lang : "(unset)");
        EXPECT_EQ(with_environment(e, false), with_environment(e, true)) << label;
    }
}

// A process restricted to one processor may use one, whatever the machine has.
TEST(PlatformCores, CountsTheAffinityMask) {
    EXPECT_GE(pik::platform::usable_core_count(), 1u);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Narrowing the affinity in a child leaves the test process free to use all its processors
    // afterwards.
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(0, &one);
        // Process 0 means the caller. If the restriction is refused, for instance because
        // processor 0 is not available, the child sends 0, which fails the final comparison
        // instead of passing for a count.
        const unsigned count =
            sched_setaffinity(0, sizeof one, &one) == 0 ? pik::platform::usable_core_count() : 0;
        if (write(fds[1], &count, sizeof count) < 0) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    unsigned count = 0;
    // The child writes these few bytes in one piece, so one read gets them whole. If it ended
    // without writing, read returns 0 and the test stops here.
    ASSERT_EQ(read(fds[0], &count, sizeof count), ssize_t(sizeof count));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(count, 1u);
}

}  // namespace
