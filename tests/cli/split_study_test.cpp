// pik-calc's limits and yield, and a tolerance study split by index ranges:
// shards written with --sample-range, merged by --tolerance-report, give the
// whole run's report byte for byte; files that are not one study's every
// sample once are refused (exit 65).

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study_process.h"

namespace {

using pik_test::pik_calc;

// Takes `args` by value, so `kStudy` itself stays unchanged. The additions go last, which matters
// where an option is given again: the study of another seed passes `--seed=12` after the
// `--seed=11` of `kStudy` and relies on the later one counting.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A bank study with samples failing the capacitance check (C up to 1100 uF),
// a limit on one of the three figures and one on a further figure.
const std::vector<std::string> kStudy = {"--separator=.",
                                         "--source=capacitor",
                                         "--UC=250",
                                         "--C=1000",
                                         "--tolerance=C=10,L=5,UC=10",
                                         "--samples=6000",
                                         "--seed=11",
                                         "--limit=exact_peak.current_A<=225",
                                         "--limit=zeta>=0.115"};

// Owns the files on disk, not just their names: they go when the object does, also when a failed
// ASSERT leaves the test early. It must therefore outlive every run that reads them.
struct Shards {
    std::vector<std::string> files;
    ~Shards() {
        // The result of the removal is ignored, so a shard whose run failed before creating its
        // file does no harm here.
        for (const std::string& f : files) std::remove(f.c_str());
    }
};

// Writes the shards [first, first + count) as files.
Shards write_shards(const std::vector<std::pair<int, int>>& ranges) {
    Shards s;
    for (const auto& [first, count] : ranges) {
        // The name is recorded before the run, so the destructor also clears up after a run that
        // fails. First and count are both in the name, which keeps the shards of one call apart:
        // {4000, 2000} gives "shard4000_2000".
        s.files.push_back(
            pik_test::temp_file("shard" + std::to_string(first) + "_" + std::to_string(count)));
        // Three jobs here, against the default in the whole run: the number of threads must not
        // show in the rows or in the merged report.
        const pik_test::Run r = pik_calc(
            with(kStudy, {"--sample-range=" + std::to_string(first) + ":" + std::to_string(count),
                          "--samples-out=" + s.files.back(), "--jobs=3"}));
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void. After a failure the remaining shards are still written.
        EXPECT_EQ(r.status, 0) << r.err;
        // A run of a range prints no report, unlike a whole run with `--samples-out`, which prints
        // it as usual.
        EXPECT_EQ(r.out, "");
    }
    return s;
}

TEST(SplitStudy, MergedShardsGiveTheWholeRunsReport) {
    const pik_test::Run text = pik_calc(kStudy), json = pik_calc(with(kStudy, {"--json"}));
    ASSERT_EQ(text.status, 0) << text.err;
    // Uneven shards, given out of order.
    const Shards shards = write_shards({{4000, 2000}, {0, 1}, {1, 2999}, {3000, 1000}});
    // A copy of the names only; `shards` stays in scope to keep the files in place.
    const std::vector<std::string> files = shards.files;
    // None of the options in `kStudy` are repeated, so what the report says of the study has to
    // come from the files.
    const pik_test::Run merged = pik_calc(with({"--tolerance-report"}, files));
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, text.out);
    EXPECT_EQ(pik_calc(with({"--tolerance-report", "--json", "--jobs=1"}, files)).out, json.out);

    // A whole run's samples file is one shard of its own, and the same rows.
    const std::string whole = pik_test::temp_file("whole");
    EXPECT_EQ(pik_calc(with(kStudy, {"--samples-out=" + whole})).out, text.out);
    std::string concatenated;
    // Back in index order: these start at samples 0, 1, 3000 and 4000.
    for (const std::string& f : {files[1], files[2], files[3], files[0]}) {
        const std::vector<std::string> l = pik_test::lines(pik_test::slurp(f));
        // Each file opens with two lines that are not samples, the second naming the columns. They
        // are kept from the first file alone, while `concatenated` is still empty; later files
        // start at their third line.
        for (std::size_t i = concatenated.empty() ? 0 : 2; i < l.size(); ++i)
            concatenated.append(l[i]).push_back('\n');
    }
    EXPECT_EQ(pik_test::slurp(whole), concatenated);
    EXPECT_EQ(pik_calc({"--tolerance-report", whole}).out, text.out);
    std::remove(whole.c_str());
}

