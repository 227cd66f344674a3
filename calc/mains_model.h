#pragma once

#include "checked.h"
#include "pulse.h"

namespace pik {

// The mains pulse as a function of time, over either number type.
//
// While the mains drives the circuit (series resistance Rs = R + Ri) the
// current obeys L di/dt + Rs i = Um sin(wt). From i(0) = 0 its solution is
//   F(s) = A [ (Rs/L) sin(ws) - w cos(ws) + w e^(-Rs s/L) ],
//   A = L Um / (Rs^2 + L^2 w^2).
// With the mains off the current decays through the load alone, time constant
// L/R. In the third half-cycle of a 30 ms pulse the current left at T2 decays
// with L/Rs while the new driven response F(t - T2) adds to it.
template <class Real>
class MainsCurrent {
  public:
    static constexpr long double kOmega = 314.15926L;  // rad/s for 50 Hz; a little below 100 pi
    static constexpr long double kT1 = 0.01L;          // end of the first half-cycle, s
    static constexpr long double kT2 = 0.02L;          // end of the second, s
    static constexpr long double kT3 = 0.03L;          // end of the third, s

    explicit MainsCurrent(const TPulseParams& p)
        : R_(p.R), L_(p.L), Um_(p.Um), twoHalfCycles_(p.TImp == 30.0L), Rs_(R_ + Real(p.Ri)) {
        A_ = (L_ * Um_) / ((Rs_ * Rs_) + ((L_ * L_) * omega()) * omega());
        RsOverL_ = Rs_ / L_;
    }

    Real operator()(Real t) {
        if (t < Real(0)) return Real(0);
        if (t <= Real(kT1)) return driven(t);
        if (!twoHalfCycles_ || t <= Real(kT2)) return decayed(at_T1(), Real(kT1), t);
        if (t <= Real(kT3)) return third_half_cycle(t);
        return decayed(at_T3(), Real(kT3), t);
    }

    // F(s), s counted from the start of a driven half-cycle.
    Real driven(Real s) const {
        const auto [sin_ws, cos_ws] = sincos(omega() * s);
        Real x1 = sin_ws * RsOverL_;
        Real x2 = x1 - cos_ws * omega();
        Real e = exp(((-Rs_) * s) / L_);
        return (e * omega() + x2) * A_;
    }

    // The constants of F, for the analysis of the pulse's shape.
    Real amplitude() const { return A_; }
    Real rs_over_l() const { return RsOverL_; }

  private:
    static Real omega() { return Real(kOmega); }

    // Free decay through the load alone from the current i0 at time t0 to time t.
    Real decayed(Real i0, Real t0, Real t) const { return exp(((-R_) * (t - t0)) / L_) * i0; }

    Real third_half_cycle(Real t) {
        Real s = t - Real(kT2);
        Real i2 = at_T2();
        return i2 * exp(((-Rs_) * s) / L_) + driven(s);
    }

    // The function's own values at the break points, computed once on first use.
    Real at_T1() {
        if (!i1_.known) i1_ = {driven(Real(kT1)), true};
        return i1_.value;
    }
    Real at_T2() {
        if (!i2_.known) i2_ = {decayed(at_T1(), Real(kT1), Real(kT2)), true};
        return i2_.value;
    }
    Real at_T3() {
        if (!i3_.known) i3_ = {third_half_cycle(Real(kT3)), true};
        return i3_.value;
    }

    struct Memo {
        Real value = 0;
        bool known = false;
    };

    Real R_, L_, Um_;
    bool twoHalfCycles_;
    Real Rs_;
    Real A_ = 0, RsOverL_ = 0;
    Memo i1_, i2_, i3_;
};

}  // namespace pik
