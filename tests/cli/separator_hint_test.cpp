// A text that would be a number with the other decimal separator gets one
// hint on stderr per run, in every mode, and a "hint" key in --json records.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "process.h"

namespace {

using pik_test::run_pik_calc;

// Runs the program with numbers typed in the wrong decimal separator and counts the hints it
// gives. A table of modes runs under a comma locale and expects one hint on stderr however many
// texts are wrong, plus one "hint" key per JSON record. Two further tests cover texts that neither
// separator makes a number, and the opposite case of a comma typed under a full stop.
const std::string kHintUnderComma =
    "pik-calc: the decimal separator here is ','; for dot-decimal input pass --separator=.\n";
// A batch line of tab-separated fields, four of which hold a full stop and so are no numbers under
// a comma.
const std::string kDotLine = "mains\t0.1\t0.001\t220\t0.25\t30\t1000\t300\t0.15\n";

int count(const std::string& text, const std::string& part) {
    int n = 0;
    // Going on from at + 1 ends the search at the last match; npos stops the loop, so a missing
    // part gives 0.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct HintCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int status;
    int json_hints;  // records of stdout with a "hint" key
};

class SeparatorHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(SeparatorHint, OnceOnStderrWithTheStatusUnchanged) {
    const HintCase& c = GetParam();
    const auto r = run_pik_calc(c.args, c.input, "LC_ALL=ru_RU.UTF-8");
    EXPECT_EQ(r.status, c.status) << r.err;
    // Three bad batch lines still give 1, so the hint belongs to the run and not to the line.
    EXPECT_EQ(count(r.err, kHintUnderComma), 1) << r.err;
    // The searched text stops before the closing quote, leaving the rest of the hint open.
    EXPECT_EQ(count(r.out, "\"hint\":\"the decimal separator here is ','"), c.json_hints) << r.out;
}

// Batch and sweep rows expect status 0 although their lines cannot be calculated; the single and
// tolerance rows expect 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, SeparatorHint,
    ::testing::Values(
        HintCase{"SingleRun", {"--R=0.1"}, "", 2, 0},
        HintCase{"SingleRunJson", {"--R=0.1", "--json"}, "", 2, 1},
        HintCase{"BatchOfThreeDotLines", {"--batch"}, kDotLine + kDotLine + kDotLine, 0, 0},
        HintCase{
            "BatchJsonEachRecord", {"--batch", "--json", "--jobs=2"}, kDotLine + kDotLine, 0, 2},
        HintCase{"Sweep", {"--sweep=L=0,001:0,002:3", "--R=0.1"}, "", 0, 0},
        HintCase{"ToleranceNominal", {"--tolerance=L=5", "--L=0.001"}, "", 2, 0}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return info.param.name; });

// Swapping the separator in "1.2.3" gives "1,2,3", still no number, so advice to change it would
// mislead.
TEST(SeparatorHint, NoneForATextNoSeparatorWouldSave) {
    for (const std::string text : {"abc", "1.2.3", "0,1,2"}) {
        const auto r = run_pik_calc({"--R=" + text}, "", "LC_ALL=ru_RU.UTF-8");
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_EQ(r.err.find("decimal separator here"), std::string::npos) << text << ": " << r.err;
    }
}

TEST(SeparatorHint, CommaTextUnderAFullStop) {
    const auto r = run_pik_calc({"--R=0,1", "--separator=."});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("pik-calc: the decimal separator here is '.'; for comma-decimal input "
                         "pass --separator=,\n"),
              std::string::npos)
        << r.err;
}

}  // namespace
