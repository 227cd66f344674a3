// A study's figures are read from the analysis without building the --json
// object; each must be the number that object holds at the same path, or none
// where it holds null, for every numeric key of either source.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "calc/circuit.h"
#include "cli/analysis_keys.h"
#include "command/calculate.h"
#include "study/study_point.h"

namespace {

using pik::BankSwitch;
using pik::CircuitOptions;

struct FigureCase {
    const char* name;
    bool capacitor;
    const char* R;  // ohm
    const char* L;  // H
    BankSwitch bank_switch;
    int half_cycles;
};

class FigureFunctionTest : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FigureFunctionTest, EveryNumericKeyAsTheJsonObjectHoldsIt) {
    const FigureCase& c = GetParam();
    pik::InputTexts texts = pik::initial_texts(".");
    texts.R = c.R;
    texts.L = c.L;
    const pik::study::StudyPoint point = pik::study::calculate_point(texts, c.capacitor, ".", {});
    ASSERT_EQ(point.line.press.kind, pik::study::Press::Kind::Calculated);
    CircuitOptions circuit;
    circuit.bank_switch = c.bank_switch;
    circuit.half_cycles = c.half_cycles;

    const std::vector<std::string> keys = pik::cli::numeric_keys(c.capacitor);
    const nlohmann::ordered_json object =
        pik::cli::analysis_object(point.line.params, c.capacitor, circuit);
    // The keys backwards and one twice: each figure goes to its own place.
    std::vector<std::string> asked(keys.rbegin(), keys.rend());
    asked.push_back(keys.front());
    std::vector<std::optional<double>> figures;
    pik::cli::figure_function(asked, c.capacitor)(point.line.params, circuit, figures);

    ASSERT_EQ(figures.size(), asked.size());
    int without_number = 0;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        const std::optional<double> expected = pik::cli::number_at(object, asked[i]);
        EXPECT_EQ(figures[i], expected) << asked[i];
        if (!expected) ++without_number;
    }
    // Each key alone, with the parts of the analysis it does not need left out.
    for (const std::string& key : keys) {
        std::vector<std::optional<double>> alone;
        pik::cli::figure_function({key}, c.capacitor)(point.line.params, circuit, alone);
        ASSERT_EQ(alone.size(), 1U);
        EXPECT_EQ(alone[0], pik::cli::number_at(object, key)) << key << " alone";
    }
    // Every case but the plain mains has keys that do not apply (null in the
    // object), so the comparison covers figures without a number too.
    if (c.capacitor) {
        EXPECT_GT(without_number, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FigureFunctionTest,
    ::testing::Values(
        FigureCase{"mains_one_half_cycle", false, "0.1", "0.001", BankSwitch::Gap, 0},
        FigureCase{"mains_three_half_cycles", false, "0.5", "0.01", BankSwitch::Gap, 3},
        FigureCase{"bank_oscillatory_gap", true, "0.1", "0.001", BankSwitch::Gap, 0},
        FigureCase{"bank_overdamped_gap", true, "20", "0.001", BankSwitch::Gap, 0},
        FigureCase{"bank_oscillatory_thyristor", true, "0.1", "0.001", BankSwitch::Thyristor, 0},
        FigureCase{"bank_oscillatory_crowbar", true, "0.1", "0.001", BankSwitch::Crowbar, 0}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return info.param.name; });

}  // namespace
