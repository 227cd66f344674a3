// pik-calc --sweep through its process: rows against single runs on the same
// texts, the grid's order, the same bytes for any --jobs, and the errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "study_process.h"

namespace {

using pik_test::fields;
using pik_test::lines;
using pik_test::pik_calc;

// The names in swept must follow the order of the --sweep options in args, because the test builds
// the header from them and also turns a row's leading fields back into options by position. With
// {"C", "UC"}, field 0 becomes --C= and field 1 becomes --UC=.
struct RowsCase {
    std::string name;
    std::vector<std::string> args;   // the sweeps and the other inputs
    std::vector<std::string> swept;  // the swept option names, in order
};

class SweepRows : public ::testing::TestWithParam<RowsCase> {};

// Each row is what a single run on the row's texts prints: ok or check with
// its three lines, or error with the message a single run writes on stderr.
TEST_P(SweepRows, AgreeWithSingleRuns) {
    const RowsCase& c = GetParam();
    std::vector<std::string> args = c.args;
    // Added before the options are split below, so the single runs inherit the same decimal mark
    // as the sweep.
    args.push_back("--separator=.");
    const pik_test::Run sweep = pik_calc(args);
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    EXPECT_EQ(sweep.err, "");
    const std::vector<std::string> rows = lines(sweep.out);
    // Without a row after the header the loop below would not run at all, and the test would pass
    // having compared nothing.
    ASSERT_GT(rows.size(), 1U);
    std::string header;
    for (const std::string& name : c.swept) header.append(name).append("\t");
    EXPECT_EQ(rows[0], header + "outcome\tI0\tTmax\tstatus");

    // This keeps faulty texts too: --L=abc reaches the single run unchanged, so that run fails
    // with the same message the row has to carry.
    std::vector<std::string> fixed;  // the options that are not sweeps
    for (const std::string& a : args)
        if (!a.starts_with("--sweep=")) fixed.push_back(a);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string> f = fields(rows[i]);
        // The four extra columns are outcome, I0, Tmax and status. The split keeps empty fields,
        // so an error row with blank I0 and Tmax still has the full count. It must be an assertion
        // that stops the test, since f is indexed up to k + 3 below.
        ASSERT_EQ(f.size(), c.swept.size() + 4) << rows[i];
        std::vector<std::string> single = fixed;
        // The swept texts go back exactly as printed, with no conversion to a number, so a row has
        // to show a text that the program accepts as input and that leads to the same result.
        for (std::size_t j = 0; j < c.swept.size(); ++j)
            single.push_back("--" + c.swept[j] + "=" + f[j]);
        const pik_test::Run one = pik_calc(single);
        const std::size_t k = c.swept.size();
        // Status 2 marks a run that ended with a message instead of a result. The row holds that
        // message without its line end, hence the newline added for the comparison. Joining I0 and
        // Tmax gives an empty string only if both are empty.
        if (one.status == 2) {
            EXPECT_EQ(f[k], "error");
            EXPECT_EQ(f[k + 3] + "\n", one.err);
            EXPECT_EQ(f[k + 1] + f[k + 2], "");
        } else {
            EXPECT_EQ(f[k], one.status == 0 ? "ok" : "check") << rows[i];
            // The last three fields are the three lines of the single run's stdout, so they are
            // put back together with newlines and compared as one text. This holds for a failed
            // check as well as for a good result.
            EXPECT_EQ(f[k + 1] + "\n" + f[k + 2] + "\n" + f[k + 3] + "\n", one.out)
                << rows[i] << "\nthe single run's status " << one.status << ", stderr: " << one.err;
        }
    }
}

// The capacitor grid gives C = 50, 300, 550, 800, 1050 with four voltages each, so its outer C
// values fall outside the accepted 100 ... 1000 and yield check rows. The Ri sweep steps through
// -0.5, -0.25, 0, 0.25, 0.5 and so lands on zero itself. The lambda makes the case name part of
// the test name, so names must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Grids, SweepRows,
    ::testing::Values(
        RowsCase{"MainsResistance", {"--sweep=R=0.05:2:7"}, {"R"}},
        RowsCase{"MainsThirtyMsLogInductance", {"--TImp=30", "--sweep=L=0.0001:1:6:log"}, {"L"}},
        RowsCase{"CapacitorGridWithFailedChecks",
                 {"--source=capacitor", "--sweep=C=50:1050:5", "--sweep=UC=100:400:4"},
                 {"C", "UC"}},
        RowsCase{"ThroughZeroAndNegative", {"--sweep=Ri=-0.5:0.5:5"}, {"Ri"}},
        RowsCase{"ErrorInAnotherText", {"--L=abc", "--sweep=R=1:2:3"}, {"R"}},
        RowsCase{"ArithmeticFault", {"--sweep=R=1e3000:1e3001:2:log"}, {"R"}}),
    [](const auto& info) { return info.param.name; });

