// pik-calc through its process: output, exit status, stderr and batch mode.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Runs pik-calc with `args` (already shell-quoted) and `input` on stdin.
Outcome run(const std::string& args, const std::string& input = "", const std::string& env = "") {
    const std::string dir = ::testing::TempDir();
    const std::string in = dir + "pik_in", out = dir + "pik_out", err = dir + "pik_err";
    std::ofstream(in) << input;
    const std::string command =
        env + " '" PIK_CALC "' " + args + " <'" + in + "' >'" + out + "' 2>'" + err + "'";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

struct CliCase {
    std::string name;
    std::string args;
    int status;
    std::string out, err;
};

class PikCalc : public ::testing::TestWithParam<CliCase> {};

TEST_P(PikCalc, PrintsTextsAndExitStatus) {
    const CliCase& c = GetParam();
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Single, PikCalc,
    ::testing::Values(CliCase{"MainsDefaults", "--separator=.", 0, "696.6\n7.1\nГотов ...\n", ""},
                      CliCase{"CapacitorOverdamped", "--separator=. --source=capacitor --R=3", 0,
                              "79.4\n0.8168\nРазряд апериодический. Готов ...\n", ""},
                      CliCase{"LastOptionWins", "--separator=. --TImp=20 --TImp=30", 0,
                              "710.6\n27.1\nГотов ...\n", ""},
                      CliCase{"CommaSeparator",
                              "--separator=, --R=0,1 --L=0,001 --Ri=0,25 --RiC=0,15", 0,
                              "696,6\n7,1\nГотов ...\n", ""},
                      CliCase{"FailedCheck", "--separator=. --Ed=230", 1,
                              "\n\nВведите действующее напряжение сети <= 220 В\n", ""},
                      CliCase{"NotANumber", "--separator=. --R=abc", 2, "",
                              "'abc' is not a valid floating point value.\n"},
                      CliCase{"EmptyText", "--separator=. --L=", 2, "",
                              "'' is not a valid floating point value.\n"},
                      CliCase{"TextStartingWithDash", "--separator=. --R=--1", 2, "",
                              "'--1' is not a valid floating point value.\n"},
                      CliCase{"ArithmeticFault", "--separator=. --R=1e3000", 2, "",
                              "Floating point overflow.\n"}),
    [](const auto& info) { return info.param.name; });

class PikCalcUsage : public ::testing::TestWithParam<std::string> {};

TEST_P(PikCalcUsage, RejectsWithUsage) {
    Outcome r = run(GetParam());
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: pik-calc"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(BadOptions, PikCalcUsage,
                         ::testing::Values("--bogus=1", "--R", "positional", "--source=battery",
                                           "--separator=ab", "--separator="));

TEST(PikCalcHelp, PrintsUsageAndSucceeds) {
    Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: pik-calc"), std::string::npos);
}

TEST(PikCalcSeparator, DefaultFollowsSystemLocale) {
    EXPECT_EQ(run("", "", "LC_ALL=C LANG=C").out, "696.6\n7.1\nГотов ...\n");
    // The defaults follow the separator; a typed full stop is still no number.
    Outcome comma = run("", "", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(comma.status, 0);
    EXPECT_EQ(comma.out, "696,6\n7,1\nГотов ...\n");
    EXPECT_EQ(run("--source=capacitor", "", "LC_ALL=de_DE.UTF-8").out,
              "250\n1,445\nРазряд колебательный. Готов ...\n");
    Outcome typed = run("--R=0.1", "", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(typed.status, 2);
    EXPECT_EQ(typed.err, "'0.1' is not a valid floating point value.\n");
}

TEST(PikCalcBatch, RunsLinesInOrderAgainstOneState) {
    const std::string defaults = "0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15";
    const std::string input =
        "mains\t" + defaults + "\n" + "capacitor\tx\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n" +
        "capacitor\t" + defaults + "\n" + "mains\t1e3000\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n" +
        "mains\t0\t0.001\t220\t0.25\t10\t1000\t300\t0.15\r\n";
    Outcome r = run("--batch --separator=.", input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // An error leaves the shown results as they were.
    EXPECT_EQ(r.out,
              "ok\t696.6\t7.1\tГотов ...\n"
              "error\t696.6\t7.1\t'x' is not a valid floating point value.\n"
              "ok\t250\t1.445\tРазряд колебательный. Готов ...\n"
              "error\t250\t1.445\tFloating point overflow.\n"
              "check\t\t\tВведите сопротивление > 0\n");
}

TEST(PikCalcBatch, MalformedLineStopsWithLineNumber) {
    Outcome r = run("--batch --separator=.",
                    "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\nmains\t1\t2\n");
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.out, "ok\t696.6\t7.1\tГотов ...\n");
    EXPECT_EQ(r.err, "pik-calc: line 2: expected 9 tab-separated fields\n");
}

}  // namespace
