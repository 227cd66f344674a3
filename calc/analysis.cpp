#include "analysis.h"

#include "capacitor_model.h"
#include "capacitor_pulse.h"
#include "guarded_value.h"
#include "mains_model.h"
#include "mains_pulse.h"
#include "peak_grid.h"

namespace pik {

namespace {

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

// The samples the peak search compares: the same model object, fed the same
// grid times in the same order.
template <class Model>
std::vector<WaveformPoint> sample_waveform(Model& model, const PeakGrid& grid) {
    std::vector<WaveformPoint> samples;
    samples.reserve(static_cast<std::size_t>(grid.n) + 1);
    for (int k = 0; k <= grid.n; ++k) {
        const long double t = grid.time(k);
        samples.push_back({t, model(t)});
    }
    return samples;
}

void analyse_mains(const TPulseParams& p, bool with_waveform, PulseAnalysis& a) {
    const PeakGrid grid = mains_peak_grid();
    a.span_s = grid.span();
    a.regime = PulseRegime::Mains;
    guarded_peak([&p] { return mains_exact_peak(p); }, a.exact_peak_current_A, a.exact_peak_time_s);
    a.charge_C = guarded([&] { return mains_charge(p, a.span_s); });
    a.i2t_A2s = guarded([&] { return mains_i2t(p, a.span_s); });
    a.rs_ohm = guarded([&p] { return p.R + p.Ri; });
    a.tau_s = guarded([&p] { return p.L / (p.R + p.Ri); });
    if (with_waveform) {
        MainsCurrent<long double> model(p);
        a.waveform = sample_waveform(model, grid);
    }
}

void analyse_capacitor(const TPulseParams& p, bool with_waveform, PulseAnalysis& a) {
    const PeakGrid grid = capacitor_peak_grid(p);
    a.span_s = grid.span();
    CapacitorCurrent<long double> model(p);
    a.regime = regime_of(model.regime());
    guarded_peak([&] { return capacitor_exact_peak(p, a.span_s); }, a.exact_peak_current_A,
                 a.exact_peak_time_s);
    a.charge_C = guarded([&] { return capacitor_charge(p, a.span_s); });
    a.i2t_A2s = guarded([&] { return capacitor_i2t(p, a.span_s); });
    a.rt_ohm = guarded([&p] { return p.R + p.RiC; });
    a.rcrit_ohm = guarded([&p] { return sqrt(p.L / p.C) * 2; });
    a.zeta = guarded([&p] { return (p.R + p.RiC) / (sqrt(p.L / p.C) * 2); });
    a.bank_energy_J = guarded([&p] { return p.C * p.UC * p.UC / 2; });
    if (with_waveform) a.waveform = sample_waveform(model, grid);
}

}  // namespace

PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, bool with_waveform) {
    return analyse_pulse(p, capacitor, CircuitOptions{}, with_waveform);
}

PulseAnalysis analyse_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions& options,
                            bool with_waveform) {
    PulseAnalysis a;
    a.options = options;
    a.capacitor = capacitor;
    if (capacitor)
        analyse_capacitor(p, with_waveform, a);
    else
        analyse_mains(p, with_waveform, a);
    a.load_energy_J =
        a.i2t_A2s.available() ? guarded([&] { return p.R * *a.i2t_A2s.value; }) : a.i2t_A2s;
    a.span.charge_C = a.charge_C;
    a.span.i2t_A2s = a.i2t_A2s;
    a.span.load_energy_J = a.load_energy_J;
    return a;
}

PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor) {
    return summarise_pulse(p, capacitor, CircuitOptions{});
}

PulseSummary summarise_pulse(const TPulseParams& p, bool capacitor, const CircuitOptions&) {
    PulseSummary s;
    if (capacitor) {
        const long double span = capacitor_peak_grid(p).span();
        s.regime = regime_of(CapacitorCurrent<long double>(p).regime());
        guarded_peak([&] { return capacitor_exact_peak(p, span); }, s.exact_peak_current_A,
                     s.exact_peak_time_s);
        s.i2t_A2s = guarded([&] { return capacitor_i2t(p, span); });
    } else {
        const long double span = mains_peak_grid().span();
        guarded_peak([&p] { return mains_exact_peak(p); }, s.exact_peak_current_A,
                     s.exact_peak_time_s);
        s.i2t_A2s = guarded([&] { return mains_i2t(p, span); });
    }
    return s;
}

}  // namespace pik
