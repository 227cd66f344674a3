// pik-calc --fields through its process: the columns of single runs,
// batches, sweeps and samples files against the --json objects of the same
// runs, value by value, and each of its errors as a usage error.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using nlohmann::json;
using pik_test::lines_of;
using pik_test::Outcome;
using pik_test::run_pik_calc;

// Keeps empty fields, which the tests need because an empty column stands for null: "a,,b" gives
// "a", "" and "b", and n separators always give n + 1 fields.
std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The search result is assigned inside the condition, and start moves just past each separator
    // found, so two separators in a row yield an empty field.
    for (std::size_t at; (at = line.find(sep, start)) != std::string::npos; start = at + 1)
        fields.push_back(line.substr(start, at - start));
    // The text after the last separator is a field too, even when it is empty; an empty line
    // therefore gives one empty field, not none.
    fields.push_back(line.substr(start));
    return fields;
}

// The value at a dotted path, or null.
json at_path(const json& object, const std::string& path) {
    // A pointer walks down the object one name at a time, so only the value found at the end is
    // copied.
    const json* node = &object;
    for (const std::string& name : split(path, '.')) {
        // The check must come before the lookup: operator[] on a const json object has undefined
        // behaviour for a missing key. A missing key and a stored null both come back as null, and
        // the caller expects an empty column for either.
        if (!node->is_object() || !node->contains(name)) return nullptr;
        node = &(*node)[name];
    }
    return *node;
}

struct FieldsCase {
    std::string name;
    std::vector<std::string> args;
    // Comma-separated, passed to --fields as it stands and split again by the test to get the
    // expected header and the path of each column.
    std::string keys;
    std::string input;  // stdin, for a batch
    friend void PrintTo(const FieldsCase& c, std::ostream* os) { *os << c.name; }
};

class Fields : public ::testing::TestWithParam<FieldsCase> {};

// Each field is the --json value at its key: a number that reads back as
// the same double, a text as it is, true or false, empty for null.
TEST_P(Fields, EachColumnIsTheJsonValueAtItsKey) {
    // Runs the same command twice, once for JSON and once for columns, and takes the JSON as the
    // truth. No figures are written into the cases, so they stay valid when the calculation
    // changes.
    const FieldsCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--json");
    const Outcome j = run_pik_calc(args, c.input);
    // Replaces the "--json" just added, because the two options cannot be used together. It relies
    // on that option being the last argument.
    args.back() = "--fields=" + c.keys;
    const Outcome t = run_pik_calc(args, c.input);
    // Compared with the JSON run and not with 0, since some cases fail a check or a conversion on
    // purpose.
    EXPECT_EQ(t.status, j.status) << t.err;
    const std::vector<std::string> objects = lines_of(j.out), rows = lines_of(t.out);
    ASSERT_FALSE(rows.empty());
    const std::vector<std::string> keys = split(c.keys, ',');
    // The header repeats the keys as they were typed, in the order asked for, joined by tabs.
    EXPECT_EQ(rows[0], [&] {
        std::string header;
        for (const std::string& k : keys) header += (header.empty() ? "" : "\t") + k;
        return header;
    }());
    // One row per JSON line plus the header. It has to stop the test on a mismatch, because the
    // loop below reads rows[r + 1] without checking.
    ASSERT_EQ(rows.size(), objects.size() + 1) << t.out;
    int numbers = 0;
    for (std::size_t r = 0; r < objects.size(); ++r) {
        if (objects[r].empty()) {  // a batch's empty line stays one
            EXPECT_EQ(rows[r + 1], "");
            continue;
        }
        const json object = json::parse(objects[r]);
        const std::vector<std::string> fields = split(rows[r + 1], '\t');
        // Also guards the indexing below. A text with a tab inside, or a dropped empty column,
        // would show up here.
        ASSERT_EQ(fields.size(), keys.size()) << rows[r + 1];
        for (std::size_t k = 0; k < keys.size(); ++k) {
            // The order of the branches matters: is_number() is true for integers as well, so they
            // have to be caught before it.
            const json want = at_path(object, keys[k]);
            const std::string& got = fields[k];
            // Adds the row, the key and the text to a failure message, which the comparisons below
            // would otherwise lack.
            SCOPED_TRACE("row " + std::to_string(r) + ", " + keys[k] + " = '" + got + "'");
            if (want.is_null()) {
                EXPECT_EQ(got, "");
            } else if (want.is_boolean()) {
                EXPECT_EQ(got, want.get<bool>() ? "true" : "false");
            } else if (want.is_number_integer()) {
                // Compared as text, so a whole number such as inputs.half_cycles must appear as 2
                // and not as 2.0.
                EXPECT_EQ(got, std::to_string(want.get<long long>()));
            } else if (want.is_number()) {
                // A full stop, digits that single out the double.
                EXPECT_EQ(got.find(','), std::string::npos);
                char* end = nullptr;
                // Exact equality, not a tolerance: the column must have enough digits to give back
                // the very same double.
                EXPECT_EQ(std::strtod(got.c_str(), &end), want.get<double>());
                // The number must fill the whole field; a unit or other trailing text would leave
                // end short of the terminator.
                EXPECT_EQ(*end, '\0');
                // Counts only the floating-point comparisons, for the check after the loops.
                ++numbers;
            } else {
                EXPECT_EQ(got, want.get<std::string>());
            }
        }
    }
    // If the paths were misspelt or the values null, the comparisons above could pass on empty
    // columns alone. This demands at least one real number per case.
    EXPECT_GT(numbers, 0) << "no number was compared";
}

