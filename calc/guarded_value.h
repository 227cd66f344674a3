#pragma once

#include <cmath>

#include "analysis.h"
#include "checked.h"
#include "pulse_peak.h"

namespace pik {

// The fault a set of raised flags stands for. A flag's sticky bit does not
// say when it was raised, but an infinity from an overflow or a division by
// zero turns into a NaN later (inf - inf), never the other way round; so those
// two name the fault before an invalid operation does.
inline FloatingPointFault fault_of(unsigned flags) {
    if (flags & fp::kOverflow) return FloatingPointFault::Overflow;
    if (flags & fp::kDivisionByZero) return FloatingPointFault::DivisionByZero;
    return FloatingPointFault::InvalidOperation;
}

// A computed number as an analysis value: unavailable, with the fault's
// message, if a fault flag was raised while computing it or if it is not
// finite all the same.
inline AnalysisValue analysis_value(long double value, unsigned flags) {
    if (!flags && !std::isfinite(value)) flags = std::isnan(value) ? fp::kInvalid : fp::kOverflow;
    if (flags) return {std::nullopt, FloatingPointError(fault_of(flags)).what()};
    return {value, {}};
}

// Runs `compute` between a clearing and a reading of the sticky flags, so that
// a fault anywhere inside it leaves only this value without a number.
template <class Compute>
AnalysisValue guarded(Compute compute) {
    fp::clear_flags();
    long double value = compute();
    fp::pin(value);
    return analysis_value(value, fp::raised_faults());
}

// The same for a peak: its current and its time stand or fall together.
template <class Compute>
void guarded_peak(Compute compute, AnalysisValue& current, AnalysisValue& time) {
    fp::clear_flags();
    PulsePeak peak = compute();
    fp::pin(peak.current_A);
    fp::pin(peak.time_s);
    const unsigned flags = fp::raised_faults();
    current = analysis_value(peak.current_A, flags);
    time = analysis_value(peak.time_s, flags);
    if (current.available() != time.available()) {
        const std::string reason = current.available() ? time.reason : current.reason;
        current = time = {std::nullopt, reason};
    }
}

}  // namespace pik
