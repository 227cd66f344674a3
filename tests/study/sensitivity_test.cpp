// Elasticities of the exact peak, its time and the whole pulse's I2t against
// closed-form derivatives and the scaling laws of the circuits' equations.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "command/calculate.h"
#include "study/sensitivity.h"

namespace {

using pik::BankSwitch;
using pik::CalculateOptions;
using pik::CircuitValues;
using pik::TPulseParams;

constexpr int kPeak = 0, kTime = 1, kI2t = 2;

struct Circuit {
    TPulseParams p;
    CircuitValues c;
    bool capacitor = false;
    CalculateOptions options;
};

Circuit window_circuit(bool capacitor) {
    Circuit k;
    k.p.R = 0.1L;
    k.p.L = 0.001L;
    k.p.Ed = 220;
    k.p.Ri = 0.25L;
    k.p.TImp = 10;
    k.p.C = 0.001L;
    k.p.UC = 300;
    k.p.RiC = 0.15L;
    k.capacitor = capacitor;
    return k;
}

// Elasticity of figure k to input `name`, which must have one.
using Elasticities = std::map<std::string, std::array<long double, 3>>;

Elasticities elasticities(const Circuit& k) {
    Elasticities e;
    for (const pik::study::InputSensitivity& s :
         pik::study::sensitivities(k.p, k.c, k.capacitor, k.options)) {
        std::array<long double, 3> row{};
        for (int f = 0; f < 3; ++f) {
            EXPECT_TRUE(s.elasticity[f].has_value()) << s.input->name << " figure " << f;
            row[f] = s.elasticity[f].value_or(NAN);
        }
        e[s.input->name] = row;
    }
    return e;
}

struct ClosedFormCase {
    std::string name;
    std::function<Circuit()> circuit;
    // {input, figure, elasticity}
    std::vector<std::tuple<std::string, int, long double>> expected;
};

class ClosedForms : public ::testing::TestWithParam<ClosedFormCase> {};

// Central differences of step 1e-5 in ln x: the truncation stays near 1e-10.
constexpr double kTolerance = 1e-8;

TEST_P(ClosedForms, MatchTheDerivative) {
    const ClosedFormCase& c = GetParam();
    const Elasticities e = elasticities(c.circuit());
    for (const auto& [input, figure, value] : c.expected) {
        ASSERT_TRUE(e.count(input)) << input;
        EXPECT_NEAR(static_cast<double>(e.at(input)[figure]), static_cast<double>(value),
                    kTolerance)
            << input << " figure " << figure;
    }
}

// A critically damped bank, Rt = R + RiC = 2 sqrt(L/C) = 2: in the time
// tau = t / sqrt(LC) its current is UC sqrt(C/L) f(tau, zeta) with
// f = exp(-zeta tau) sinh(sqrt(zeta^2 - 1) tau) / sqrt(zeta^2 - 1), peaking at
// tau = 1, f = 1/e for zeta = 1. The envelope theorem gives
// d ln f / d ln zeta = -2/3 there, and the peak's tau moves as -1/3; zeta is
// Rt (L/C)^(-1/2) / 2. Hence the peak's elasticities -2/3 Rt-share in R and
// RiC, -1/6 in L, 1/6 in C; the time's -1/3 Rt-share, 2/3 in L, 1/3 in C.
// With the gap the bank's whole energy C UC^2 / 2 is dissipated in Rt:
// I2t = C UC^2 / (2 Rt) in every regime.
Circuit critical_bank() {
    Circuit k = window_circuit(true);
    k.p.R = 1.5L;
    k.p.RiC = 0.5L;
    return k;
}

const ClosedFormCase kClosedFormCases[] = {
    {"CriticalBank",
     critical_bank,
     {{"R", kPeak, -2.0L / 3 * 0.75L},
      {"RiC", kPeak, -2.0L / 3 * 0.25L},
      {"L", kPeak, -1.0L / 6},
      {"C", kPeak, 1.0L / 6},
      {"UC", kPeak, 1},
      {"R", kTime, -1.0L / 3 * 0.75L},
      {"RiC", kTime, -1.0L / 3 * 0.25L},
      {"L", kTime, 2.0L / 3},
      {"C", kTime, 1.0L / 3},
      {"UC", kTime, 0},
      {"R", kI2t, -0.75L},
      {"RiC", kI2t, -0.25L},
      {"L", kI2t, 0},
      {"C", kI2t, 1},
      {"UC", kI2t, 2}}},
    {"OscillatoryBankAtTheWindowsLimits",  // C = 1000 uF and UC = 300 V, both at their limit
     [] { return window_circuit(true); },
     {{"UC", kPeak, 1},
      {"UC", kTime, 0},
      {"R", kI2t, -0.1L / 0.25L},
      {"RiC", kI2t, -0.15L / 0.25L},
      {"L", kI2t, 0},
      {"C", kI2t, 1},
      {"UC", kI2t, 2}}},
    {"OverdampedBank",
     [] {
         Circuit k = window_circuit(true);
         k.p.R = 20;
         k.p.C = 0.0002L;
         return k;
     },
     {{"UC", kPeak, 1},
      {"UC", kTime, 0},
      {"R", kI2t, -20 / 20.15L},
      {"L", kI2t, 0},
      {"C", kI2t, 1},
      {"UC", kI2t, 2}}},
    {"ThyristorBank",
     [] {
         Circuit k = window_circuit(true);
         k.options.bank_switch = BankSwitch::Thyristor;
         return k;
     },
     {{"UC", kPeak, 1}, {"UC", kTime, 0}, {"UC", kI2t, 2}}},
    {"CrowbarBank",  // R + RiC takes the whole energy through the diode too
     [] {
         Circuit k = window_circuit(true);
         k.options.bank_switch = BankSwitch::Crowbar;
         return k;
     },
     {{"UC", kPeak, 1}, {"UC", kTime, 0}, {"C", kI2t, 1}, {"L", kI2t, 0}, {"UC", kI2t, 2}}},
    {"WindowMains",  // linear in Um = sqrt(2) Ed, 220 V at its limit
     [] { return window_circuit(false); },
     {{"Ed", kPeak, 1}, {"Ed", kTime, 0}, {"Ed", kI2t, 2}, {"firing_angle", kPeak, 0}}},
    {"ThreePhaseCyclesAt60HzFiredLate",
     [] {
         Circuit k = window_circuit(false);
         k.c.frequency_Hz = 60;
         k.c.firing_angle_deg = 75;
         k.c.half_cycles = 3;
         return k;
     },
     {{"Ed", kPeak, 1}, {"Ed", kTime, 0}, {"Ed", kI2t, 2}}},
};

INSTANTIATE_TEST_SUITE_P(Circuits, ClosedForms, ::testing::ValuesIn(kClosedFormCases),
                         [](const auto& info) { return info.param.name; });

// Scaling laws of the equations, whatever the regime or switch. Amplitude:
// L, the resistances by s and C by 1/s leave the voltages and divide the
// current by s at the same times. Time: L and C by s (the bank), or L by s
// and the frequency by 1/s (the mains), stretch the pulse by s at the same
// currents. So the sums of elasticities below are exact. At exactly 50 Hz
// the window's own 314.15926 rad/s stands, a little below 2 pi 50, while the
// frequency's neighbours take 2 pi F: the time law is checked off 50 Hz.
struct ScalingCase {
    std::string name;
    std::function<Circuit()> circuit;
};

class Scaling : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(Scaling, HoldsTheEquationsInvariants) {
    const Circuit k = GetParam().circuit();
    const Elasticities e = elasticities(k);
    const std::array<long double, 3> amplitude{-1, 0, -2}, time{0, 1, 1};
    for (int f = 0; f < 3; ++f) {
        long double a = 0, t = 0;
        if (k.capacitor) {
            a = e.at("R")[f] + e.at("RiC")[f] + e.at("L")[f] - e.at("C")[f];
            t = e.at("L")[f] + e.at("C")[f];
        } else {
            a = e.at("R")[f] + e.at("Ri")[f] + e.at("L")[f];
            t = e.at("L")[f] - e.at("frequency")[f];
        }
        EXPECT_NEAR(static_cast<double>(a), static_cast<double>(amplitude[f]), kTolerance)
            << "figure " << f;
        EXPECT_NEAR(static_cast<double>(t), static_cast<double>(time[f]), kTolerance)
            << "figure " << f;
    }
}

const ScalingCase kScalingCases[] = {
    {"Mains55Hz",
     [] {
         Circuit k = window_circuit(false);
         k.c.frequency_Hz = 55;
         return k;
     }},
    {"MainsTwoHalfCyclesFired",
     [] {
         Circuit k = window_circuit(false);
         k.c.frequency_Hz = 45;
         k.p.TImp = 30;
         k.c.firing_angle_deg = 40;
         return k;
     }},
    {"SlowMainsLoad",
     [] {
         Circuit k = window_circuit(false);
         k.p.L = 0.05L;
         k.p.R = 1;
         k.c.frequency_Hz = 60;
         return k;
     }},
    {"OscillatoryBank", [] { return window_circuit(true); }},
    {"OverdampedBank",
     [] {
         Circuit k = window_circuit(true);
         k.p.R = 20;
         return k;
     }},
    {"ThyristorBank",
     [] {
         Circuit k = window_circuit(true);
         k.options.bank_switch = BankSwitch::Thyristor;
         return k;
     }},
    {"CrowbarBank",
     [] {
         Circuit k = window_circuit(true);
         k.options.bank_switch = BankSwitch::Crowbar;
         return k;
     }},
};

INSTANTIATE_TEST_SUITE_P(Circuits, Scaling, ::testing::ValuesIn(kScalingCases),
                         [](const auto& info) { return info.param.name; });

// The inputs given: those the source uses that vary continuously.
TEST(SensitivityInputs, AreTheSourcesContinuousInputs) {
    std::string mains, bank;
    for (const pik::study::StudyInput* input : pik::study::sensitivity_inputs(false))
        mains.append(input->name).append(" ");
    for (const pik::study::StudyInput* input : pik::study::sensitivity_inputs(true))
        bank.append(input->name).append(" ");
    EXPECT_EQ(mains, "R L Ed Ri frequency firing_angle ");
    EXPECT_EQ(bank, "R L C UC RiC ");
}

}  // namespace
