#pragma once

#include <optional>
#include <string>
#include <vector>

#include "capacitor.h"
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

// Everything the closed forms say about one pulse, over the span the peak
// search samples. Values that do not belong to the source stay unavailable
// with an empty reason.
struct PulseAnalysis {
    bool capacitor = false;
    PulseRegime regime = PulseRegime::Mains;
    long double span_s = 0;  // the last grid time

    AnalysisValue exact_peak_current_A;
    AnalysisValue exact_peak_time_s;
    AnalysisValue charge_C;       // integral of i dt over the span
    AnalysisValue i2t_A2s;        // integral of i^2 dt over the span
    AnalysisValue load_energy_J;  // R times i2t

    // Mains: series resistance R + Ri and the time constant L / Rs.
    AnalysisValue rs_ohm, tau_s;
    // Capacitor: Rt = R + RiC, Rcrit = 2 sqrt(L/C), zeta = Rt / Rcrit, C UC^2 / 2.
    AnalysisValue rt_ohm, rcrit_ohm, zeta, bank_energy_J;

    // The grid samples k = 0..n, bit for bit those the peak search compares.
    // Empty when the waveform was not asked for.
    std::vector<WaveformPoint> waveform;
};

// Analyses the pulse of `p`, which must have passed the Calculate command's
// checks (Um set). Never throws for an arithmetic fault.
PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, bool with_waveform = true);

// The three numbers a design study needs of one sample, computed without the
// grid scan by the same closed forms as analyse_pulse, so they agree with it;
// a few microseconds a call.
struct PulseSummary {
    PulseRegime regime = PulseRegime::Mains;
    AnalysisValue exact_peak_current_A;
    AnalysisValue exact_peak_time_s;
    AnalysisValue i2t_A2s;
};

PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor);

}  // namespace pik
