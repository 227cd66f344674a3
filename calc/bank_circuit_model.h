#pragma once

#include <numbers>

#include "capacitor_model.h"
#include "checked.h"
#include "circuit.h"

namespace pik {

// The switched bank's current as a function of time, over either number type.
// Up to the switch's moment it is the discharge of CapacitorCurrent; an
// aperiodic discharge reaches neither a current nor a voltage zero, so there
// every switch gives that discharge throughout.
//  Thyristor: from the first current zero, t = pi/wd, no current.
//  Crowbar: from the first zero of the capacitor's voltage,
//    u_C = UC e^(-alpha t) (cos wd t + (alpha/wd) sin wd t) = 0, that is
//    t_c = (pi - phi)/wd with phi = atan(wd/alpha), the diode carries the
//    current on through RiC and the load: i(t_c) e^(-Rt (t - t_c)/L).
template <class Real>
class BankCircuitCurrent {
  public:
    BankCircuitCurrent(const TPulseParams& p, const CircuitOptions& o)
        : ring_(p), switch_(o.bank_switch), L_(p.L) {
        if (ring_.regime() != DischargeRegime::Oscillatory || switch_ == BankSwitch::Gap) return;
        const Real pi = std::numbers::pi_v<long double>;
        if (switch_ == BankSwitch::Thyristor) {
            end_ = pi / ring_.omega_d();
        } else {
            Rt_ = Real(p.R) + Real(p.RiC);
            end_ = (pi - ring_.phi()) / ring_.omega_d();
        }
        switched_ = true;
    }

    DischargeRegime regime() const { return ring_.regime(); }
    const CapacitorCurrent<Real>& ring() const { return ring_; }

    // The switch's moment: the thyristor's current zero or the crowbar's
    // voltage zero; only where `switched()`.
    bool switched() const { return switched_; }
    Real switch_time() const { return end_; }

    Real operator()(Real t) {
        if (!switched_ || t <= end_) return ring_(t);
        if (switch_ == BankSwitch::Thyristor) return Real(0);
        if (!at_end_.known) at_end_ = {ring_(end_), true};
        return exp(((-Rt_) * (t - end_)) / L_) * at_end_.value;
    }

  private:
    struct Memo {
        Real value = 0;
        bool known = false;
    };

    CapacitorCurrent<Real> ring_;
    BankSwitch switch_;
    Real L_;
    Real Rt_ = 0;
    Real end_ = 0;
    bool switched_ = false;
    Memo at_end_;
};

}  // namespace pik
