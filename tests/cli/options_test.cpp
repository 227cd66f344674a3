// The option table in process: what a command line parses into, and --help
// naming every option the table holds.

#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/usage.h"

namespace {

using pik::cli::Mode;
using pik::cli::Options;
using pik::cli::parse_options;

TEST(OptionTable, HelpNamesEveryOption) {
    const std::string usage = pik::cli::kUsage;
    for (const std::string& name : pik::cli::option_names()) {
        bool listed = false;
        for (char after : {'=', ' ', ',', '\n'})
            listed = listed || usage.find(" " + name + after) != std::string::npos;
        EXPECT_TRUE(listed) << name << " is missing from --help";
    }
}

TEST(OptionTable, TextsKeepTheirOrderAndTheLastOneWins) {
    const Options o = parse_options({"--R=1", "--L", "2", "--R", "-3", "--source", "capacitor"});
    EXPECT_EQ(o.mode, Mode::Single);
    EXPECT_TRUE(o.capacitor);
    ASSERT_EQ(o.texts.size(), 3u);
    const pik::InputTexts texts = pik::cli::input_texts(o, ",");
    EXPECT_EQ(texts.R, "-3");
    EXPECT_EQ(texts.L, "2");
    EXPECT_EQ(texts.Ri, "0,25");  // the initial text, with the separator given
}

TEST(OptionTable, BatchModeWithItsOptions) {
    const Options o = parse_options({"--jobs", "6", "--batch", "--json", "--separator=,"});
    EXPECT_EQ(o.mode, Mode::Batch);
    EXPECT_EQ(o.jobs, 6u);
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.separator, ",");
}

// --solve selects its mode and takes its value as the next argument too;
// --target goes with it. --sensitivity selects its own.
TEST(OptionTable, GoalSeekAndSensitivityModes) {
    const Options solve =
        parse_options({"--source=capacitor", "--solve", "C=100:1000", "--target=zeta=1", "--json"});
    EXPECT_EQ(solve.mode, Mode::Solve);
    EXPECT_EQ(solve.solve, "C=100:1000");
    EXPECT_EQ(solve.target, "zeta=1");
    EXPECT_TRUE(solve.json);
    const Options sensitivity = parse_options({"--sensitivity", "--R=2", "--ranges=open"});
    EXPECT_EQ(sensitivity.mode, Mode::Sensitivity);
    EXPECT_FALSE(sensitivity.solve.has_value());
}

TEST(OptionTable, HelpAndVersionSkipTheModeChecks) {
    EXPECT_TRUE(parse_options({"--batch", "--R=1", "--help"}).help);
    EXPECT_TRUE(parse_options({"--waveform", "--batch", "--version"}).version);
}

}  // namespace
