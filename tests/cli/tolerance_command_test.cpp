// pik-calc --tolerance through its process: the report and the JSON object,
// the same bytes for any --jobs, the progress bar on a terminal and nothing on
// stderr otherwise, and the errors.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "study_process.h"

namespace {

using pik_test::pik_calc;

// The tolerances use three notations: separate minus and plus figures, one figure with a percent
// sign, and one without. JsonObject expects no failed sample from this study, so widening a
// tolerance can break it: the plain C=20 of a later test does push samples out of range. The fixed
// seed lets separate runs be compared byte for byte.
const std::vector<std::string> kStudy = {"--separator=.",   "--source=capacitor",
                                         "--UC=250",        "--tolerance=C=-20/+0.05,L=5%,UC=10",
                                         "--samples=20000", "--seed=7"};

// The first list is taken by value, so kStudy itself stays unchanged. The additions go to the end,
// and the progress tests rely on this: their --samples=200000 follows the 20000 of kStudy and has
// to win.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(ToleranceOutput, SameBytesForAnyJobs) {
    for (const char* format : {"--distribution=uniform", "--distribution=normal"}) {
        const pik_test::Run one = pik_calc(with(kStudy, {format, "--jobs=1"}));
        ASSERT_EQ(one.status, 0) << one.err;
        EXPECT_EQ(one.err, "");
        // Neither 3 nor 15 divides 20000, so the samples cannot be shared out equally among the
        // jobs. The result must still not depend on who computed which sample.
        for (const char* jobs : {"--jobs=3", "--jobs=15"}) {
            EXPECT_EQ(pik_calc(with(kStudy, {format, jobs})).out, one.out) << format << jobs;
            EXPECT_EQ(pik_calc(with(kStudy, {format, jobs, "--json"})).out,
                      pik_calc(with(kStudy, {format, "--jobs=1", "--json"})).out)
                << format << jobs;
        }
    }
}