// The yield and the counts per limit, recounted from the samples file's own
// figures; samples that failed the check count against every limit.
TEST(Limits, YieldCountsTheSamplesMeetingEveryLimit) {
    // One run gives both the JSON and the samples file, so the recount below is of the very
    // samples the report counted.
    const std::string file = pik_test::temp_file("limits");
    const pik_test::Run r = pik_calc(with(kStudy, {"--json", "--samples-out=" + file}));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    const std::vector<std::string> rows = pik_test::lines(pik_test::slurp(file));
    std::remove(file.c_str());
    // Two leading lines and 6000 samples; a sample that fails the check still has its row.
    ASSERT_EQ(rows.size(), 6002U);
    const std::vector<std::string> header = pik_test::fields(rows[1]);
    // Pins the column order, since the loop below reads by position: 4 is the outcome, 5 the peak
    // current, 8 zeta.
    EXPECT_EQ(header,
              (std::vector<std::string>{"index", "C", "L", "UC", "outcome", "exact_peak.current_A",
                                        "exact_peak.time_s", "i2t_A2s", "zeta"}));
    long long met = 0, over_current = 0, under_zeta = 0, failed = 0;
    for (std::size_t i = 2; i < rows.size(); ++i) {
        const std::vector<std::string> f = pik_test::fields(rows[i]);
        ASSERT_EQ(f.size(), 9U);
        if (f[4] != "ok") {
            // Counted against both limits and skipped before any figure of the row is parsed.
            ++failed, ++over_current, ++under_zeta;
            continue;
        }
        const bool current_ok = std::stod(f[5]) <= 225, zeta_ok = std::stod(f[8]) >= 0.115;
        // A sample may miss both limits and then adds one to each count, so the two counts and
        // `met` need not add up to 6000.
        over_current += !current_ok;
        under_zeta += !zeta_ok;
        met += current_ok && zeta_ok;
    }
    // These three keep the recount from being trivial: some samples fail the check, some meet both
    // limits, and some pass the check yet miss a limit.
    EXPECT_GT(failed, 0);
    EXPECT_GT(met, 0);
    EXPECT_LT(met, 6000 - failed);
    EXPECT_EQ(j["yield"]["samples"], 6000);
    EXPECT_EQ(j["yield"]["met"], met);
    // The share is of all 6000 samples, failed ones included, not of those that passed the check.
    EXPECT_DOUBLE_EQ(j["yield"]["share"].get<double>(), met / 6000.0);
    EXPECT_LT(j["yield"]["wilson95_low"].get<double>(), met / 6000.0);
    EXPECT_GT(j["yield"]["wilson95_high"].get<double>(), met / 6000.0);
    // The keys are the limits as typed after `--limit=`. A braced list of pairs that each start
    // with a string becomes a JSON object, not an array.
    EXPECT_EQ(j["failed_limits"], nlohmann::json({{"exact_peak.current_A<=225", over_current},
                                                  {"zeta>=0.115", under_zeta}}));
    // Some corner with C at +10 % fails the check: no worst case, and those
    // corners meet no limit.
    EXPECT_EQ(j["worst_case"]["complete"], false);
    EXPECT_EQ(j["worst_case"]["failing_corners"][0]["meets_limits"], false);

    const pik_test::Run text = pik_calc(kStudy);
    EXPECT_NE(text.out.find("Limits met by " + std::to_string(met) + " of 6000 samples: yield "),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find(std::to_string(under_zeta) + " "), std::string::npos);
}