// One line for each kind of row: a mains result, an oscillating discharge, an empty line, a failed
// check (R = 0), a text that is no number, and an aperiodic discharge, where 3 + 0.15 = 3.15 ohm
// exceeds 2 * sqrt(L / C) = 2 ohm. The six lines make seven rows with the header.
const std::string kBatch =
    "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
    "capacitor\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
    "\n"
    "mains\t0\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
    "capacitor\tx\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n"
    "capacitor\t3\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n";

// Several cases ask for keys that have no value in their run, to see empty columns: the thyristor
// case asks for bank_voltage_min_V, and the failed check and the error ask for peaks or I2t. With
// a comma separator texts.I0 keeps its comma, as it is the window's text, while the numeric
// columns still use full stops. The sweep with a limit has the points 0.1, 0.4, 0.7 and 1, and its
// pass column covers the true or false branch.
INSTANTIATE_TEST_SUITE_P(
    Modes, Fields,
    ::testing::Values(
        FieldsCase{"SingleMains",
                   {"--separator=."},
                   "outcome,texts.I0,texts.Tmax,texts.status,exact_peak.current_A,"
                   "exact_peak.time_s,i2t_10ms_A2s,span.complete,regime,inputs.R,"
                   "inputs.half_cycles",
                   ""},
        FieldsCase{"SingleCommaSeparatorWritesFullStops",
                   {"--separator=,", "--R=0,2", "--L=0,001", "--Ri=0,25", "--RiC=0,15"},
                   "texts.I0,exact_peak.current_A,tau_s,inputs.R",
                   ""},
        FieldsCase{"SingleBankWithKeysThatDoNotApply",
                   {"--separator=.", "--source=capacitor", "--switch=thyristor"},
                   "zeta,reversal,bank_voltage_min_V,conduction_end_s,bank_voltage_left_V",
                   ""},
        FieldsCase{"SingleCoilHeating",
                   {"--separator=.", "--wire=copper", "--wire-area=1"},
                   "i2t_A2s,coil_temperature_rise_K,coil_resistance_hot_ohm",
                   ""},
        FieldsCase{"SingleFailedCheck",
                   {"--separator=.", "--R=0"},
                   "outcome,texts.status,exact_peak.current_A,peak.current_A,inputs.frequency_Hz",
                   ""},
        FieldsCase{"SingleErrorWithItsHint",
                   {"--separator=.", "--R=0,1"},
                   "outcome,texts.error,hint,i2t_A2s,inputs.firing_angle_deg",
                   ""},
        FieldsCase{"BatchOfBothSources",
                   {"--batch", "--separator=.", "--jobs=2"},
                   "outcome,source,texts.I0,texts.status,exact_peak.current_A,rs_ohm,rt_ohm,"
                   "texts.error,inputs.R",
                   kBatch},
        FieldsCase{"SweepWithALimit",
                   {"--separator=.", "--sweep=R=0.1:1:4", "--limit=exact_peak.current_A<=400"},
                   "inputs.R,pass,exact_peak.current_A,texts.I0",
                   ""},
        FieldsCase{"SweepOfTwoInputs",
                   {"--separator=.", "--source=capacitor", "--sweep=C=100:1000:3:log",
                    "--sweep=UC=100:300:2"},
                   "inputs.C,inputs.UC,exact_peak.current_A,bank_energy_J",
                   ""}),
    [](const auto& info) { return info.param.name; });

