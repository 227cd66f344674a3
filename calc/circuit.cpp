#include "circuit.h"

#include <numbers>

#include "bank_circuit_model.h"
#include "mains_circuit_model.h"
#include "peak_search.h"

namespace pik {

long double mains_omega(const CircuitOptions& o) {
    if (o.frequency_Hz == 50.0L) return 314.15926L;
    return 2 * std::numbers::pi_v<long double> * o.frequency_Hz;
}

PeakGrid mains_circuit_grid(const CircuitOptions& o) { return {1 / o.frequency_Hz, 0.005L, 10001}; }

void FindPeakMainsCircuit(const TPulseParams& p, const CircuitOptions& o, TPeak& peak) {
    scan_with_fault_check(peak, [&p, &o]<class Real>(TPeak& into) {
        MainsCircuitCurrent<Real> current(p, o);
        const PeakGrid grid = mains_circuit_grid(o);
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return 0;
    });
}

DischargeRegime FindPeakBankCircuit(const TPulseParams& p, const CircuitOptions& o, TPeak& peak) {
    return scan_with_fault_check(peak, [&p, &o]<class Real>(TPeak& into) {
        const PeakGrid grid = capacitor_peak_grid(p);
        BankCircuitCurrent<Real> current(p, o);
        scan_peak<Real>(current, Real(grid.c1), Real(grid.c2), grid.n, into);
        return current.regime();
    });
}

}  // namespace pik