// Corners of a complete box say whether they meet the limits.
TEST(Limits, CornersPassOrFail) {
    // Only UC varies, from 225 to 275 V, and C stays at 900 with no tolerance, so the box is
    // complete, unlike that of `kStudy`.
    const pik_test::Run r =
        pik_calc({"--separator=.", "--source=capacitor", "--UC=250", "--C=900", "--tolerance=UC=10",
                  "--samples=100", "--limit=exact_peak.current_A<=200", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json w = nlohmann::json::parse(r.out)["worst_case"];
    ASSERT_EQ(w["complete"], true);
    const double high = w["highest_peak"]["current_A"], low = w["lowest_peak"]["current_A"];
    // The limit of 200 has to lie between the two corners, or they could not give opposite
    // verdicts below.
    ASSERT_TRUE(low < 200 && high > 200) << low << " " << high;
    EXPECT_EQ(w["highest_peak"]["meets_limits"], false);
    // A corner lists the limits it misses as an array; the yield's `failed_limits` is an object
    // with counts.
    EXPECT_EQ(w["highest_peak"]["failed_limits"], nlohmann::json({"exact_peak.current_A<=200"}));
    EXPECT_EQ(w["lowest_peak"]["meets_limits"], true);
}

// `name` becomes part of the test's name, so it must be unique and hold only letters and digits.
struct FileFault {
    std::string name;
    std::vector<std::pair<int, int>> ranges;
    std::string message_part;
};

class BadShards : public ::testing::TestWithParam<FileFault> {};

// Each shard is valid by itself, as `write_shards` checks; only the merge is refused, and with no
// partial report on standard output.
TEST_P(BadShards, ExitSixtyFiveNamingWhat) {
    const Shards shards = write_shards(GetParam().ranges);
    const pik_test::Run r = pik_calc(with({"--tolerance-report"}, shards.files));
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
}

// Ranges are first and count, while the messages name the last sample inclusively. {0, 1000} ends
// at 999 and the next starts at 3000, leaving 1000 to 2999; {0, 4000} ends at 3999, so a start at
// 3990 repeats ten samples.
INSTANTIATE_TEST_SUITE_P(
    Merge, BadShards,
    ::testing::Values(
        FileFault{"Missing", {{0, 1000}, {3000, 3000}}, "samples missing: 1000 to 2999"},
        FileFault{"Doubled", {{0, 4000}, {3990, 2010}}, "samples given twice: 3990 to 3999"}),
    [](const auto& info) { return info.param.name; });

TEST(BadShards, AnotherStudysFileIsRefused) {
    // The two ranges, 0 to 2999 and 3000 to 5999, fit together exactly, so the seed is the only
    // ground for refusal.
    const Shards shards = write_shards({{0, 3000}});
    const std::string other = pik_test::temp_file("other");
    ASSERT_EQ(
        pik_calc(with(kStudy, {"--seed=12", "--sample-range=3000:3000", "--samples-out=" + other}))
            .status,
        0);
    const pik_test::Run r = pik_calc({"--tolerance-report", shards.files[0], other});
    std::remove(other.c_str());
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find("another study"), std::string::npos) << r.err;
    // A file that cannot be opened is an input/output failure, exit 74, as distinct from the 65
    // for files whose contents do not fit.
    const pik_test::Run none = pik_calc({"--tolerance-report", "/nonexistent/samples"});
    EXPECT_EQ(none.status, 74) << none.err;
}

struct UsageCase {
    std::string name;
    std::vector<std::string> args;
    std::string message_part;
};

class SplitUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(SplitUsage, ExitSixtyFour) {
    const pik_test::Run r = pik_calc(with({"--separator=."}, GetParam().args));
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(GetParam().message_part), std::string::npos) << r.err;
}

// Each case is meant to have a single fault. The range cases give `--samples-out=x` so that its
// absence is not what gets reported, and 90:11 would end at sample 100, one past the last of 100
// samples, which is 99. `zeta` is a valid key in `kStudy`, but these cases name no capacitor
// source.
INSTANTIATE_TEST_SUITE_P(
    Options, SplitUsage,
    ::testing::Values(
        UsageCase{
            "UnknownLimitKey", {"--tolerance=R=5", "--limit=peak_A<=5"}, "unknown key 'peak_A'"},
        UsageCase{
            "KeyOfTheOtherSource", {"--tolerance=R=5", "--limit=zeta<=1"}, "unknown key 'zeta'"},
        UsageCase{
            "TextIsNoFigure", {"--tolerance=R=5", "--limit=regime<=1"}, "unknown key 'regime'"},
        UsageCase{"LimitWithoutOperator", {"--tolerance=R=5", "--limit=i2t_A2s=5"}, "KEY<=VALUE"},
        UsageCase{"LimitOnASingleRun", {"--limit=i2t_A2s<=5"}, "has no effect"},
        UsageCase{"RangeWithoutFile", {"--tolerance=R=5", "--sample-range=0:10"}, "--samples-out"},
        UsageCase{"RangeBeyondTheStudy",
                  {"--tolerance=R=5", "--samples=100", "--sample-range=90:11", "--samples-out=x"},
                  "reaches beyond"},
        UsageCase{"RangeNotANumber",
                  {"--tolerance=R=5", "--sample-range=a:10", "--samples-out=x"},
                  "FIRST:COUNT"},
        UsageCase{"ReportWithoutFiles", {"--tolerance-report"}, "needs one or more"},
        UsageCase{"FileWithoutReport", {"somefile"}, "unexpected argument 'somefile'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
