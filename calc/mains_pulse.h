#pragma once

#include "circuit.h"
#include "pulse.h"
#include "pulse_pieces.h"

namespace pik {

// The mains circuit's pulse as its pieces: for each driven half-cycle the
// free decay up to the switch's closing (none before the first at a zero
// firing angle) and the conduction up to the half-cycle's end, then the free
// decay through the load for ever after.
Pulse mains_pulse(const TPulseParams& p, const CircuitOptions& options);

}  // namespace pik
