/*
 * Works out the figures of one current pulse, from the mains or from a capacitor bank, and gives
 * each as a value or as a reason for having none. Either source first builds a Pulse out of
 * pieces; pulse_values then reads the peak, charge, I2t and the rest from it, and the bank adds
 * its switching figures. The floating-point fault flags are shared state: each guard clears them,
 * computes and then reads them, and the faults of the build are carried into every figure taken
 * from the pulse. A figure that rests on a missing one takes over its reason. The summary goes the
 * same way but stops at the peak, its time and I2t.
 */
#include "analysis.h"

#include <cmath>

#include "bank_circuit_model.h"
#include "capacitor_model.h"
#include "capacitor_pulse.h"
#include "guarded_value.h"
#include "mains_circuit_model.h"
#include "mains_pulse.h"
#include "peak_grid.h"

namespace pik {

namespace {

// The rating windows: a 50 Hz and a 60 Hz half-cycle.
constexpr long double kRatingWindow50Hz = 0.01L;
// About 8.33 ms, written as a quotient so that it has the full precision of long double.
constexpr long double kRatingWindow60Hz = 1.0L / 120;
// The pulse ends where the current stays below this share of its peak.
constexpr long double kPulseEndShare = 0.01L;

// There is no default label, so a compiler can warn when a new regime is left out. The oscillatory
// case falls out of the switch to the final return.
PulseRegime regime_of(DischargeRegime regime) {
    switch (regime) {
        case DischargeRegime::Overdamped:
            return PulseRegime::Overdamped;
        case DischargeRegime::CriticallyDamped:
            return PulseRegime::CriticallyDamped;
        case DischargeRegime::Oscillatory:
            break;
    }
    return PulseRegime::Oscillatory;
}

// The samples the peak search compares: the same model, fed the same grid
// times in the same order.
template <class Model>
std::vector<WaveformPoint> sample_waveform(Model& model, const PeakGrid& grid) {
    std::vector<WaveformPoint> samples;
    // Steps 0 to n inclusive make n + 1 points, so both ends of the grid are sampled.
    samples.reserve(static_cast<std::size_t>(grid.n) + 1);
    for (int k = 0; k <= grid.n; ++k) {
        const long double t = grid.time(k);
        samples.push_back({t, model(t)});
    }
    return samples;
}

// A pulse's pieces with the fault flags raised while they were built: a
// fault there is a fault of every value computed from them.
struct BuiltPulse {
    Pulse pulse;
    unsigned flags = 0;
};

// Clearing first keeps an earlier calculation's fault from being charged to this pulse. The flags
// are stored with the pulse because the next guard clears them again.
template <class Build>
BuiltPulse build_pulse(Build build) {
    fp::clear_flags();
    BuiltPulse built{build(), 0};
    built.flags = fp::raised_faults();
    return built;
}

// The flags may be read only after compute() has run and its value is pinned; read earlier, they
// would miss its own faults. The build's flags are added, so a faulty pulse yields no clean
// figure.
template <class Compute>
AnalysisValue guarded_after(unsigned earlier_flags, Compute compute) {
    fp::clear_flags();
    long double value = compute();
    fp::pin(value);
    return analysis_value(value, earlier_flags | fp::raised_faults());
}

// A pair that stands or falls together, as a peak's current and time.
template <class Compute>
void guarded_pair_after(unsigned earlier_flags, Compute compute, AnalysisValue& first,
                        AnalysisValue& second) {
    fp::clear_flags();
    auto [a, b] = compute();
    fp::pin(a);
    fp::pin(b);
    const unsigned flags = earlier_flags | fp::raised_faults();
    first = analysis_value(a, flags);
    second = analysis_value(b, flags);
    // One of the two can be refused alone. If the current is available and the time is not, both
    // end up empty with the time's reason, so no caller sees half a pair.
    if (first.available() != second.available()) {
        const std::string reason = first.available() ? second.reason : first.reason;
        first = second = {std::nullopt, reason};
    }
}

// A missing value passes through with its reason. The product has a guard of its own, since it can
// overflow even when v is sound.
AnalysisValue times(long double factor, const AnalysisValue& v) {
    return v.available() ? guarded([&] { return factor * *v.value; }) : v;
}

// sqrt(2 I2t / t): the peak of a half-sine of duration t with the same I2t.
AnalysisValue equivalent_half_sine(const AnalysisValue& i2t, long double t) {
    // For example, 50 A2s over 10 ms gives sqrt(2 * 50 / 0.01) = 100 A.
    return i2t.available() ? guarded([&] { return sqrt(2 * *i2t.value / t); }) : i2t;
}

// The coil's heating by the whole pulse, when its wire is known.
void coil_values(const TPulseParams& p, PulseAnalysis& a) {
    // Needs a.options and a.i2t_A2s to be set already. The reasons run down a chain: no wire, then
    // no I2t, then no temperature rise, and the hot resistance takes whichever stopped it first.
    if (!a.options.wire) {
        a.coil_temperature_rise_K = a.coil_resistance_hot_ohm = {std::nullopt, kNoCoilWire};
        return;
    }
    const CoilWire& wire = *a.options.wire;
    if (!a.i2t_A2s.available()) {
        a.coil_temperature_rise_K = a.coil_resistance_hot_ohm = a.i2t_A2s;
        return;
    }
    a.coil_temperature_rise_K =
        guarded([&] { return coil_temperature_rise_K(wire, *a.i2t_A2s.value); });
    a.coil_resistance_hot_ohm = a.coil_temperature_rise_K.available() ? guarded([&] {
        return coil_hot_resistance_ohm(wire, p.R, *a.coil_temperature_rise_K.value);
    })
                                                                      : a.coil_temperature_rise_K;
}

// Everything the walk over the pieces gives, for either source.
void pulse_values(const TPulseParams& p, const BuiltPulse& built, const AnalysisParts& parts,
                  PulseAnalysis& a) {
    // The order matters below: the load energy and the coil need I2t, and the pulse end needs the
    // peak. The caller must have set a.span_s.
    const Pulse& pulse = built.pulse;
    const unsigned f = built.flags;
    guarded_pair_after(
        f,
        [&] {
            const PulsePeak peak = pulse.exact_peak();
            return std::pair{peak.current_A, peak.time_s};
        },
        a.exact_peak_current_A, a.exact_peak_time_s);
    // The first power of the current is integrated with its sign, so opposite half-waves cancel
    // here but add up in abs_charge_C. The second power gives I2t.
    a.charge_C = guarded_after(f, [&] { return pulse.integral(1); });
    a.abs_charge_C = guarded_after(f, [&] { return pulse.abs_charge(); });
    a.i2t_A2s = guarded_after(f, [&] { return pulse.integral(2); });
    a.load_energy_J = times(p.R, a.i2t_A2s);

    // The same integrals, stopped at the end of the sampled span.
    a.span.charge_C = guarded_after(f, [&] { return pulse.integral(1, a.span_s); });
    a.span.i2t_A2s = guarded_after(f, [&] { return pulse.integral(2, a.span_s); });
    a.span.load_energy_J = times(p.R, a.span.i2t_A2s);
    const AnalysisValue left_out{std::nullopt, kLeftOut};
    if (!parts.pulse_end) {
        a.pulse_end_s = left_out;
    } else if (a.exact_peak_current_A.available()) {
        // A peak of 500 A puts the level at 5 A. Without a peak there is no level, and the end
        // takes over the peak's reason.
        const long double level = kPulseEndShare * *a.exact_peak_current_A.value;
        a.pulse_end_s = guarded_after(f, [&] { return pulse.end_time(level); });
    } else {
        a.pulse_end_s = a.exact_peak_current_A;
    }
    // Also true when the end was left out or could not be computed; false means that an end was
    // found and lies beyond the span.
    a.span.complete = !a.pulse_end_s.available() || *a.pulse_end_s.value <= a.span_s;

    if (parts.rating_windows) {
        a.i2t_10ms_A2s = guarded_after(f, [&] { return pulse.integral(2, kRatingWindow50Hz); });
        a.i2t_8_3ms_A2s = guarded_after(f, [&] { return pulse.integral(2, kRatingWindow60Hz); });
    } else {
        a.i2t_10ms_A2s = a.i2t_8_3ms_A2s = left_out;
    }
    // No test of parts is needed: a left-out I2t passes through with its reason.
    a.equivalent_half_sine_10ms_A = equivalent_half_sine(a.i2t_10ms_A2s, kRatingWindow50Hz);
    a.equivalent_half_sine_8_3ms_A = equivalent_half_sine(a.i2t_8_3ms_A2s, kRatingWindow60Hz);
    if (parts.steepest_slope) {
        guarded_pair_after(
            f,
            [&] {
                const SteepestSlope s = pulse.steepest();
                return std::pair{s.slope_A_per_s, s.time_s};
            },
            a.di_dt_max_A_per_s, a.di_dt_max_time_s);
    } else {
        a.di_dt_max_A_per_s = a.di_dt_max_time_s = left_out;
    }
    coil_values(p, a);
}

void analyse_mains(const TPulseParams& p, const CircuitOptions& o, bool with_waveform,
                   const AnalysisParts& parts, PulseAnalysis& a) {
    const PeakGrid grid = mains_circuit_grid(o);
    // Set before pulse_values, which integrates up to it.
    a.span_s = grid.span();
    a.regime = PulseRegime::Mains;
    pulse_values(p, build_pulse([&] { return mains_pulse(p, o); }), parts, a);
    a.rs_ohm = guarded([&p] { return p.R + p.Ri; });
    // With L = 0.001, R = 0.1 and Ri = 0.25 this is about 2.86 ms.
    a.tau_s = guarded([&p] { return p.L / (p.R + p.Ri); });
    if (with_waveform) {
        MainsCircuitCurrent<long double> model(p, o);
        a.waveform = sample_waveform(model, grid);
    }
}

// The values of the bank's switching: those of another switch, or of an
// oscillatory discharge when it is aperiodic, have none and say why.
void switching_values(const TPulseParams& p, const CircuitOptions& o, const BuiltPulse& built,
                      PulseAnalysis& a) {
    const BankSwitch s = o.bank_switch;
    const bool oscillatory = a.regime == PulseRegime::Oscillatory;
    const AnalysisValue aperiodic{std::nullopt, kAperiodicDischarge};
    const AnalysisValue other_switch{std::nullopt, kNotThisSwitch};
    // Gives the reason why a figure of the switch `own` is missing, or null when the code below is
    // to fill it. Another switch is tested first, so a thyristor on an aperiodic discharge reports
    // kNotThisSwitch for the gap's figures and kAperiodicDischarge for its own.
    const auto of_switch = [&](BankSwitch own) -> const AnalysisValue* {
        if (s != own) return &other_switch;
        if (!oscillatory) return &aperiodic;
        return nullptr;
    };
    for (AnalysisValue* v : {&a.bank_voltage_min_V, &a.bank_voltage_min_time_s,
                             &a.reverse_current_peak_A, &a.reverse_current_peak_time_s})
        if (const AnalysisValue* none = of_switch(BankSwitch::Gap)) *v = *none;
    for (AnalysisValue* v : {&a.conduction_end_s, &a.bank_voltage_left_V})
        if (const AnalysisValue* none = of_switch(BankSwitch::Thyristor)) *v = *none;
    for (AnalysisValue* v : {&a.crowbar_time_s, &a.crowbar_current_A, &a.diode_i2t_A2s})
        if (const AnalysisValue* none = of_switch(BankSwitch::Crowbar)) *v = *none;
    // An aperiodic discharge has no reversal, which is a true zero and not a missing value. The
    // ring figures have no meaning there, so ring_moments is not called.
    if (!oscillatory) {
        a.reversal = {0.0L, {}};
        a.ring_frequency_Hz = a.ring_period_s = aperiodic;
        return;
    }

    // The moments are computed once under one guard. Their faults join those of the build in f,
    // which then covers each figure taken from m.
    fp::clear_flags();
    const RingMoments m = ring_moments(p);
    const unsigned f = built.flags | fp::raised_faults();
    const auto value = [f](long double v) { return analysis_value(v, f); };
    a.ring_frequency_Hz = value(m.ring_frequency_Hz);
    a.ring_period_s = guarded_after(f, [&] { return 1 / m.ring_frequency_Hz; });
    // The crowbar takes over at the voltage zero, so the bank does not swing to the other sign and
    // m.reversal does not apply.
    a.reversal = s == BankSwitch::Crowbar ? AnalysisValue{0.0L, {}} : value(m.reversal);
    const auto reversed_voltage = [&] {
        // A bank charged to 300 V with a reversal of 0.4 comes to -120 V.
        return guarded_after(f, [&] { return -p.UC * m.reversal; });
    };
    switch (s) {
        case BankSwitch::Gap:
            a.bank_voltage_min_V = reversed_voltage();
            a.bank_voltage_min_time_s = value(m.current_zero_s);
            a.reverse_current_peak_A = value(m.reverse_peak.current_A);
            a.reverse_current_peak_time_s = value(m.reverse_peak.time_s);
            break;
        // The same instant and voltage as for the gap, read differently: there the current goes on
        // in reverse and this is the voltage's minimum, here conduction ends and the voltage stays
        // on the bank.
        case BankSwitch::Thyristor:
            a.conduction_end_s = value(m.current_zero_s);
            a.bank_voltage_left_V = reversed_voltage();
            break;
        case BankSwitch::Crowbar: {
            // Relies on bank_pulse putting the diode's piece last. Its I2t runs to infinity to
            // take in the whole decaying tail.
            const PulsePiece& diode = *built.pulse.pieces().back();
            a.crowbar_time_s = value(m.voltage_zero_s);
            a.crowbar_current_A = guarded_after(f, [&] { return diode.current(diode.start()); });
            a.diode_i2t_A2s = guarded_after(f, [&] { return diode.integral(2, INFINITY); });
            break;
        }
    }
}

void analyse_capacitor(const TPulseParams& p, const CircuitOptions& o, bool with_waveform,
                       const AnalysisParts& parts, PulseAnalysis& a) {
    // This grid follows from the circuit's parameters alone, while the mains' grid follows from
    // the options.
    const PeakGrid grid = capacitor_peak_grid(p);
    a.span_s = grid.span();
    // The model is made inside the build so that its faults count against the pulse. The regime is
    // stored on the way, and switching_values depends on it.
    const BuiltPulse built = build_pulse([&] {
        const CapacitorCurrent<long double> model(p);
        a.regime = regime_of(model.regime());
        return bank_pulse(p, model, o, a.span_s);
    });
    pulse_values(p, built, parts, a);
    a.rt_ohm = guarded([&p] { return p.R + p.RiC; });
    a.rcrit_ohm = guarded([&p] { return sqrt(p.L / p.C) * 2; });
    // With L and C both 0.001 the critical resistance is 2 ohm, so R = 0.1 and RiC = 0.15 give
    // 0.25 / 2 = 0.125.
    a.zeta = guarded([&p] { return (p.R + p.RiC) / (sqrt(p.L / p.C) * 2); });
    a.bank_energy_J = guarded([&p] { return p.C * p.UC * p.UC / 2; });
    switching_values(p, o, built, a);
    if (with_waveform) {
        BankCircuitCurrent<long double> model(p, o);
        a.waveform = sample_waveform(model, grid);
    }
}

}  // namespace

PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, bool with_waveform) {
    return analyse_pulse(p, capacitor, CircuitOptions{}, with_waveform);
}

PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options,
                            bool with_waveform) {
    return analyse_pulse(p, capacitor, options, with_waveform, AnalysisParts{});
}

PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options,
                            bool with_waveform, const AnalysisParts& parts) {
    PulseAnalysis a;
    a.capacitor = capacitor;
    // Stored before the analysis runs, because coil_values reads the wire from a.options.
    a.options = options;
    if (capacitor)
        analyse_capacitor(p, options, with_waveform, parts, a);
    else
        analyse_mains(p, options, with_waveform, parts, a);
    return a;
}

PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor) {
    return summarise_pulse(p, capacitor, CircuitOptions{});
}

// Computes no grid samples and no figures beyond these, which keeps it cheap enough to call for
// each sample of a study.
PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options) {
    PulseSummary s;
    BuiltPulse built;
    if (capacitor) {
        const long double span = capacitor_peak_grid(p).span();
        built = build_pulse([&] {
            const CapacitorCurrent<long double> model(p, ModelUse::ClosedForms);
            s.regime = regime_of(model.regime());
            return bank_pulse(p, model, options, span);
        });
    } else {
        // The regime is not set on this branch and keeps the value PulseSummary starts with.
        built = build_pulse([&] { return mains_pulse(p, options); });
    }
    guarded_pair_after(
        built.flags,
        [&] {
            const PulsePeak peak = built.pulse.exact_peak();
            return std::pair{peak.current_A, peak.time_s};
        },
        s.exact_peak_current_A, s.exact_peak_time_s);
    s.i2t_A2s = guarded_after(built.flags, [&] { return built.pulse.integral(2); });
    return s;
}

}  // namespace pik
