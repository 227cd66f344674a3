/*
 * Gives both searches the same starting peak and records the peak, regime and fault each leaves,
 * so a fault is an outcome to compare rather than an end to the test. The differences are joined
 * into one string that callers test for emptiness.
 */
#pragma once

// One circuit through the narrowed peak search and through the full scan, and
// what differed between them ("" when nothing did).

#include <cstring>
#include <string>

#include "calc/capacitor.h"
#include "calc/checked.h"
#include "calc/mains.h"

namespace pik::testing_support {

struct Outcome {
    TPeak peak;
    int regime = -1;
    int fault = -1;  // FloatingPointFault, or -1 for none
};

// The search writes straight into o.peak, so whatever it stored before a fault is kept for
// comparison. On a fault the assignment to regime never happens and it stays -1.
template <class Search>
Outcome run(Search search, TPeak before) {
    Outcome o;
    o.peak = before;
    try {
        o.regime = search(o.peak);
    } catch (const FloatingPointError& e) {
        o.fault = static_cast<int>(e.fault());
    }
    return o;
}

// Only the 10 bytes of an x87 extended value are compared, as the rest is padding with unspecified
// content. Unlike ==, this tells -0 from +0 and lets identical NaNs match.
inline bool same_bits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// 21 significant digits are enough to tell apart any two finite values with a 64-bit significand.
inline std::string describe(long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", x);
    return text;
}

inline std::string compare_with_full_scan(bool capacitor, const TPulseParams& p, TPeak before) {
    Outcome narrowed, full;
    if (capacitor) {
        narrowed = run([&](TPeak& peak) { return static_cast<int>(FindPeakE(p, peak)); }, before);
        full = run([&](TPeak& peak) { return static_cast<int>(FindPeakEByFullScan(p, peak)); },
                   before);
    } else {
        // The mains search has no regime, so 0 marks a normal return. If just one search faults,
        // both the regime (0 against -1) and the fault are reported.
        narrowed = run(
            [&](TPeak& peak) {
                FindPeakGI(p, peak);
                return 0;
            },
            before);
        full = run(
            [&](TPeak& peak) {
                FindPeakGIByFullScan(p, peak);
                return 0;
            },
            before);
    }
    std::string d;
    if (!same_bits(narrowed.peak.I0, full.peak.I0))
        d += " I0 " + describe(narrowed.peak.I0) + " vs " + describe(full.peak.I0);
    if (!same_bits(narrowed.peak.Tmax, full.peak.Tmax))
        d += " Tmax " + describe(narrowed.peak.Tmax) + " vs " + describe(full.peak.Tmax);
    if (narrowed.regime != full.regime) d += " regime differs";
    if (narrowed.fault != full.fault)
        d += " fault " + std::to_string(narrowed.fault) + " vs " + std::to_string(full.fault);
    return d;
}

}  // namespace pik::testing_support