// With --json each line is the single run's --json object on the point's
// texts, whose "inputs" hold the swept texts; no header line.
TEST(SweepRows, JsonLinesAreSingleRunObjects) {
    const std::vector<std::string> fixed = {"--separator=.", "--source=capacitor", "--json"};
    std::vector<std::string> args = fixed;
    args.insert(args.end(), {"--sweep=R=0.5:3.5:4", "--sweep=C=90:1000:2"});
    const pik_test::Run r = pik_calc(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    // Four values of R times two of C, with no header to add.
    ASSERT_EQ(rows.size(), 8U);
    for (const std::string& row : rows) {
        const nlohmann::json j = nlohmann::json::parse(row);
        const nlohmann::json inputs = j["inputs"];
        ASSERT_TRUE(inputs.contains("R") && inputs.contains("C")) << row;
        std::vector<std::string> single = fixed;
        single.push_back("--R=" + inputs["R"].get<std::string>());
        single.push_back("--C=" + inputs["C"].get<std::string>());
        // Parsed objects are compared rather than text, so the order of keys and the spacing do
        // not matter here, while a missing or additional key does.
        EXPECT_EQ(j, nlohmann::json::parse(pik_calc(single).out)) << row;
    }
    EXPECT_EQ(nlohmann::json::parse(rows[0])["outcome"], "check");  // C = 90 uF
    // C is the second sweep and so changes fastest: the second row is still R = 0.5 but has C =
    // 1000, the upper end of the accepted range, which counts as inside.
    EXPECT_EQ(nlohmann::json::parse(rows[1])["outcome"], "ok");
}

TEST(SweepRows, TwoSweepsFirstSlowestWithExactDecimals) {
    const pik_test::Run r =
        pik_calc({"--separator=,", "--sweep=R=0,1:0,3:3", "--sweep=L=0,001:0,002:2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out);
    ASSERT_EQ(rows.size(), 7U);
    // L runs through both values before R moves on. The fields are compared as strings, so the
    // grid must print short decimals with the chosen comma. Adding 0.1 and 0.2 in binary floating
    // point would give 0.30000000000000004, which would not match 0,3.
    const char* expected[][2] = {{"0,1", "0,001"}, {"0,1", "0,002"}, {"0,2", "0,001"},
                                 {"0,2", "0,002"}, {"0,3", "0,001"}, {"0,3", "0,002"}};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::vector<std::string> f = fields(rows[i + 1]);
        EXPECT_EQ(f[0], expected[i][0]);
        EXPECT_EQ(f[1], expected[i][1]);
        EXPECT_EQ(f[2], "ok");
    }
}

// Shards by --point-range, concatenated in order, are the whole sweep.
TEST(SweepRows, PointRangesConcatenateToTheWholeSweep) {
    // The grid has 7 * 3 = 21 points. The ranges below are start:count, so 0:5, 5:1 and 6:15 cover
    // indexes 0 to 20 once each, including a shard of a single point.
    const std::vector<std::string> sweep = {"--separator=.", "--sweep=R=0.05:0.5:7",
                                            "--sweep=L=0.01:0.03:3"};
    // The first entry leaves the output as a table and the second switches to JSON lines. For the
    // table, equality with the whole run also requires the header to come from the first shard and
    // not from the later ones.
    for (const char* format : {"--jobs=2", "--json"}) {
        std::vector<std::string> whole = sweep;
        whole.push_back(format);
        const pik_test::Run all = pik_calc(whole);
        ASSERT_EQ(all.status, 0) << all.err;
        std::string joined;
        for (const char* range : {"--point-range=0:5", "--point-range=5:1", "--point-range=6:15"}) {
            std::vector<std::string> shard = whole;
            shard.push_back(range);
            const pik_test::Run r = pik_calc(shard);
            EXPECT_EQ(r.status, 0) << r.err;
            joined += r.out;
        }
        EXPECT_EQ(joined, all.out) << format;
    }
    // Three points have indexes 0 to 2, and a start of 1 with a count of 3 would need index 3. The
    // range is refused as a whole instead of being cut short.
    const pik_test::Run beyond =
        pik_calc({"--separator=.", "--sweep=R=1:2:3", "--point-range=1:3"});
    EXPECT_EQ(beyond.status, 64);
    EXPECT_NE(beyond.err.find("reaches beyond"), std::string::npos) << beyond.err;
}

// With limits each row says whether its point meets them all, by the figures
// of its own single run; a point that fails a check passes nothing.
TEST(SweepRows, PassColumnFromTheSingleRunsFigures) {
    // The points are C = 800, 900, 1000, 1100 and 1200. The last two are beyond the accepted 1000,
    // so they fail their check whatever their figures would be.
    const std::vector<std::string> args = {
        "--separator=.", "--source=capacitor", "--sweep=C=800:1200:5",
        "--limit=exact_peak.current_A<=245", "--limit=zeta>=0.115"};
    const pik_test::Run tsv = pik_calc(args);
    ASSERT_EQ(tsv.status, 0) << tsv.err;
    std::vector<std::string> json_args = args;
    json_args.push_back("--json");
    const std::vector<std::string> rows = pik_test::lines(tsv.out),
                                   objects = pik_test::lines(pik_calc(json_args).out);
    ASSERT_EQ(rows.size(), 6U);
    EXPECT_EQ(rows[0], "C\toutcome\tI0\tTmax\tstatus\tpass");
    int passing = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const nlohmann::json j = nlohmann::json::parse(objects[i - 1]);
        // The outcome has to be tested first: j is const, and reading a key from a const object
        // requires that the key exists. The short circuit means the figures are read only for a
        // point that passed its checks.
        const bool expected =
            j["outcome"] == "ok" && j["exact_peak"]["current_A"] <= 245.0 && j["zeta"] >= 0.115;
        passing += expected;
        EXPECT_EQ(j["pass"], expected) << objects[i - 1];
        // The table has a header and the JSON lines do not, so row i belongs to object i - 1. The
        // verdict is the last column.
        EXPECT_EQ(pik_test::fields(rows[i]).back(), expected ? "yes" : "no") << rows[i];
    }
    EXPECT_GT(passing, 0);
    EXPECT_EQ(passing, 1);  // 900 uF: 800 has too little damping, 1000 too much current
}

TEST(SweepRows, SameBytesForAnyJobs) {
    const std::vector<std::string> base = {"--separator=.", "--source=capacitor",
                                           "--sweep=R=0.01:3:150", "--sweep=L=1e-5:0.01:40:log"};
    std::vector<std::string> one = base, many = base;
    one.push_back("--jobs=1");
    many.push_back("--jobs=8");
    const pik_test::Run a = pik_calc(one), b = pik_calc(many);
    ASSERT_EQ(a.status, 0) << a.err;
    // 150 values of R times 40 of L make 6000 points, plus the header. Checking the count first
    // makes sure that the byte comparison is between two full outputs, not two truncated ones.
    EXPECT_EQ(lines(a.out).size(), 6001U);
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(b.status, 0);
}

// The message is searched for as a part of stderr, so a case needs to quote just the piece that
// identifies its error.
struct ErrorCase {
    std::string name;
    std::vector<std::string> args;
    std::string message_part;
};

class SweepErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SweepErrors, ExitSixtyFourBeforeAnyWork) {
    const ErrorCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--separator=.");
    const pik_test::Run r = pik_calc(args);
    EXPECT_EQ(r.status, 64);
    // Empty stdout means that not even the header was written: the options have to be rejected
    // before the first byte of output.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
}

