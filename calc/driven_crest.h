#pragma once

#include <optional>

namespace pik {

// The rate of change of a driven conduction's current (see mains_pulse.cpp),
// s counted from the half-cycle's start, the current left at the closing
// i_f decaying beside the driven response:
//   i'(s)    = A w [k (cos ws - r e) + w sin ws] - k i_f e,   e = e^(-k(s - s0)),
//   i''(s)   = A w^2 (w cos ws - k sin ws) + k G e,           G = k (A w r + i_f),
//   i'''(s)  = -A w^3 (k cos ws + w sin ws) - k^2 G e,
//   i''''(s) = -A w^4 (w cos ws - k sin ws) + k^3 G e,
// each from sin ws, cos ws and e computed once.
struct DrivenSlope {
    long double A, w, k, r, i_f, s0;

    long double slope(long double sin_ws, long double cos_ws, long double decay) const {
        const long double forced = A * w * (k * (cos_ws - r * decay) + w * sin_ws);
        return forced - k * i_f * decay;
    }
    long double curvature(long double sin_ws, long double cos_ws, long double decay) const {
        return A * w * w * (w * cos_ws - k * sin_ws) + k * k * (A * w * r + i_f) * decay;
    }
    long double third(long double sin_ws, long double cos_ws, long double decay) const {
        return -A * w * w * w * (k * cos_ws + w * sin_ws) - k * k * k * (A * w * r + i_f) * decay;
    }
    long double fourth(long double sin_ws, long double cos_ws, long double decay) const {
        return -A * w * w * w * w * (w * cos_ws - k * sin_ws) +
               k * k * k * k * (A * w * r + i_f) * decay;
    }
};

// The zero of i' found, and the point `at` of the last evaluation, within
// 2^-30 s of it, with sin ws, cos ws, e and i'' there.
struct DrivenCrest {
    long double s;
    long double at, sin_ws, cos_ws, decay, curvature;
};

// i'/(A w) = k cos ws + w sin ws - g e^(-k(s - s0)), g = k (r + i_f/(A w)),
// in double precision, for the guess; `size` is k + w + |k r| + k i_f/(A w),
// the sizes of its terms at e = 1.
struct ScaledSlope {
    double w, k, g, s0, size;
};

// The search on one conduction.
class DrivenCrestSearch {
  public:
    explicit DrivenCrestSearch(const DrivenSlope& d);

    // The zero of i' in (lo, hi), where i' > 0 at lo and i' < 0 at hi and
    // changes sign once between: a guess in double precision, then one step
    // in extended precision whose error is bounded below a quarter of an
    // ulp. None where the method cannot vouch for its result (parameters
    // beyond 2^+-500, a guess that does not converge, a bound that does not
    // hold); the caller then brackets the zero as before.
    std::optional<DrivenCrest> crest(long double lo, long double hi) const;

    // Whether i' > 0 at the sine's crest, crest = (pi/2)/w computed in
    // extended precision, decided in double precision where the margin is
    // wide enough that i' computed there in extended precision has the same
    // sign; none where it is not.
    std::optional<bool> rising_at_sine_crest(long double crest) const;

  private:
    DrivenSlope d_;
    std::optional<ScaledSlope> f_;  // none beyond the moderate range
};

// DrivenCrestSearch(d).crest(lo, hi).
std::optional<DrivenCrest> driven_crest(const DrivenSlope& d, long double lo, long double hi);

}  // namespace pik
