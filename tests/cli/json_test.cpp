// pik-calc --json, --batch --json and --waveform through the process.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "../calc/reference_quadrature.h"
#include "process.h"

namespace {

using nlohmann::json;
using pik_test::lines_of;
using pik_test::Outcome;
using pik_test::run_pik_calc;

std::vector<std::string> with_args(std::vector<std::string> args, const std::string& extra) {
    args.push_back(extra);
    return args;
}

// The top-level keys of a run as docs/reference/json.md lists them, in its
// order: the rows of the run's table whose key has no dot, without those
// written only on some records ("only when", "only on"), the mains' or the
// bank's own ("mains only", "capacitor ... only") kept for that source.
std::vector<std::string> reference_run_keys(bool capacitor) {
    std::ifstream in(PIK_JSON_REFERENCE);
    EXPECT_TRUE(in) << PIK_JSON_REFERENCE;
    std::vector<std::string> keys;
    bool in_run = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) in_run = line.starts_with("## A run");
        if (!in_run || !line.starts_with("| `")) continue;
        const std::size_t end = line.find('`', 3);
        const std::string key = line.substr(3, end - 3);
        if (key.find('.') != std::string::npos) continue;
        const std::size_t meaning = line.rfind(" | ");
        const std::string what = line.substr(meaning + 3);
        if (what.starts_with("only")) continue;
        const std::string first_clause = what.substr(0, what.find(':'));
        const bool only = first_clause.ends_with(" only");
        if (only && first_clause.starts_with("mains") && capacitor) continue;
        if (only && first_clause.starts_with("capacitor") && !capacitor) continue;
        keys.push_back(key);
    }
    EXPECT_GT(keys.size(), 20u) << "the reference's run table was not found";
    return keys;
}

struct JsonCase {
    std::string name;
    std::vector<std::string> args;
    int status;
    const char* outcome;
};

class PikCalcJson : public ::testing::TestWithParam<JsonCase> {};