// In TooManyPoints both counts are below the limit, but their product is 5000 * 2001 = 10005000,
// so the limit applies to the grid. The two cases with a text for a swept input place that text
// after and before its --sweep, so the refusal must not depend on the order of options.
INSTANTIATE_TEST_SUITE_P(
    Options, SweepErrors,
    ::testing::Values(
        ErrorCase{"UnknownName", {"--sweep=Rx=1:2:3"}, "unknown input 'Rx'"},
        // An input the source does not use would give identical rows.
        ErrorCase{"CapacitanceOfTheMains",
                  {"--sweep=C=100:1000:4"},
                  "--sweep: the mains source does not use C"},
        ErrorCase{"MainsVoltageOfTheBank",
                  {"--source=capacitor", "--sweep=R=1:2:2", "--sweep=Ed=100:200:3"},
                  "--sweep: the capacitor source does not use Ed"},
        ErrorCase{"FromNotANumber", {"--sweep=R=one:2:3"}, "'one' is not a valid"},
        ErrorCase{"CountBelowTwo", {"--sweep=R=1:2:1"}, "COUNT must be a whole number"},
        ErrorCase{"LogOverZero", {"--sweep=R=0:1:5:log"}, "above zero"},
        ErrorCase{
            "TooManyPoints", {"--sweep=R=1:2:5000", "--sweep=L=1:2:2001"}, "more than 10000000"},
        ErrorCase{"ThreeSweeps",
                  {"--sweep=R=1:2:2", "--sweep=L=1:2:2", "--sweep=Ed=1:2:2"},
                  "once or twice"},
        ErrorCase{"WithTolerance", {"--sweep=R=1:2:2", "--tolerance=C=10"}, "cannot be used with"},
        ErrorCase{"TextOfTheSweptInput",
                  {"--sweep=R=1:2:2", "--R=5"},
                  "option '--R' has no effect with '--sweep' over R"},
        ErrorCase{"TextOfTheSecondSweptInput",
                  {"--L=1", "--sweep=R=1:2:2", "--sweep=L=1:2:2"},
                  "option '--L' has no effect with '--sweep' over L"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
