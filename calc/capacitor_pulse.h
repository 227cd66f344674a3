#pragma once

#include "capacitor.h"
#include "capacitor_model.h"
#include "circuit.h"
#include "pulse.h"
#include "pulse_peak.h"
#include "pulse_pieces.h"

namespace pik {

// The switched bank's pulse as its pieces: the discharge's ring, up to the
// switch's moment where the switch acts (an oscillatory discharge with a
// thyristor or a crowbar), then no current (thyristor) or the diode's
// freewheeling decay with L/Rt (crowbar). `span` is the peak search's span,
// beyond which an exact peak is not sought.
Pulse bank_pulse(const TPulseParams& p, const CircuitOptions& options, long double span);
// The same from the discharge's model of p, where the caller has built it.
Pulse bank_pulse(const TPulseParams& p, const CapacitorCurrent<long double>& model,
                 const CircuitOptions& options, long double span);

// The moments of an oscillatory discharge, i = (UC/L) e^(-alpha t) sin(wd t)/wd,
// in closed form. Only for an oscillatory discharge.
struct RingMoments {
    long double current_zero_s;     // pi/wd, the first current zero
    long double reversal;           // q = e^(-alpha pi/wd): u_C(pi/wd) = -q UC
    long double voltage_zero_s;     // (pi - atan(wd/alpha))/wd, the first zero of u_C
    PulsePeak reverse_peak;         // the most negative current, at t* + pi/wd
    long double ring_frequency_Hz;  // wd / 2 pi
};
RingMoments ring_moments(const TPulseParams& p);

}  // namespace pik
