#pragma once

#include <optional>

#include "capacitor.h"
#include "coil_heating.h"
#include "peak_grid.h"
#include "pulse.h"

namespace pik {

// How the capacitor bank is switched onto the load.
//  Gap: a spark gap (or an ignitron) conducts both ways; the current rings
//       until it dies out.
//  Thyristor: conducts one way; an oscillatory discharge ends at the first
//       current zero and the bank keeps the reversed voltage it has then.
//  Crowbar: an ideal diode across the capacitance (inside its internal
//       resistance); from the first zero of the capacitor's voltage the
//       current freewheels through the diode, RiC and the load.
// An aperiodic discharge never reaches a current or voltage zero, so all
// three switches give the same pulse there.
enum class BankSwitch { Gap, Thyristor, Crowbar };

// The circuit around the pulse parameters. The defaults are the window's own
// circuits: a 50 Hz mains switched at the voltage zero, as many half-cycles as
// TImp says, and a bank switched by a gap.
struct CircuitOptions {
    long double frequency_Hz = 50;     // mains frequency
    long double firing_angle_deg = 0;  // 0 <= alpha < 180, after each driven voltage zero
    int half_cycles = 0;               // driven positive half-cycles; 0: from TImp (10: 1, 30: 2)
    BankSwitch bank_switch = BankSwitch::Gap;
    // The coil's conductor, for its heating; none: not asked for. It does
    // not change the current.
    std::optional<CoilWire> wire = {};
};

// The number of driven half-cycles the options and TImp give.
inline int driven_half_cycles(const TPulseParams& p, const CircuitOptions& o) {
    if (o.half_cycles > 0) return o.half_cycles;
    return p.TImp == 30.0L ? 2 : 1;
}

// Mains angular frequency: at 50 Hz the window's own 314.15926 rad/s (a little
// below 100 pi), so that its results stay as they are; else 2 pi F.
long double mains_omega(const CircuitOptions& o);

// The mains grid: 200 steps a period, 10001 steps, t(k) = (k * (1/F)) * 0.005.
// At 50 Hz it is the window's grid of 0.1 ms steps.
PeakGrid mains_circuit_grid(const CircuitOptions& o);

// Peak of the mains circuit's current on its grid, as the three-line output
// shows it. For 50 Hz, a zero firing angle and TImp's half-cycles it is
// FindPeakGI, bit for bit. Throws FloatingPointError on the first fault.
void FindPeakMainsCircuit(const TPulseParams& p, const CircuitOptions& o, TPeak& peak);

// Peak of the switched bank's current on the capacitor grid; with a gap it is
// FindPeakE, bit for bit. Returns the regime whose formula ran.
DischargeRegime FindPeakBankCircuit(const TPulseParams& p, const CircuitOptions& o, TPeak& peak);

}  // namespace pik
