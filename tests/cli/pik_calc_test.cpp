// pik-calc through its process: one calculation, options and their errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

namespace {

using pik_test::Outcome;
using pik_test::run_pik_calc;

// Runs the program as a child process for each command line and compares its exit status, stdout
// and stderr with expected bytes. Two tables drive parameterized tests: one holds runs with their
// full output, the other refused command lines that must end with status 64 and one message line.
// Both pass the Unix text and the Windows text to expected_text to get the stderr to compare.
// Single tests at the end cover the help text and the separator taken from the locale. The
// calculating rows of the first table name their separator, so that the caller's locale cannot
// change their numbers.
struct CliCase {
    // Becomes the last part of the gtest name through the lambda of the instantiation, so it must
    // be unique in its table and hold only letters and digits.
    std::string name;
    // One element per argument, with no shell quoting: run_pik_calc quotes each one, so blanks,
    // backslashes and control characters reach the program as written.
    std::vector<std::string> args;
    // In the rows below 0 is a finished run, 1 an input that was read but fails its check, and 2 a
    // text that is no number or a floating point fault.
    int status;
    // Both are compared whole, line ends included. A failed check (status 1) reports on stdout
    // after two empty lines and leaves stderr empty; status 2 does the reverse.
    std::string out, err;
    std::string windows_err = "";  // where the Windows build is given other bytes
};

// Holds no state: each row starts its own process with its own temporary files, so rows can run in
// any order or alone.
class PikCalc : public ::testing::TestWithParam<CliCase> {};

TEST_P(PikCalc, PrintsTextsAndExitStatus) {
    const CliCase& c = GetParam();
    // Neither stdin text nor environment is given, so the child gets an empty stdin and inherits
    // the locale of the test run. A child ended by a signal comes back as status -1, which matches
    // no row.
    Outcome r = run_pik_calc(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    // Only stderr has a second expected text, since it is where a row's raw argument bytes are
    // echoed. EscapeSequenceInText is the one row that fills windows_err: its lone byte 0x9B is
    // not UTF-8 and arrives there as a replacement character.
    EXPECT_EQ(r.err, pik_test::expected_text(c.err, c.windows_err));
}

// Rows that differ in one point sit together. "--R" "-1" takes the dash text as its value, reads
// -1 and fails the check "> 0", status 1; "--R=--1" is no number at all, status 2. The comma and
// the two-byte "·" rows spell the same circuit and must print the same figures, 696.6 and 7.1,
// with their own separator. In quoted texts control bytes and stray bytes become \xNN and a
// backslash is doubled, so a typed backslash cannot be taken for an escape. PIK_PROJECT_VERSION
// must be a string literal, as it is joined to its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Single, PikCalc,
    ::testing::Values(CliCase{"MainsDefaults", {"--separator=."}, 0, "696.6\n7.1\nГотов ...\n", ""},
                      CliCase{"CapacitorOverdamped",
                              {"--separator=.", "--source=capacitor", "--R=3"},
                              0,
                              "79.4\n0.8168\nРазряд апериодический. Готов ...\n",
                              ""},
                      CliCase{"ValuesAsNextArguments",
                              {"--separator", ".", "--source", "capacitor", "--R", "3"},
                              0,
                              "79.4\n0.8168\nРазряд апериодический. Готов ...\n",
                              ""},
                      CliCase{"NextArgumentStartingWithDash",
                              {"--separator=.", "--R", "-1"},
                              1,
                              "\n\nВведите сопротивление > 0\n",
                              ""},
                      CliCase{"LastOptionWins",
                              {"--separator=.", "--TImp=20", "--TImp=30"},
                              0,
                              "710.6\n27.1\nГотов ...\n",
                              ""},
                      CliCase{"CommaSeparator",
                              {"--separator=,", "--R=0,1", "--L=0,001", "--Ri=0,25", "--RiC=0,15"},
                              0,
                              "696,6\n7,1\nГотов ...\n",
                              ""},
                      CliCase{"MultibyteSeparator",
                              {"--separator=·", "--R=0·1", "--L=0·001", "--Ri=0·25", "--RiC=0·15"},
                              0,
                              "696·6\n7·1\nГотов ...\n",
                              ""},
                      CliCase{"FailedCheck",
                              {"--separator=.", "--Ed=230"},
                              1,
                              "\n\nВведите действующее напряжение сети <= 220 В\n",
                              ""},
                      CliCase{"NotANumber",
                              {"--separator=.", "--R=abc"},
                              2,
                              "",
                              "'abc' is not a valid floating point value.\n"},
                      CliCase{"EmptyText",
                              {"--separator=.", "--L="},
                              2,
                              "",
                              "'' is not a valid floating point value.\n"},
                      CliCase{"TextStartingWithDash",
                              {"--separator=.", "--R=--1"},
                              2,
                              "",
                              "'--1' is not a valid floating point value.\n"},
                      CliCase{"EscapeSequenceInText",
                              {"--separator=.", "--R=1\x1B[2J\r\x9B"},
                              2,
                              "",
                              "'1\\x1B[2J\\x0D\\x9B' is not a valid floating point value.\n",
                              std::string("'1\\x1B[2J\\x0D") + pik_test::kWineReplacement +
                                  "' is not a valid floating point value.\n"},
                      CliCase{"NulAndBackslashInText",
                              {"--separator=.", "--R=1\\2"},
                              2,
                              "",
                              "'1\\\\2' is not a valid floating point value.\n"},
                      CliCase{"ArithmeticFault",
                              {"--separator=.", "--R=1e3000"},
                              2,
                              "",
                              "Floating point overflow.\n"},
                      CliCase{
                          "Version", {"--version"}, 0, "pik-calc " PIK_PROJECT_VERSION "\n", ""}),
    [](const auto& info) { return info.param.name; });

// A command line that is refused. It has no status or stdout field because the test expects 64 and
// an empty stdout of every row.
struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    // Written without the leading "pik-calc: ", which the test adds. It may be just the start of
    // the line, but it has to begin where the message begins.
    std::string message;  // the line before "Try 'pik-calc --help'."
    // The Windows build's, where it is given other bytes; "-" where those bytes
    // make no fault there (one U+FFFD is one character, a separator like any).
    std::string windows_message = "";
};