TEST(ToleranceOutput, JsonObject) {
    const pik_test::Run r = pik_calc(with(kStudy, {"--json"}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Not const, because references into it are taken below. Reading a missing key from a mutable
    // object yields null, which then fails the comparison.
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["samples"], 20000);
    EXPECT_EQ(j["seed"], 7);
    EXPECT_EQ(j["distribution"], "uniform");
    // The minus side is reported as a magnitude: -20 in the option becomes 20 here.
    EXPECT_EQ(j["tolerances"]["C"]["minus_pct"], 20);
    EXPECT_EQ(j["tolerances"]["C"]["plus_pct"], 0.05);
    EXPECT_EQ(j["tolerances"]["UC"]["plus_pct"], 10);
    // The nominal is the single run's --json object on the same texts.
    std::vector<std::string> nominal;
    for (const std::string& a : kStudy)
        if (a.starts_with("--separator") || a.starts_with("--source") || a.starts_with("--UC"))
            nominal.push_back(a);
    nominal.push_back("--json");
    EXPECT_EQ(j["nominal"], nlohmann::json::parse(pik_calc(nominal).out));
    EXPECT_EQ(j["nominal"]["outcome"], "ok");
    EXPECT_EQ(j["failed"], nlohmann::json::object());
    EXPECT_EQ(j["worst_case"]["complete"], true);
    EXPECT_EQ(j["worst_case"]["failing_corners"], nlohmann::json::array());
    for (const char* quantity : {"exact_peak_current_A", "exact_peak_time_s", "i2t_A2s"}) {
        nlohmann::json& s = j[quantity];
        // These are the seven ordered figures listed below, sd, and one more.
        ASSERT_EQ(s.size(), 9U) << quantity;
        const char* order[] = {"min", "p0.1", "p1", "p50", "p99", "p99.9", "max"};
        // Each figure is compared with its left neighbour, so six comparisons establish the whole
        // order from min to max.
        for (std::size_t i = 1; i < 7; ++i)
            EXPECT_LE(s[order[i - 1]].get<double>(), s[order[i]].get<double>()) << quantity;
        EXPECT_GT(s["sd"].get<double>(), 0) << quantity;
    }
    // The peak grows with UC and falls with C and L here, so the corners are known.
    nlohmann::json& w = j["worst_case"];
    EXPECT_EQ(w["highest_peak"]["corner"], nlohmann::json({{"C", "+"}, {"L", "-"}, {"UC", "+"}}));
    EXPECT_EQ(w["lowest_peak"]["corner"], nlohmann::json({{"C", "-"}, {"L", "+"}, {"UC", "-"}}));
    // The corner applies the full tolerance to the nominal: 250 V plus 10 % is 275 V.
    EXPECT_DOUBLE_EQ(w["highest_peak"]["inputs"]["UC"].get<double>(), 275);
    // Samples of the uniform distribution stay inside the box, and the peak moves in one direction
    // with each input, so no sample may go beyond the peaks found at the corners.
    EXPECT_GE(w["highest_peak"]["current_A"].get<double>(),
              j["exact_peak_current_A"]["max"].get<double>());
    EXPECT_LE(w["lowest_peak"]["current_A"].get<double>(),
              j["exact_peak_current_A"]["min"].get<double>());
}

TEST(ToleranceOutput, FailedSamplesCountedInTheReport) {
    const pik_test::Run r = pik_calc(
        {"--separator=.", "--source=capacitor", "--tolerance=C=20", "--samples=1000", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    // Failures are counted under the message of the check that rejected them. If the key were
    // absent, the conversion of null to int would throw and fail the test.
    const int failed = j["failed"]["Введите емкость батареи 100 ... 1000 мкФ"];
    EXPECT_GT(failed, 0);
    // The two counts must add up to the number requested, so no sample is lost or counted twice.
    EXPECT_EQ(j["passed"].get<int>() + failed, 1000);
    // Neither this run nor the JSON run gives a seed, so equal counts also require the default
    // seed to be the same from run to run.
    const pik_test::Run text =
        pik_calc({"--separator=.", "--source=capacitor", "--tolerance=C=20", "--samples=1000"});
    EXPECT_NE(text.out.find(std::to_string(failed) + "  "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Введите емкость батареи 100 ... 1000 мкФ"), std::string::npos);
}

// At the window's 220 V limit, +10 % fails the mains voltage check: the worst
// case over the box is unknown, and neither the report nor the object may
// offer the remaining corner as the highest peak.
TEST(ToleranceOutput, FailingCornerLeavesTheWorstCaseUnknown) {
    const std::vector<std::string> study = {"--separator=.", "--Ed=220", "--tolerance=Ed=10,R=5",
                                            "--samples=2000"};
    const pik_test::Run j = pik_calc(with(study, {"--json"}));
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json w = nlohmann::json::parse(j.out)["worst_case"];
    EXPECT_EQ(w["complete"], false);
    // Two inputs give 2 * 2 = 4 corners, and the two with Ed at its high end, 220 * 1.1 = 242 V,
    // are above the limit whatever R is.
    EXPECT_EQ(w["failed_corners"], 2);
    EXPECT_TRUE(w["highest_peak"].is_null());
    EXPECT_TRUE(w["lowest_peak"].is_null());
    ASSERT_EQ(w["failing_corners"].size(), 2U);
    for (std::size_t k = 0; k < 2; ++k) {  // Ed high, R low then high
        const nlohmann::json& c = w["failing_corners"][k];
        EXPECT_EQ(c["corner"], nlohmann::json({{"Ed", "+"}, {"R", k == 0 ? "-" : "+"}}));
        EXPECT_DOUBLE_EQ(c["inputs"]["Ed"].get<double>(), 242);
        EXPECT_EQ(c["reason"], "Введите действующее напряжение сети <= 220 В");
    }

    const pik_test::Run text = pik_calc(study);
    ASSERT_EQ(text.status, 0) << text.err;
    // Taken from the JSON run, so the text report of the same study has to state the same number
    // of failures.
    const long long failed =
        nlohmann::json::parse(j.out)["failed"]["Введите действующее напряжение сети <= 220 В"];
    const std::vector<std::string> out = pik_test::lines(text.out);
    ASSERT_GT(out.size(), 2U);
    // The first lines say how many failed, their share and why.
    const std::string head = std::to_string(failed) + " of 2000 samples (";
    // It has to stop the test on a mismatch, because the percentage is read below from the
    // position right after this prefix.
    ASSERT_TRUE(out[0].starts_with(head)) << text.out;
    EXPECT_TRUE(out[0].ends_with(" %) failed and are left out of the statistics:")) << out[0];
    // The share is failed * 100 / 2000, which is failed / 20: 1003 failures would be 50.15 %. The
    // conversion stops at the space before the percent sign, and 0.005 is the rounding error of
    // two decimals.
    EXPECT_NEAR(std::stod(out[0].substr(head.size())), failed / 20.0, 0.005) << out[0];
    EXPECT_NE(out[1].find("Введите действующее напряжение сети <= 220 В"), std::string::npos);
    // The failing corners are listed with their actual values: R- is its nominal less 5 %, and Ed+
    // is the 242 V from above.
    EXPECT_NE(text.out.find("Worst case over 4 corners: not known, 2 corners failed:\n"
                            "  Ed+ 242 V, R- 0.095 ohm: Введите"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("--ranges=open"), std::string::npos);
    EXPECT_EQ(text.out.find("highest peak"), std::string::npos) << text.out;
}

TEST(ToleranceOutput, ReportNamesUnitsAndCorners) {
    const pik_test::Run r = pik_calc(kStudy);
    ASSERT_EQ(r.status, 0) << r.err;
    // Three inputs with tolerances make 2 * 2 * 2 = 8 corners. The nominal peak is quoted with its
    // digits, so a change in rounding or in units shows up here.
    for (const char* part : {"20000 samples, seed 7, uniform", "Nominal: 208.4 A at 1.445 ms",
                             "current (A)", "time (ms)", "I2t (A2s)", "p99.9", "highest peak",
                             "lowest peak", "C+", "UC-", "Worst case over 8 corners"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

// --tolerance given twice adds the second's inputs to the first's, as one
// option listing them all would.
TEST(ToleranceOutput, RepeatedOptionCombines) {
    const std::vector<std::string> base = {"--separator=.", "--samples=500", "--seed=3"};
    const pik_test::Run one = pik_calc(with(base, {"--tolerance=R=5,L=-2/+8"}));
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.out.find("  L    -2 % / +8 %"), std::string::npos) << one.out;
    // Comparing the whole report covers the sampled statistics too, so splitting the option must
    // not change which random values each input receives.
    EXPECT_EQ(pik_calc(with(base, {"--tolerance=R=5", "--tolerance=L=-2/+8"})).out, one.out);
}

TEST(ProgressBar, OnATerminal) {
    const pik_test::Run r =
        pik_test::pik_calc_on_terminal(with(kStudy, {"--samples=200000", "--jobs=2"}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find('\r'), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("%"), std::string::npos) << r.err;
    // The total also shows that the later --samples took effect.
    EXPECT_NE(r.err.find("/200000 samples"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" left"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Exact peak of"), std::string::npos);
    // The report on stdout is the same as without a terminal.
    EXPECT_EQ(r.out, pik_calc(with(kStudy, {"--samples=200000", "--jobs=2"})).out);
}

TEST(ProgressBar, NothingWithoutATerminal) {
    // The sample count is that of the terminal test, so the silence cannot be put down to a
    // shorter study.
    const pik_test::Run r = pik_calc(with(kStudy, {"--samples=200000"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// The status is part of the case because the table mixes two kinds of failure: 64 for the study's
// options and 2 for the text of an input.
struct ErrorCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    std::string message_part;
};

class ToleranceErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ToleranceErrors, SayWhy) {
    const ErrorCase& c = GetParam();
    const pik_test::Run r = pik_calc(with({"--separator=."}, c.args));
    EXPECT_EQ(r.status, c.status);
    // A refused study leaves stdout empty, so a caller never receives part of a report.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
}

// InputInTwoOptions is the limit of combining repeated options: different inputs are merged, but L
// in both is an error and neither figure overrides the other. In NominalNotANumber the study's
// options are fine and the nominal text is not, which gives status 2.
INSTANTIATE_TEST_SUITE_P(
    Options, ToleranceErrors,
    ::testing::Values(
        ErrorCase{"UnknownInput", {"--tolerance=Q=5"}, 64, "unknown input 'Q'"},
        // An input the source does not use only trips its range check.
        ErrorCase{"CapacitanceOfTheMains",
                  {"--tolerance=C=5"},
                  64,
                  "--tolerance: the mains source does not use C"},
        ErrorCase{"MainsResistanceOfTheBank",
                  {"--source=capacitor", "--tolerance=UC=5,Ri=5"},
                  64,
                  "--tolerance: the capacitor source does not use Ri"},
        ErrorCase{"BadPercentage", {"--tolerance=C=5x"}, 64, "'5x' is not a valid"},
        ErrorCase{"NoSamples", {"--tolerance=R=5", "--samples=0"}, 64, "--samples must be"},
        ErrorCase{
            "TooManySamples", {"--tolerance=R=5", "--samples=10000001"}, 64, "--samples must be"},
        ErrorCase{"BadSeed", {"--tolerance=R=5", "--seed=-1"}, 64, "--seed must be"},
        ErrorCase{"BadDistribution",
                  {"--tolerance=R=5", "--distribution=lognormal"},
                  64,
                  "unknown distribution"},
        ErrorCase{"SamplesAlone", {"--samples=10"}, 64, "has no effect without '--tolerance'"},
        ErrorCase{"InputInTwoOptions",
                  {"--tolerance=C=5,L=5", "--tolerance=L=10"},
                  64,
                  "'L=10': the input is named twice"},
        ErrorCase{"NominalNotANumber",
                  {"--tolerance=R=5", "--R=x"},
                  2,
                  "'x' is not a valid floating point value."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
