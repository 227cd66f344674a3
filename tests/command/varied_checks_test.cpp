// The checks left for values that vary from a nominal set in some inputs give
// the first failure the full checks give, whatever the varied inputs take:
// every case draws values for its varied inputs from the edges of their
// checks (zero, limits and their neighbours, NaN, infinities, fractions of a
// whole number) and compares with first_failed_check, then
// first_failed_circuit_check.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "command/varied_checks.h"

namespace pik {
namespace {

struct VariedCase {
    std::string name;
    std::vector<const InputField*> varied;
    TPulseParams nominal;
    CircuitValues nominal_circuit;
    Ranges ranges = Ranges::Window;
    friend void PrintTo(const VariedCase& c, std::ostream* os) { *os << c.name; }
};

const InputField* box(const char* name) {
    for (const InputField& f : kInputFields)
        if (std::string(name) == f.name) return &f;
    return nullptr;
}
const InputField* circuit_input(const char* name) {
    for (const InputField& f : kCircuitFields)
        if (std::string(name) == f.name) return &f;
    return nullptr;
}

TPulseParams passing() {
    return {.R = 0.1L,
            .L = 0.001L,
            .Ed = 200,
            .Ri = 0.25L,
            .TImp = 10,
            .UC = 250,
            .RiC = 0.15L,
            .C = 0.0005L};
}

// Values at the edges of every check, for any input.
long double edge_value(std::mt19937_64& g, long double nominal) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double edges[] = {0,
                                 -0.0L,
                                 -1,
                                 1e-300L,
                                 std::nextafter(220.0L, 0.0L),
                                 220,
                                 std::nextafter(220.0L, inf),
                                 300,
                                 std::nextafter(300.0L, inf),
                                 9.99e-5L,
                                 std::nextafter(9.99e-5L, 0.0L),
                                 0.001001L,
                                 std::nextafter(0.001001L, inf),
                                 10,
                                 30,
                                 180,
                                 std::nextafter(180.0L, 0.0L),
                                 2.5L,
                                 10000,
                                 10001,
                                 inf,
                                 -inf,
                                 std::numeric_limits<long double>::quiet_NaN()};
    const std::size_t pick = g() % (std::size(edges) + 4);
    // Now and then a value near the nominal one, as a tolerance gives.
    if (pick >= std::size(edges))
        return nominal * (0.9L + 0.2L * static_cast<long double>(g() % 1000) / 1000);
    return edges[pick];
}

class VariedChecksTest : public testing::TestWithParam<VariedCase> {};

TEST_P(VariedChecksTest, FirstFailureIsTheFullChecksOne) {
    const VariedCase& c = GetParam();
    const VariedChecks checks(c.nominal, c.nominal_circuit, c.varied, c.ranges);
    std::mt19937_64 g(5);
    std::set<std::string> outcomes;
    for (int sample = 0; sample < 20000; ++sample) {
        TPulseParams p = c.nominal;
        CircuitValues circuit = c.nominal_circuit;
        for (const InputField* f : c.varied) {
            long double& v = f->param != nullptr ? p.*f->param : circuit.*f->circuit_param;
            v = edge_value(g, v);
        }
        const char* full = first_failed_check(p, c.ranges);
        if (full == nullptr) full = first_failed_circuit_check(circuit);
        const char* left = checks.first_failed(p, circuit);
        ASSERT_EQ(left == nullptr ? std::string("(none)") : left,
                  full == nullptr ? std::string("(none)") : full)
            << "sample " << sample;
        outcomes.insert(full == nullptr ? "(none)" : full);
    }
    // The edges must reach more than one outcome, or the comparison says little.
    EXPECT_GE(outcomes.size(), 3U);
}

CircuitValues fired(long double angle) {
    CircuitValues v;
    v.firing_angle_deg = angle;
    return v;
}

TPulseParams with_ed(long double ed) {
    TPulseParams p = passing();
    p.Ed = ed;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VariedChecksTest,
    testing::Values(
        VariedCase{"mains_study", {box("R"), box("L"), box("Ed"), box("Ri")}, passing(), {}},
        VariedCase{"bank_study", {box("C"), box("L"), box("UC"), box("R")}, passing(), {}},
        VariedCase{"one_input", {box("UC")}, passing(), {}},
        VariedCase{"open_ranges", {box("Ed"), box("C"), box("UC")}, passing(), {}, Ranges::Open},
        VariedCase{"circuit_inputs",
                   {box("R"), circuit_input("frequency"), circuit_input("firing_angle")},
                   passing(),
                   fired(30)},
        // A nominal set that fails checks of its own, on inputs both varied
        // and not: a later varied input's failure must not hide an earlier
        // fixed one, nor the other way round.
        VariedCase{"nominal_fails_a_fixed_input", {box("R"), box("UC")}, with_ed(250), {}},
        VariedCase{"nominal_fails_a_circuit_input", {box("C")}, passing(), fired(200)},
        VariedCase{"nominal_fails_a_varied_input", {box("Ed"), box("RiC")}, with_ed(-1), {}}),
    [](const testing::TestParamInfo<VariedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pik