// A fixture of its own because a parameterized suite has one parameter type; like PikCalc it keeps
// nothing between rows.
class PikCalcUsage : public ::testing::TestWithParam<UsageCase> {};

// Checks the two ends of stderr and then that nothing but one line lies between them, which leaves
// room for a message longer than the row states.
TEST_P(PikCalcUsage, NamesTheFaultInOneLineAndExits64) {
    const UsageCase& c = GetParam();
    // Has to come before the expected text is chosen: "-" is a marker, not a message, and would
    // otherwise be searched for in stderr. Such a row is reported as skipped, not as passed.
    if (pik_test::windows_build_under_test() && c.windows_message == "-")
        GTEST_SKIP() << "no fault on Windows: its command line holds no byte outside UTF-8";
    // Most rows leave windows_message empty; the overlong and surrogate rows give a real second
    // text, with two replacement characters in place of the \xNN escapes.
    const std::string message = pik_test::expected_text(c.message, c.windows_message);
    Outcome r = run_pik_calc(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    // The message may go on after the part the case gives (the list of
    // modes an option belongs to grows with the modes).
    const std::string try_help = "\nTry 'pik-calc --help'.\n";
    // The whole of stderr is printed on failure, as the compared part alone would not show what
    // the program said instead.
    EXPECT_TRUE(r.err.starts_with("pik-calc: " + message)) << r.err;
    EXPECT_TRUE(r.err.ends_with(try_help)) << r.err;
    // The first line end must be the one that opens try_help, so the message itself holds none.
    // For "-x" the message line has 29 characters and try_help 24, so stderr has 53 and its first
    // line end is at 53 - 24 = 29. A raw line feed echoed from an argument would be found earlier
    // and fail here.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - try_help.size()) << r.err;
}

// Ends in a colon and a blank so that a row only appends the quoted separator as the program
// echoes it. The backslash is refused with a different message and does not use this text.
const std::string kBadSeparator =
    "the separator must be one character, not a digit, a sign, 'e', 'E', a blank or a control "
    "character: ";
// Wine's conversion makes two U+FFFD of a two- or three-byte sequence that is no
// UTF-8 (an overlong form, an encoded surrogate).
const std::string kTwoReplacements =
    std::string(pik_test::kWineReplacement) + pik_test::kWineReplacement;

// The separator rows cover each class the message lists, including digits of other scripts such as
// U+0661, and texts of no or two characters. Printable characters are echoed as they are, control
// characters byte by byte: a tab as \x09, U+0085 as \xC2\x85. The last four rows are bytes that
// are not UTF-8. 0xFF and a lone 0xD0 turn into one replacement character on Windows, which is a
// valid separator, hence "-"; the overlong and surrogate forms turn into two, which is one
// character too many and still a fault.
INSTANTIATE_TEST_SUITE_P(
    BadOptions, PikCalcUsage,
    ::testing::Values(
        UsageCase{"UnknownOption", {"--bogus=1"}, "unknown option '--bogus'"},
        UsageCase{"MistypedFlag", {"--bach"}, "unknown option '--bach'"},
        UsageCase{"SingleDash", {"-x"}, "unknown option '-x'"},
        UsageCase{"Positional", {"positional"}, "unexpected argument 'positional'"},
        UsageCase{"MissingValue", {"--R"}, "option '--R' needs a value"},
        UsageCase{"FlagWithValue", {"--batch=yes"}, "option '--batch' takes no value"},
        UsageCase{
            "UnknownSource", {"--source=battery"}, "unknown source 'battery' (mains or capacitor)"},
        UsageCase{
            "TextWithBatch", {"--batch", "--R=3"}, "option '--R' has no effect with '--batch'"},
        UsageCase{"SourceWithBatch",
                  {"--source=mains", "--batch"},
                  "option '--source' has no effect with '--batch'"},
        UsageCase{"WaveformWithBatch",
                  {"--batch", "--waveform"},
                  "option '--waveform' has no effect with '--batch'"},
        UsageCase{
            "JobsWithoutBatch", {"--jobs=2"}, "option '--jobs' has no effect without '--batch'"},
        UsageCase{"JsonAndWaveform",
                  {"--json", "--waveform"},
                  "'--json' and '--waveform' cannot be used together"},
        UsageCase{
            "JobsZero", {"--batch", "--jobs=0"}, "--jobs needs a whole number from 1 to 1024: '0'"},
        UsageCase{"JobsNotANumber",
                  {"--batch", "--jobs=two"},
                  "--jobs needs a whole number from 1 to 1024: 'two'"},
        UsageCase{"JobsTooMany",
                  {"--batch", "--jobs", "99999"},
                  "--jobs needs a whole number from 1 to 1024: '99999'"},
        UsageCase{"JobsSigned",
                  {"--batch", "--jobs=+4"},
                  "--jobs needs a whole number from 1 to 1024: '+4'"},
        UsageCase{"UnknownOptionEscaped", {"--\x1B[31m"}, "unknown option '--\\x1B[31m'"},
        UsageCase{"SeparatorTwoCharacters", {"--separator=ab"}, kBadSeparator + "'ab'"},
        UsageCase{"SeparatorEmpty", {"--separator="}, kBadSeparator + "''"},
        UsageCase{"SeparatorDigit", {"--separator=0"}, kBadSeparator + "'0'"},
        UsageCase{"SeparatorArabicIndicDigit", {"--separator=\u0661"}, kBadSeparator + "'\u0661'"},
        UsageCase{"SeparatorDevanagariDigit", {"--separator=\u096F"}, kBadSeparator + "'\u096F'"},
        UsageCase{"SeparatorFullwidthDigit", {"--separator=\uFF15"}, kBadSeparator + "'\uFF15'"},
        UsageCase{"SeparatorMathematicalDigit",
                  {"--separator=\U0001D7D8"},
                  kBadSeparator + "'\U0001D7D8'"},
        UsageCase{"SeparatorBackslash",
                  {"--separator=\\"},
                  "the separator cannot be a backslash, which starts the \\xNN escapes of the "
                  "texts written: '\\\\'"},
        UsageCase{"SeparatorMinus", {"--separator=-"}, kBadSeparator + "'-'"},
        UsageCase{"SeparatorPlus", {"--separator=+"}, kBadSeparator + "'+'"},
        UsageCase{"SeparatorExponent", {"--separator=E"}, kBadSeparator + "'E'"},
        UsageCase{"SeparatorLowerExponent", {"--separator=e"}, kBadSeparator + "'e'"},
        UsageCase{"SeparatorSpace", {"--separator= "}, kBadSeparator + "' '"},
        UsageCase{"SeparatorNoBreakSpace", {"--separator=\u00a0"}, kBadSeparator + "'\u00a0'"},
        UsageCase{"SeparatorTab", {"--separator=\t"}, kBadSeparator + "'\\x09'"},
        UsageCase{"SeparatorNewline", {"--separator=\n"}, kBadSeparator + "'\\x0A'"},
        UsageCase{"SeparatorEscape", {"--separator=\x1B"}, kBadSeparator + "'\\x1B'"},
        UsageCase{"SeparatorC1Control", {"--separator=\u0085"}, kBadSeparator + "'\\xC2\\x85'"},
        UsageCase{"SeparatorInvalidByte", {"--separator=\xFF"}, kBadSeparator + "'\\xFF'", "-"},
        UsageCase{"SeparatorLoneLeadByte", {"--separator=\xD0"}, kBadSeparator + "'\\xD0'", "-"},
        UsageCase{"SeparatorOverlong",
                  {"--separator=\xC0\xAE"},
                  kBadSeparator + "'\\xC0\\xAE'",
                  kBadSeparator + "'" + kTwoReplacements + "'"},
        UsageCase{"SeparatorSurrogate",
                  {"--separator=\xED\xA0\x80"},
                  kBadSeparator + "'\\xED\\xA0\\x80'",
                  kBadSeparator + "'" + kTwoReplacements + "'"}),
    [](const auto& info) { return info.param.name; });

// Help is a normal result: status 0, text on stdout and nothing on stderr. The lists below are
// kept by hand, so a new option or exit status is checked here only once it is added to them.
TEST(PikCalcHelp, ListsEveryOptionAndExitStatus) {
    // The first element spells out its type because bare braces give the loop nothing to deduce
    // from. The third command line shows that --help is obeyed after a valid option too, with no
    // calculation printed.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--R=3", "--help"}}) {
        Outcome r = run_pik_calc(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, "") << args[0];
        EXPECT_TRUE(r.out.starts_with("Usage: pik-calc")) << args[0];
        // Plain substring search, so the "=" matters: "--R" alone would already be found in
        // "--Ri=" or "--RiC=". "--batch --json" is listed besides its two parts because the
        // combination has to appear as such.
        for (const char* option : {"--source", "--R=", "--L=", "--Ed=", "--Ri=", "--TImp=", "--C=",
                                   "--UC=", "--RiC=", "--separator", "--json", "--batch --json",
                                   "--waveform", "--batch", "--jobs", "--help", "--version"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
        // The line end and two blanks in front and the blank behind tie each number to the start
        // of its own line, so a digit elsewhere in the help does not count.
        for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  64 ", "\n  65 ", "\n  74 "})
            EXPECT_NE(r.out.find(status), std::string::npos) << status;
    }
}

// The locale is set in front of the command in the shell, so it applies to the child alone and the
// locale of the test process stays as it is. LC_ALL is used since it overrides the other locale
// variables.
TEST(PikCalcSeparator, DefaultFollowsSystemLocale) {
    // The same defaults as the German run below, so the two outputs may differ in the separator
    // only: 696.6 and 7.1 here, 696,6 and 7,1 there.
    EXPECT_EQ(run_pik_calc({}, "", "LC_ALL=C LANG=C").out, "696.6\n7.1\nГотов ...\n");
    // The defaults follow the separator; a typed full stop is still no number.
    Outcome comma = run_pik_calc({}, "", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(comma.status, 0);
    EXPECT_EQ(comma.out, "696,6\n7,1\nГотов ...\n");
    // The capacitor source goes through the same rule: its second figure is written 1,445, while
    // 250 has no fraction and shows no separator.
    EXPECT_EQ(run_pik_calc({"--source=capacitor"}, "", "LC_ALL=de_DE.UTF-8").out,
              "250\n1,445\nРазряд колебательный. Готов ...\n");
    // The default for R is accepted in this locale while the same value typed with a full stop is
    // not, which is why the defaults have to be rewritten with the separator in force.
    Outcome typed = run_pik_calc({"--R=0.1"}, "", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(typed.status, 2);
    // The complete stderr: the error first, then the hint naming the option that makes the text
    // readable. The hint leaves the status at 2.
    EXPECT_EQ(typed.err,
              "'0.1' is not a valid floating point value.\n"
              "pik-calc: the decimal separator here is ','; for dot-decimal input pass "
              "--separator=.\n");
}

}  // namespace