// Shards of a sweep give the whole sweep's columns when concatenated: the
// header in the first alone.
TEST(FieldsOfShards, ConcatenateToTheWholeSweep) {
    // Seven points, shared by the whole run and the shards, so that --point-range is the only
    // difference between them.
    const std::vector<std::string> base = {"--separator=.", "--sweep=L=0.001:0.01:7",
                                           "--fields=inputs.L,exact_peak.time_s"};
    const Outcome whole = run_pik_calc(base);
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::string joined;
    // Each range is a first point and a count: points 0 to 2, then 3 alone, then 4 to 6. Together
    // they cover the seven points once, with uneven sizes and a shard of a single row.
    for (const char* range : {"0:3", "3:1", "4:3"}) {
        std::vector<std::string> args = base;
        args.push_back(std::string("--point-range=") + range);
        const Outcome shard = run_pik_calc(args);
        EXPECT_EQ(shard.status, 0) << shard.err;
        joined += shard.out;
    }
    // Fails if a later shard repeats the header or a point is lost, doubled or calculated
    // differently.
    EXPECT_EQ(joined, whole.out);
    // The header and seven points; without this, two equally short outputs would also match.
    EXPECT_EQ(lines_of(whole.out).size(), 8u);
}

// A samples file gains the columns, each a figure of its sample's inputs,
// and its report is still the whole run's.
TEST(FieldsOfSamplesFiles, AddColumnsTheReportReadsPast) {
    const std::string file = pik_test::temp_path("fields_samples.tsv");
    // Kept apart from the file options because the same study is run again below without them.
    const std::vector<std::string> study = {"--separator=.", "--tolerance=R=10", "--samples=40",
                                            "--wire=copper", "--wire-area=1"};
    std::vector<std::string> args = study;
    args.push_back("--samples-out=" + file);
    args.push_back("--fields=coil_temperature_rise_K,rs_ohm,exact_peak.current_A");
    const Outcome run = run_pik_calc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = lines_of(pik_test::slurp(file));
    // One line ahead of the header, the header itself at index 1, and 40 samples.
    ASSERT_EQ(lines.size(), 42u);
    const std::vector<std::string> header = split(lines[1], '\t');
    // Three keys were asked for but only two columns are added: the index, R and four figures make
    // six, and the exact peak is already among them.
    ASSERT_EQ(header.size(), 8u) << lines[1];
    EXPECT_EQ(header[0], "index");
    EXPECT_EQ(header[1], "R");
    // The exact peak is a column already; the others follow the figures.
    EXPECT_EQ(header[6], "coil_temperature_rise_K");
    EXPECT_EQ(header[7], "rs_ohm");
    for (std::size_t l = 2; l < lines.size(); l += 13) {
        const std::vector<std::string> f = split(lines[l], '\t');
        ASSERT_EQ(f.size(), header.size());
        // The same figures as a single run on the sample's resistance.
        const Outcome single = run_pik_calc(
            {"--separator=.", "--json", "--wire=copper", "--wire-area=1", "--R=" + f[1]});
        const json j = json::parse(single.out);
        // Compares the ratio with 1, which makes the tolerance relative. R passes through its
        // printed text, so the file must hold enough digits for the single run to start from the
        // same resistance.
        EXPECT_NEAR(std::strtod(f[6].c_str(), nullptr) / j["coil_temperature_rise_K"].get<double>(),
                    1.0, 1e-12);
        EXPECT_NEAR(std::strtod(f[7].c_str(), nullptr) / j["rs_ohm"].get<double>(), 1.0, 1e-12);
    }
    std::vector<std::string> whole = study;
    const Outcome direct = run_pik_calc(whole);
    // Given only the file: the study's settings must come from it, and the added columns must not
    // disturb the reading.
    const Outcome report = run_pik_calc({"--tolerance-report", file});
    EXPECT_EQ(report.status, 0) << report.err;
    // The direct run draws its samples anew with no seed given, so equality also needs the drawing
    // to be repeatable.
    EXPECT_EQ(report.out, direct.out);
}

