// pik-calc --json for the generalised circuits against reference values
// computed independently of PIK (a separate ODE integration of the switched
// bank), and against the energy and charge balances of each switch.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using nlohmann::json;

json run_json(std::vector<std::string> args) {
    args.insert(args.begin(), {"--separator=.", "--json"});
    const pik_test::Outcome r = pik_test::run_pik_calc(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

// One expected value: the key path, the value and the relative tolerance;
// a null value expects null with `reason` under "unavailable".
struct Expected {
    std::string path;
    double value;
    double relative;
    const char* reason = nullptr;
};

struct SwitchCase {
    std::string name;
    std::vector<std::string> args;
    std::vector<Expected> expected;
    friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class BankSwitchJson : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(BankSwitchJson, MatchesTheIndependentReference) {
    const SwitchCase& c = GetParam();
    std::vector<std::string> args = {"--source=capacitor"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const json j = run_json(args);
    for (const Expected& e : c.expected) {
        const json& v = j[json::json_pointer("/" + e.path)];
        if (e.reason != nullptr) {
            EXPECT_TRUE(v.is_null()) << e.path;
            EXPECT_EQ(j["unavailable"].value(e.path, ""), e.reason) << e.path;
            continue;
        }
        ASSERT_TRUE(v.is_number()) << e.path << ": " << v;
        EXPECT_NEAR(v.get<double>(), e.value, std::abs(e.value) * e.relative) << e.path;
    }
    // The switch shown under "inputs" is the one calculated.
    EXPECT_EQ(j["inputs"]["switch"], c.args.empty() ? "gap" : c.args[0].substr(9));
}

// The window's initial bank: R 0.1, L 0.001, C 1000 uF, UC 300, RiC 0.15.
INSTANTIATE_TEST_SUITE_P(
    InitialBank, BankSwitchJson,
    ::testing::Values(SwitchCase{"Gap",
                                 {"--switch=gap"},
                                 {{"i2t_A2s", 180, 1e-5},
                                  {"abs_charge_C", 1.5356, 5e-5},
                                  {"charge_C", 0.3, 1e-6},
                                  {"reversal", 0.67314, 1e-5},
                                  {"bank_voltage_min_V", -201.94, 5e-5},
                                  {"reverse_current_peak_A", -168.32, 5e-5},
                                  {"ring_frequency_Hz", 157.91, 5e-5},
                                  {"conduction_end_s", 0, 0, "not this switch"},
                                  {"crowbar_time_s", 0, 0, "not this switch"}}},
                      SwitchCase{"Thyristor",
                                 {"--switch=thyristor"},
                                 {{"conduction_end_s", 3.1664e-3, 5e-5},
                                  {"i2t_A2s", 98.439, 1e-5},
                                  {"charge_C", 0.50194, 1e-5},
                                  {"bank_voltage_left_V", -201.94, 5e-5},
                                  {"reverse_current_peak_A", 0, 0, "not this switch"}}},
                      SwitchCase{"Crowbar",
                                 {"--switch=crowbar"},
                                 {{"crowbar_time_s", 1.7095e-3, 5e-5},
                                  {"crowbar_current_A", 242.28, 5e-5},
                                  {"i2t_A2s", 180, 1e-5},
                                  {"diode_i2t_A2s", 117.40, 5e-5},
                                  {"charge_C", 1.2691, 5e-5},
                                  {"reversal", 0, 0},
                                  {"bank_voltage_left_V", 0, 0, "not this switch"}}},
                      // An aperiodic discharge never reaches a zero: every switch is a gap.
                      SwitchCase{"ThyristorOnAperiodic",
                                 {"--switch=thyristor", "--R=3"},
                                 {{"charge_C", 0.3, 1e-6},
                                  {"i2t_A2s", 0.5 * 0.001 * 300 * 300 / 3.15, 1e-6},
                                  {"ring_frequency_Hz", 0, 0, "aperiodic discharge"}}}),
    [](const auto& info) { return info.param.name; });

// Beyond the window's ranges the balances hold as they do within them:
// a gap or a crowbar gives the bank's whole energy to Rt and its whole
// charge through the load (Rt I2t = C UC^2 / 2, Q = C UC for the gap).
TEST(OpenRangeBank, EnergyAndChargeBalances) {
    const double c = 0.41, uc = 4000, rt = 0.1 + 0.15;
    for (const char* sw : {"--switch=gap", "--switch=crowbar"}) {
        const json j =
            run_json({"--source=capacitor", "--ranges=open", "--C=410000", "--UC=4000", sw});
        EXPECT_NEAR(rt * j["i2t_A2s"].get<double>(), 0.5 * c * uc * uc, 1e-6 * c * uc * uc) << sw;
        EXPECT_EQ(j["inputs"]["ranges"], "open");
        EXPECT_EQ(j["inputs"]["C"], "410000");
    }
    const json gap = run_json({"--source=capacitor", "--ranges=open", "--C=410000", "--UC=4000"});
    EXPECT_NEAR(gap["charge_C"].get<double>(), c * uc, 1e-6 * c * uc);
}

// The mains inputs are described as calculated, and at 50 Hz, 0 degrees and
// TImp's half-cycles the circuit is the window's, number for number.
TEST(MainsCircuitJson, InputsAndTheWindowsCircuit) {
    const json window = run_json({"--TImp=30"});
    const json given = run_json({"--half-cycles=2", "--frequency=50", "--firing-angle=0"});
    EXPECT_EQ(given["inputs"]["half_cycles"], 2);
    EXPECT_EQ(window["inputs"]["half_cycles"], 2);
    for (const char* key : {"exact_peak", "peak", "i2t_A2s", "charge_C", "texts"})
        EXPECT_EQ(given[key], window[key]) << key;
    const json sixty = run_json({"--frequency=60", "--firing-angle=60"});
    EXPECT_EQ(sixty["inputs"]["frequency_Hz"], 60.0);
    EXPECT_EQ(sixty["inputs"]["firing_angle_deg"], 60.0);
    // The switch closes at 60/(360 * 60) s: the peak comes after it, within the half-cycle.
    const double t = sixty["exact_peak"]["time_s"].get<double>();
    EXPECT_GT(t, 60.0 / (360 * 60));
    EXPECT_LT(t, 1.0 / 120);
    // The whole pulse holds at least the span's I2t.
    EXPECT_GE(sixty["i2t_A2s"].get<double>(), sixty["span"]["i2t_A2s"].get<double>());
}

}  // namespace