// The object holds the three boxes' texts exactly as the three-line output
// writes them, the error text as stderr does, and every key of its source.
TEST_P(PikCalcJson, AgreesWithTheThreeLineOutput) {
    const JsonCase& c = GetParam();
    const Outcome plain = run_pik_calc(c.args);
    const Outcome r = run_pik_calc(with_args(c.args, "--json"));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(plain.status, c.status);
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(r.out.ends_with("}\n")) << r.out;
    EXPECT_EQ(lines_of(r.out).size(), 1u);
    const json j = json::parse(r.out);
    EXPECT_EQ(j["outcome"], c.outcome);
    const bool capacitor = j["source"] == "capacitor";
    EXPECT_EQ(j["source"], capacitor ? "capacitor" : "mains");
    if (std::string(c.outcome) == "error") {
        EXPECT_EQ(j["texts"]["error"].get<std::string>() + "\n", plain.err);
        EXPECT_EQ(j["texts"]["I0"], "");
        EXPECT_EQ(j["texts"]["status"], "Готов ...");
    } else {
        const std::vector<std::string> three = lines_of(plain.out);
        ASSERT_EQ(three.size(), 3u);
        EXPECT_EQ(j["texts"]["I0"], three[0]);
        EXPECT_EQ(j["texts"]["Tmax"], three[1]);
        EXPECT_EQ(j["texts"]["status"], three[2]);
        EXPECT_FALSE(j["texts"].contains("error"));
    }
    // Every key of the source, in the order the reference gives them.
    const nlohmann::ordered_json in_order = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> written;
    for (const auto& item : in_order.items()) written.push_back(item.key());
    EXPECT_EQ(written, reference_run_keys(capacitor));
    if (std::string(c.outcome) == "ok") {
        // Only the bank's switching values that do not apply, and the coil's
        // heating without a wire, have no number.
        for (const auto& [key, reason] : j["unavailable"].items())
            EXPECT_TRUE(reason == "not this switch" || reason == "aperiodic discharge" ||
                        reason == "no coil wire given")
                << key;
        // The exact maximum is never below the best grid sample.
        EXPECT_GE(j["exact_peak"]["current_A"].get<double>(), j["peak"]["current_A"].get<double>());
        EXPECT_TRUE(j["load_energy_J"].is_number());
    } else {
        for (const char* key :
             {"peak", "exact_peak", "i2t_A2s", "regime", "i2t_10ms_A2s", "di_dt_max_A_per_s"}) {
            EXPECT_TRUE(j[key].is_null()) << key;
            EXPECT_TRUE(j["unavailable"].contains(key)) << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PikCalcJson,
    ::testing::Values(
        JsonCase{"Mains10ms", {"--separator=."}, 0, "ok"},
        JsonCase{"Mains30ms", {"--separator=.", "--TImp=30"}, 0, "ok"},
        JsonCase{"CapacitorOscillatory", {"--separator=.", "--source=capacitor"}, 0, "ok"},
        JsonCase{"CapacitorOverdamped", {"--separator=.", "--source=capacitor", "--R=3"}, 0, "ok"},
        JsonCase{"CommaSeparator",
                 {"--separator=,", "--R=0,2", "--L=0,001", "--Ri=0,25", "--RiC=0,15"},
                 0,
                 "ok"},
        JsonCase{"FailedCheck", {"--separator=.", "--source=capacitor", "--UC=400"}, 1, "check"},
        JsonCase{"NotANumber", {"--separator=.", "--L=abc"}, 2, "error"},
        JsonCase{"ArithmeticFault", {"--separator=.", "--R=1e3000"}, 2, "error"}),
    [](const auto& info) { return info.param.name; });

double number(const json& j, const char* key) { return j[key].get<double>(); }

// Reference values computed independently of PIK's code (closed forms and a
// separate quadrature), for the initial texts and a critically damped bank.
TEST(PikCalcJsonValues, MatchReferenceValuesAndIdentities) {
    const json mains10 = json::parse(run_pik_calc({"--separator=.", "--json"}).out);
    EXPECT_NEAR(mains10["exact_peak"]["current_A"].get<double>(), 696.68, 0.005);
    EXPECT_NEAR(mains10["exact_peak"]["time_s"].get<double>(), 7.1332e-3, 5e-8);
    EXPECT_NEAR(number(mains10, "i2t_A2s"), 3503, 0.5);
    EXPECT_NEAR(number(mains10, "charge_C"), 8.911, 5e-4);
    EXPECT_EQ(mains10["regime"], "mains");
    EXPECT_DOUBLE_EQ(number(mains10, "rs_ohm"), 0.35);
    EXPECT_DOUBLE_EQ(number(mains10, "tau_s"), 0.001 / 0.35);
    EXPECT_DOUBLE_EQ(number(mains10, "load_energy_J"), 0.1 * number(mains10, "i2t_A2s"));
    EXPECT_DOUBLE_EQ(mains10["peak"]["time_s"].get<double>(), 0.0071);

    const json mains30 = json::parse(run_pik_calc({"--separator=.", "--json", "--TImp=30"}).out);
    EXPECT_NEAR(mains30["exact_peak"]["current_A"].get<double>(), 710.67, 0.005);
    EXPECT_NEAR(mains30["exact_peak"]["time_s"].get<double>(), 27.051e-3, 5e-7);
    EXPECT_NEAR(number(mains30, "i2t_A2s"), 7140, 0.5);

    const json bank =
        json::parse(run_pik_calc({"--separator=.", "--json", "--source=capacitor"}).out);
    EXPECT_EQ(bank["regime"], "oscillatory");
    EXPECT_NEAR(bank["exact_peak"]["current_A"].get<double>(), 250.05, 0.005);
    EXPECT_NEAR(bank["exact_peak"]["time_s"].get<double>(), 1.4569e-3, 5e-8);
    EXPECT_NEAR(number(bank, "i2t_A2s"), 180.0, 0.05);
    EXPECT_NEAR(number(bank, "charge_C"), 0.3, 1e-6);  // Q = C UC: the bank empties
    const double rt = 0.1 + 0.15, rcrit = 2 * std::sqrt(0.001 / 0.001);
    EXPECT_DOUBLE_EQ(number(bank, "rt_ohm"), rt);
    EXPECT_DOUBLE_EQ(number(bank, "rcrit_ohm"), rcrit);
    EXPECT_DOUBLE_EQ(number(bank, "zeta"), rt / rcrit);
    EXPECT_DOUBLE_EQ(number(bank, "bank_energy_J"), 0.5 * 0.001 * 300 * 300);
    // Energy balance: the bank's energy all ends as heat in Rt.
    EXPECT_NEAR(rt * number(bank, "i2t_A2s"), number(bank, "bank_energy_J"), 1e-6);

    const json critical = json::parse(
        run_pik_calc({"--separator=.", "--json", "--source=capacitor", "--R=1.85"}).out);
    EXPECT_NEAR(critical["exact_peak"]["current_A"].get<double>(), 2 * 300 / (std::exp(1.0) * 2),
                1e-6);
    EXPECT_NEAR(critical["exact_peak"]["time_s"].get<double>(), 2 * 0.001 / 2, 1e-10);
    EXPECT_NEAR(number(critical, "i2t_A2s"), 22.5, 1e-6);
}

// The ratings against references that share nothing with PIK's pulse code:
// the bank's textbook current UC/(wd L) e^(-a t) sin(wd t) integrated by
// composite Simpson with Richardson, its di/dt at t = 0 (UC/L, the steepest
// of an underdamped ring whose next slope extreme has decayed by e^(-a pi/wd)),
// and for the mains Simpson over the --waveform grid samples up to 10 ms.
TEST(PikCalcJsonValues, RatingsMatchAnIndependentQuadrature) {
    const json bank =
        json::parse(run_pik_calc({"--separator=.", "--json", "--source=capacitor"}).out);
    const long double uc = 300, l = 0.001L, c = 0.001L, rt = 0.25L;
    const long double a = rt / (2 * l), wd = std::sqrt(1 / (l * c) - a * a);
    const auto i2 = [&](long double t) {
        const long double i = uc / (wd * l) * std::exp(-a * t) * std::sin(wd * t);
        return i * i;
    };
    for (const auto& [key, half_sine, window] :
         {std::tuple{"i2t_10ms_A2s", "equivalent_half_sine_10ms_A", 0.01L},
          std::tuple{"i2t_8_3ms_A2s", "equivalent_half_sine_8_3ms_A", 1 / 120.0L}}) {
        const double reference = static_cast<double>(pik::test::reference_integral(i2, 0, window));
        EXPECT_NEAR(number(bank, key), reference, 1e-9 * reference) << key;
        EXPECT_NEAR(number(bank, half_sine), std::sqrt(2 * reference / static_cast<double>(window)),
                    1e-9 * reference)
            << half_sine;
    }
    EXPECT_NEAR(number(bank, "di_dt_max_A_per_s"), 300 / 0.001, 1e-6);
    EXPECT_EQ(number(bank, "di_dt_max_time_s"), 0.0);

    // Mains, 10 ms pulse: the grid reaches 10 ms in steps of 0.1 ms.
    const Outcome wave = run_pik_calc({"--separator=.", "--waveform"});
    std::vector<double> t, i;
    for (const std::string& line : lines_of(wave.out)) {
        double tm = 0, im = 0;
        if (std::sscanf(line.c_str(), "%lf\t%lf", &tm, &im) == 2) {
            t.push_back(tm * 1e-3);
            i.push_back(im);
        }
    }
    std::size_t n = 0;
    while (n + 1 < t.size() && t[n + 1] <= 0.01 + 1e-12) ++n;
    ASSERT_NEAR(t[n], 0.01, 1e-12);
    ASSERT_EQ(n % 2, 0u);
    double simpson = i[0] * i[0] + i[n] * i[n];
    for (std::size_t k = 1; k < n; ++k) simpson += (k % 2 ? 4 : 2) * i[k] * i[k];
    simpson *= (t[n] - t[0]) / n / 3;
    const json mains = json::parse(run_pik_calc({"--separator=.", "--json"}).out);
    EXPECT_NEAR(number(mains, "i2t_10ms_A2s"), simpson, 1e-5 * simpson);
    // Second-order differences on the samples up to the switch's opening at
    // 10 ms (a kink, so one-sided there): the steepest one and where.
    const double h = t[1] - t[0];
    double steepest = 0, at = 0;
    for (std::size_t k = 0; k <= n; ++k) {
        const double slope = k == 0   ? (-3 * i[0] + 4 * i[1] - i[2]) / (2 * h)
                             : k == n ? (3 * i[n] - 4 * i[n - 1] + i[n - 2]) / (2 * h)
                                      : (i[k + 1] - i[k - 1]) / (2 * h);
        if (std::fabs(slope) > steepest) steepest = std::fabs(slope), at = t[k];
    }
    EXPECT_NEAR(number(mains, "di_dt_max_A_per_s"), steepest, 1e-2 * steepest);
    EXPECT_NEAR(number(mains, "di_dt_max_time_s"), at, 1e-4);
}

// A current near 1e2468 A: its square overflows the extended range, and the
// current itself is beyond a double. Those values are null with a reason;
// the rest are numbers.
TEST(PikCalcJsonValues, UnavailableValuesAreNullWithTheirReason) {
    const Outcome r =
        run_pik_calc({"--separator=.", "--json", "--R=1e-2470", "--Ri=1e-2470", "--L=1e-2468"});
    EXPECT_EQ(r.status, 0);
    const json j = json::parse(r.out);
    EXPECT_EQ(j["outcome"], "ok");
    EXPECT_TRUE(j["i2t_A2s"].is_null());
    EXPECT_EQ(j["unavailable"]["i2t_A2s"], "Floating point overflow");
    EXPECT_TRUE(j["peak"]["current_A"].is_null());
    EXPECT_EQ(j["unavailable"]["peak.current_A"], "beyond the range of a JSON number");
    EXPECT_TRUE(j["rs_ohm"].is_null());  // 2e-2470 would read as zero
    EXPECT_DOUBLE_EQ(j["peak"]["time_s"].get<double>(), 0.01);
    EXPECT_DOUBLE_EQ(number(j, "tau_s"), 50.0);
    for (const auto& [key, reason] : j["unavailable"].items()) {
        EXPECT_TRUE(reason.is_string()) << key;
        const std::size_t dot = key.find('.');
        const json& value =
            dot == std::string::npos ? j[key] : j[key.substr(0, dot)][key.substr(dot + 1)];
        EXPECT_TRUE(value.is_null()) << key;
    }
}

// A JSON string holds a typed text by the rule every other output follows:
// the error text in the object is the very line a single run writes on
// stderr, and the raw line holds no control character, no byte outside UTF-8
// and no invisible character, so that a typed "\\xFF" and a byte 0xFF differ.
struct JsonTextCase {
    std::string name, typed, escaped;
    std::string windows_escaped = "";  // where the Windows build is given other bytes
};

class PikCalcJsonText : public ::testing::TestWithParam<JsonTextCase> {};

TEST_P(PikCalcJsonText, EscapedAsOnStderr) {
    const JsonTextCase& c = GetParam();
    const Outcome r = run_pik_calc({"--separator=.", "--json", "--L=" + c.typed});
    const Outcome plain = run_pik_calc({"--separator=.", "--L=" + c.typed});
    EXPECT_EQ(r.status, 2);
    const std::string message = "'" + pik_test::expected_text(c.escaped, c.windows_escaped) +
                                "' is not a valid floating point value.";
    EXPECT_EQ(json::parse(r.out)["texts"]["error"], message);
    EXPECT_EQ(plain.err, message + "\n");
    for (unsigned char byte : r.out.substr(0, r.out.size() - 1))
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << static_cast<int>(byte) << " in " << r.out;
    EXPECT_EQ(r.out.find("\xEF\xBB\xBF"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PikCalcJsonText,
    ::testing::Values(JsonTextCase{"EscapeSequence", "1\x1B[0m", "1\\x1B[0m"},
                      JsonTextCase{"Delete", "1\x7F", "1\\x7F"},
                      JsonTextCase{"C1Control", "1\xC2\x9B", "1\\xC2\\x9B"},
                      JsonTextCase{"ByteOutsideUtf8", "1\xFF", "1\\xFF",
                                   std::string("1") + pik_test::kWineReplacement},
                      JsonTextCase{"TypedEscape", "1\\xFF", "1\\\\xFF"},
                      JsonTextCase{"ByteOrderMark",
                                   "\xEF\xBB\xBF"
                                   "1",
                                   "\\xEF\\xBB\\xBF1"},
                      JsonTextCase{"InvalidAfterControl", "1\x1B[0m\xC3", "1\\x1B[0m\\xC3",
                                   std::string("1\\x1B[0m") + pik_test::kWineReplacement}),
    [](const auto& info) { return info.param.name; });

TEST(PikCalcBatchJson, OneObjectPerLineWithTheBatchTexts) {
    const std::string input =
        "Source\tR\tL\tEd\tRi\tTImp\tC\tUC\tRiC\n"
        "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
        "capacitor\t\xFF\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
        "\n"
        "capacitor\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\r\n"
        "mains\t0.1\t0.001\t230\t0.25\t10\t1000\t300\t0.15";
    const Outcome tsv = run_pik_calc({"--batch", "--separator=."}, input);
    const Outcome r = run_pik_calc({"--batch", "--json", "--separator=."}, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> objects = lines_of(r.out), rows = lines_of(tsv.out);
    ASSERT_EQ(objects.size(), 5u);  // no header; the empty line stays empty
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(objects[2], "");
    for (std::size_t i : {0u, 1u, 3u, 4u}) {
        const json j = json::parse(objects[i]);
        const std::string& row = rows[i + 1];
        std::vector<std::string> f;
        for (std::size_t start = 0;;) {
            const std::size_t tab = row.find('\t', start);
            f.push_back(row.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(j["outcome"], f[0]) << i;
        EXPECT_EQ(j["texts"]["I0"], f[1]) << i;
        EXPECT_EQ(j["texts"]["Tmax"], f[2]) << i;
        EXPECT_EQ(j["texts"].contains("error") ? j["texts"]["error"] : j["texts"]["status"], f[3])
            << i;
    }
    // The error line shows the boxes the line before left, like the TSV.
    EXPECT_EQ(json::parse(objects[1])["texts"]["I0"], "696.6");
    EXPECT_EQ(json::parse(objects[1])["texts"]["error"],
              "'\\xFF' is not a valid floating point value.");
}

TEST(PikCalcWaveform, OneRowPerGridPointWithTheGridPeak) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--separator=,", "--waveform"},
          {"--separator=.", "--waveform", "--TImp=30"},
          {"--separator=.", "--waveform", "--source=capacitor"}}) {
        const Outcome r = run_pik_calc(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const std::vector<std::string> rows = lines_of(r.out);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows[0], "t_ms\ti_A");
        const bool capacitor = args.back() == "--source=capacitor";
        EXPECT_EQ(rows.size() - 1, capacitor ? 5002u : 10002u);  // k = 0 .. n
        std::vector<std::string> json_args(args.begin(), args.end());
        json_args[1] = "--json";
        json_args[0] = "--separator=.";
        const json j = json::parse(run_pik_calc(json_args).out);
        double best = -1, best_t = 0, last_t = -1;
        for (std::size_t k = 1; k < rows.size(); ++k) {
            const std::size_t tab = rows[k].find('\t');
            ASSERT_NE(tab, std::string::npos);
            ASSERT_EQ(rows[k].find(','), std::string::npos) << "a point whatever the locale";
            const double t = std::stod(rows[k].substr(0, tab)),
                         i = std::stod(rows[k].substr(tab + 1));
            EXPECT_GT(t, last_t);
            last_t = t;
            if (i >= best) best = i, best_t = t;  // the latest of equal maxima, as the search
        }
        EXPECT_EQ(best, j["peak"]["current_A"].get<double>());
        EXPECT_NEAR(best_t / 1000, j["peak"]["time_s"].get<double>(), 1e-15);
        EXPECT_NEAR(last_t / 1000, j["span_s"].get<double>(), 1e-15);
    }
}

TEST(PikCalcWaveform, FailedCheckOrErrorWritesNothingOnStdout) {
    const Outcome check = run_pik_calc({"--separator=.", "--waveform", "--Ed=300"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "");
    EXPECT_EQ(check.err, "Введите действующее напряжение сети <= 220 В\n");
    const Outcome error = run_pik_calc({"--separator=.", "--waveform", "--R=1e3000"});
    EXPECT_EQ(error.status, 2);
    EXPECT_EQ(error.out, "");
    EXPECT_EQ(error.err, "Floating point overflow.\n");
}

}  // namespace