struct FieldsUsage {
    std::string name;
    std::vector<std::string> args;
    // Only a beginning, unlike the whole line in the circuit option tests, because some messages
    // go on to list the available keys.
    std::string message;  // the start of stderr's first line
    friend void PrintTo(const FieldsUsage& c, std::ostream* os) { *os << c.name; }
};

class FieldsErrors : public ::testing::TestWithParam<FieldsUsage> {};

TEST_P(FieldsErrors, OneLineAndExit64) {
    const FieldsUsage& c = GetParam();
    // A valid line on stdin, so that in the batch case the key is the only thing to refuse. The
    // empty stdout checked below shows that it is refused before any row is written.
    const Outcome r = run_pik_calc(c.args, "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n");
    EXPECT_EQ(r.status, 64);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("pik-calc: " + c.message)) << r.err;
    EXPECT_TRUE(r.err.ends_with("\nTry 'pik-calc --help'.\n")) << r.err;
    // Since only the start of the message is compared, this makes sure that the rest stays on one
    // line, followed by the hint.
    EXPECT_EQ(lines_of(r.err).size(), 2u) << r.err;
}

// Begins with the closing quote of the key, so a case ends its text inside the quotes: 'peak_A +
// kUnknown.
const std::string kUnknown =
    "' (a value of --json by its dotted path, as exact_peak.current_A or texts.I0)";

// A key must name a single value that the chosen run can have. exact_peak is an object, zeta
// belongs to the capacitor while the source here is mains, and pass exists only in a sweep with a
// limit, so a sweep without one refuses it. Spaces are not trimmed: "outcome, source" asks for '
// source'. With a tolerance the columns go to the samples file, so --samples-out is required, and
// texts.I0 is refused there because only figures are accepted.
INSTANTIATE_TEST_SUITE_P(
    Usage, FieldsErrors,
    ::testing::Values(
        FieldsUsage{
            "UnknownKey", {"--fields=outcome,peak_A"}, "--fields: unknown key 'peak_A" + kUnknown},
        FieldsUsage{"ObjectIsNoValue",
                    {"--fields=exact_peak"},
                    "--fields: unknown key 'exact_peak" + kUnknown},
        FieldsUsage{"ReasonsAreNoColumn",
                    {"--fields=unavailable"},
                    "--fields: unknown key 'unavailable" + kUnknown},
        FieldsUsage{"OtherSourcesKey", {"--fields=zeta"}, "--fields: unknown key 'zeta" + kUnknown},
        FieldsUsage{"KeyWithASpace",
                    {"--fields=outcome, source"},
                    "--fields: unknown key ' source" + kUnknown},
        FieldsUsage{"EmptyKey",
                    {"--fields=outcome,,source"},
                    "--fields: an empty key in 'outcome,,source'"},
        FieldsUsage{"EmptyList", {"--fields="}, "--fields: an empty key in ''"},
        FieldsUsage{"WithoutValue", {"--fields"}, "option '--fields' needs a value"},
        FieldsUsage{"WithJson",
                    {"--fields=outcome", "--json"},
                    "'--fields' and '--json' cannot be used together"},
        FieldsUsage{"WithWaveform",
                    {"--fields=outcome", "--waveform"},
                    "'--fields' and '--waveform' cannot be used together"},
        FieldsUsage{"BatchUnknownKey",
                    {"--batch", "--fields=texts.I1"},
                    "--fields: unknown key 'texts.I1" + kUnknown},
        FieldsUsage{"PassWithoutLimit",
                    {"--sweep=R=0.1:1:3", "--fields=pass"},
                    "--fields: unknown key 'pass" + kUnknown},
        FieldsUsage{
            "PassOfASingleRun", {"--fields=pass"}, "--fields: unknown key 'pass" + kUnknown},
        FieldsUsage{
            "ToleranceWithoutSamplesFile",
            {"--tolerance=R=5", "--fields=i2t_A2s"},
            "'--fields' with '--tolerance' chooses columns of '--samples-out=FILE' and needs it"},
        FieldsUsage{"ToleranceTextKey",
                    {"--tolerance=R=5", "--fields=texts.I0", "--samples-out=/dev/null"},
                    "--fields: unknown key 'texts.I0' (the mains source's figures:"},
        FieldsUsage{"InAReport",
                    {"--tolerance-report", "--fields=i2t_A2s", "samples.tsv"},
                    "option '--fields' has no effect with '--tolerance-report'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
