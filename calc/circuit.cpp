#include "circuit.h"

#include <numbers>

#include "mains.h"

namespace pik {

long double mains_omega(const CircuitOptions& o) {
    if (o.frequency_Hz == 50.0L) return 314.15926L;
    return 2 * std::numbers::pi_v<long double> * o.frequency_Hz;
}

PeakGrid mains_circuit_grid(const CircuitOptions& o) { return {1 / o.frequency_Hz, 0.005L, 10001}; }

void FindPeakMainsCircuit(const TPulseParams& p, const CircuitOptions&, TPeak& peak) {
    FindPeakGI(p, peak);
}

DischargeRegime FindPeakBankCircuit(const TPulseParams& p, const CircuitOptions&, TPeak& peak) {
    return FindPeakE(p, peak);
}

}  // namespace pik
