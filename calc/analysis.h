#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capacitor.h"
#include "circuit.h"
#include "pulse.h"

namespace pik {

// The formula a pulse was computed with.
enum class PulseRegime { Mains, Overdamped, CriticallyDamped, Oscillatory };

// One number of the analysis. An arithmetic fault while computing it leaves it
// without a value; `reason` then holds the fault's message ("Floating point
// overflow", ...). The other values are computed regardless.
struct AnalysisValue {
    std::optional<long double> value;
    std::string reason;

    bool available() const { return value.has_value(); }
};

// One grid point of the peak search: time in seconds, current in amperes.
struct WaveformPoint {
    long double t = 0;
    long double i = 0;
};

// The integrals over the span the grid covers, beside the whole pulse's.
struct SpanIntegrals {
    AnalysisValue charge_C;       // integral of i dt over [0, span_s]
    AnalysisValue i2t_A2s;        // integral of i^2 dt over [0, span_s]
    AnalysisValue load_energy_J;  // R times i2t
    bool complete = true;         // false when the pulse ends beyond the span
};

// Reasons a value of the bank's switching has none.
inline constexpr const char* kAperiodicDischarge = "aperiodic discharge";
inline constexpr const char* kNotThisSwitch = "not this switch";
// The reason the coil's heating has no value when no wire was given.
inline constexpr const char* kNoCoilWire = "no coil wire given";

// Everything the closed forms say about one pulse, piece by piece. Values
// that do not belong to the source stay unavailable with an empty reason;
// values of the bank that do not apply to its regime or switch stay
// unavailable with kAperiodicDischarge or kNotThisSwitch.
struct PulseAnalysis {
    bool capacitor = false;
    CircuitOptions options;
    PulseRegime regime = PulseRegime::Mains;
    long double span_s = 0;  // the last grid time

    AnalysisValue exact_peak_current_A;
    AnalysisValue exact_peak_time_s;
    // Over the whole pulse, t from 0 to infinity.
    AnalysisValue charge_C;       // integral of i dt
    AnalysisValue abs_charge_C;   // integral of |i| dt
    AnalysisValue i2t_A2s;        // integral of i^2 dt
    AnalysisValue load_energy_J;  // R times i2t
    AnalysisValue pulse_end_s;    // after it |i| stays below 1 % of the exact peak
    SpanIntegrals span;

    // Ratings: I2t over the first 10 ms and 1/120 s, the half-sine peak of
    // that duration with the same I2t, sqrt(2 I2t / t), and the largest
    // |di/dt| of the pulse with its time.
    AnalysisValue i2t_10ms_A2s, i2t_8_3ms_A2s;
    AnalysisValue equivalent_half_sine_10ms_A, equivalent_half_sine_8_3ms_A;
    AnalysisValue di_dt_max_A_per_s, di_dt_max_time_s;

    // The coil's adiabatic heating by the whole pulse's I2t, from 20 degrees
    // C, and its resistance R when hot (coil_heating.h); unavailable with
    // kNoCoilWire unless the options name the wire.
    AnalysisValue coil_temperature_rise_K, coil_resistance_hot_ohm;

    // Mains: series resistance R + Ri and the time constant L / Rs.
    AnalysisValue rs_ohm, tau_s;
    // Capacitor: Rt = R + RiC, Rcrit = 2 sqrt(L/C), zeta = Rt / Rcrit, C UC^2 / 2.
    AnalysisValue rt_ohm, rcrit_ohm, zeta, bank_energy_J;

    // Capacitor, the switching: the most negative capacitor voltage as a
    // fraction of UC (0 when it never reverses), and for a gap that voltage,
    // its time, and the most negative current (a negative number) with its
    // time.
    AnalysisValue reversal;
    AnalysisValue bank_voltage_min_V, bank_voltage_min_time_s;
    AnalysisValue reverse_current_peak_A, reverse_current_peak_time_s;
    // Oscillatory: wd / 2 pi and its period.
    AnalysisValue ring_frequency_Hz, ring_period_s;
    // Thyristor: the first current zero and the (negative) voltage left.
    AnalysisValue conduction_end_s, bank_voltage_left_V;
    // Crowbar: the first zero of the capacitor's voltage, the current then,
    // and the I2t through the diode after it.
    AnalysisValue crowbar_time_s, crowbar_current_A, diode_i2t_A2s;

    // The grid samples k = 0..n, bit for bit those the peak search compares.
    // Empty when the waveform was not asked for.
    std::vector<WaveformPoint> waveform;
};

// Analyses the pulse of `p` in the circuit `options`; `p` must have passed
// the Calculate command's checks (Um set). Never throws for an arithmetic
// fault.
PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options,
                            bool with_waveform = true);

// The parts of the analysis that take most of its time. A caller that needs
// none of a part's values may leave it out: they then have no number, and the
// reason kLeftOut.
struct AnalysisParts {
    bool rating_windows = true;  // I2t and equivalent half-sines over 10 ms and 1/120 s
    bool steepest_slope = true;  // the steepest |di/dt| and its time
    bool pulse_end = true;       // where the current stays below 1 % of its peak
};

inline constexpr const char* kLeftOut = "left out of this analysis";

PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options,
                            bool with_waveform, const AnalysisParts& parts);

// The window's own circuits (default options).
PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, bool with_waveform = true);

// The three numbers a design study needs of one sample, computed without the
// grid scan by the same closed forms as analyse_pulse, so they agree with it;
// a few microseconds a call.
struct PulseSummary {
    PulseRegime regime = PulseRegime::Mains;
    AnalysisValue exact_peak_current_A;
    AnalysisValue exact_peak_time_s;
    AnalysisValue i2t_A2s;  // over the whole pulse
};

PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options);
PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor);

}  // namespace pik
