/*
 * Finds the peak current of a mains or capacitor-bank pulse. Options matching the basic circuit go
 * to its own search; others build a current model and scan it over a time grid, in a lambda
 * templated on the number type so one body serves plain and checked arithmetic.
 */
#include "circuit.h"

#include <numbers>

#include "bank_circuit_model.h"
#include "mains.h"
#include "mains_circuit_model.h"
#include "peak_search.h"

namespace pik {

long double mains_omega(const CircuitOptions& o) {
    if (o.frequency_Hz == 50.0L) return 314.15926L;
    return 2 * std::numbers::pi_v<long double> * o.frequency_Hz;
}

PeakGrid mains_circuit_grid(const CircuitOptions& o) { return {1 / o.frequency_Hz, 0.005L, 10001}; }

// Today's circuit: FindPeakGI and FindPeakE give the same peak bit for bit and
// take the narrowed search (narrowed_scan.h) where it applies.
static bool is_todays_mains(const CircuitOptions& o) {
    // An explicit half_cycles takes the general scan even when it equals the count TImp implies,
    // such as 1 with TImp 10.
    return o.frequency_Hz == 50.0L && o.firing_angle_deg == 0 && o.half_cycles == 0;
}

void FindPeakMainsCircuit(const TPulseParams& p, const CircuitOptions& o, TPeak& peak) {
    if (is_todays_mains(o)) return FindPeakGI(p, peak);
    scan_with_fault_check(peak, [&p, &o]<class Real>(TPeak& into) {
        MainsCircuitCurrent<Real> current(p, o);
        const PeakGrid grid = mains_circuit_grid(o);
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        // The wrapper hands back the lambda's result; the mains has no regime to report, so this
        // value is dropped.
        return 0;
    });
}

DischargeRegime FindPeakBankCircuit(const TPulseParams& p, const CircuitOptions& o, TPeak& peak) {
    if (o.bank_switch == BankSwitch::Gap) return FindPeakE(p, peak);
    return scan_with_fault_check(peak, [&p, &o]<class Real>(TPeak& into) {
        const PeakGrid grid = capacitor_peak_grid(p);
        BankCircuitCurrent<Real> current(p, o);
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return current.regime();
    });
}

}  // namespace pik
