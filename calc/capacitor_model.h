#pragma once

#include <cfloat>
#include <cmath>
#include <type_traits>

#include "capacitor.h"
#include "checked.h"

namespace pik {

// Series R-L-C discharge from the charged bank with zero initial current:
// L i'' + Rt i' + i/C = 0, i(0) = 0, L i'(0) = UC, Rt = R + RiC.
// A design critical in its decimals, Rt^2 C = 4 L, rarely is so after
// rounding, so the critically damped formula i = (UC/L) t e^(-Rt t/(2L)) runs
// wherever |Rt^2 C - 4 L| is within 16 ulps of 4 L. Otherwise the regime is
// chosen by comparing Rt with Rcrit = 2 sqrt(L/C); next to Rcrit the
// comparison and the discriminant under the root can disagree by a rounding
// step, so the computed discriminant has the last word: where it is not
// positive the critically damped formula runs too.
// What a model is built for: the current itself, or the regime and the
// constants of the closed forms alone (p1, p2, k, alpha, wd), without the
// phase and amplitude of the oscillatory current (see set_oscillatory).
enum class ModelUse { Current, ClosedForms };

template <class Real>
class CapacitorCurrent {
  public:
    explicit CapacitorCurrent(const TPulseParams& p, ModelUse use = ModelUse::Current) : use_(use) {
        const Real L = p.L, C = p.C, UC = p.UC;
        const Real Rt = Real(p.R) + Real(p.RiC);
        const Real Rcrit = sqrt(L / C) * Real(2);
        if (critical_in_rounding(value_of(Rt), value_of(Rcrit), p.L, p.C)) {
            set_critical(Rt, L, UC);
            return;
        }
        if (Rt > Rcrit) {
            Real d = (Rt * Rt) / ((L * Real(4)) * L) - Real(1) / (L * C);
            if (d > Real(0)) {
                set_overdamped(Rt, L, UC, d);
                return;
            }
        } else if (Rt < Rcrit) {
            Real d = Real(1) / (L * C) - (Rt * Rt) / ((L * Real(4)) * L);
            if (d > Real(0)) {
                set_oscillatory(Rt, L, C, UC, d);
                return;
            }
        }
        set_critical(Rt, L, UC);
    }

    DischargeRegime regime() const { return regime_; }

    // The constants of the regime's formula, for the analysis of the pulse's
    // shape: p1, p2 and k of the overdamped form; m (as p1) and UC/L (as k) of
    // the critically damped one; alpha and wd of the oscillatory one.
    Real p1() const { return p1_; }
    Real p2() const { return p2_; }
    Real k() const { return k_; }
    Real alpha() const { return alpha_; }
    Real omega_d() const { return omegaD_; }
    Real phi() const { return phi_; }

    Real operator()(Real t) const {
        switch (regime_) {
            case DischargeRegime::Overdamped:
                return (exp(p1_ * t) - exp(p2_ * t)) * k_;
            case DischargeRegime::CriticallyDamped:
                return exp(p1_ * t) * (k_ * t);
            case DischargeRegime::Oscillatory:
                break;
        }
        Real decay = k_ * exp((-alpha_) * t);
        const auto [sin_phase, cos_phase] = sincos(omegaD_ * t + phi_);
        return decay * (omegaD_ * cos_phase - alpha_ * sin_phase);
    }

  private:
    // Tested only where Rt and Rcrit already agree to 40 bits, so that Rt^2 C
    // is of the size of 4 L and neither can leave the range: the test raises
    // no flag that today's arithmetic would not.
    static bool critical_in_rounding(long double rt, long double rcrit, long double L,
                                     long double C) {
        if (!std::isfinite(rcrit) || !(std::fabs(rt - rcrit) <= rcrit * 0x1p-40L)) return false;
        const long double four_l = 4 * L;
        const long double ulp = std::nextafter(four_l, INFINITY) - four_l;
        return std::fabs(rt * rt * C - four_l) <= 16 * ulp;
    }

    // i = (e^(p1 t) - e^(p2 t)) UC / ((p1 - p2) L), p1,2 = -Rt/(2L) +- beta.
    void set_overdamped(Real Rt, Real L, Real UC, Real d) {
        regime_ = DischargeRegime::Overdamped;
        Real beta = sqrt(d);
        p1_ = beta - Rt / (L * Real(2));
        p2_ = (-Rt) / (L * Real(2)) - beta;
        k_ = UC / ((p1_ - p2_) * L);
    }

    // i = (UC/L) t e^(m t), m = -Rt/(2L); p1_ holds m.
    void set_critical(Real Rt, Real L, Real UC) {
        regime_ = DischargeRegime::CriticallyDamped;
        p1_ = (-Rt) / (L * Real(2));
        k_ = UC / L;
    }

    // i = K e^(-alpha t) (wd cos(wd t + phi) - alpha sin(wd t + phi)),
    // phi = arctan(wd/alpha), K = -C UC / sin(phi); k_ holds K.
    void set_oscillatory(Real Rt, Real L, Real C, Real UC, Real d) {
        regime_ = DischargeRegime::Oscillatory;
        alpha_ = Rt / (L * Real(2));
        omegaD_ = sqrt(d);
        const Real ratio = omegaD_ / alpha_;
        if constexpr (std::is_same_v<Real, long double>) {
            if (use_ == ModelUse::ClosedForms && phase_raises_nothing(ratio, C * UC)) return;
        }
        phi_ = atan2(ratio, Real(1));
        k_ = -((C * UC) / sin(phi_));
    }

    // Whether phi = atan(x) and C UC / sin(phi), x = wd/alpha, raise no fault
    // flag, so that leaving them out changes no flag of the closed forms: the
    // arctangent and the sine of finite arguments raise none, and with
    // sin(atan x) = x / sqrt(1 + x^2) >= min(x, 1)/sqrt(2) the quotient stays
    // finite where |C UC| <= LDBL_MAX min(x, 1)/4 (x >= 2^-16000, no
    // subnormal sine). x and C UC themselves are computed either way.
    static bool phase_raises_nothing(long double x, long double charge) {
        if (!std::isfinite(x) || !(x >= 0x1p-16000L) || !std::isfinite(charge)) return false;
        return std::fabs(charge) <= LDBL_MAX / 4 * std::fmin(x, 1.0L);
    }

    ModelUse use_;
    DischargeRegime regime_ = DischargeRegime::CriticallyDamped;
    Real p1_ = 0, p2_ = 0, k_ = 0;
    Real alpha_ = 0, omegaD_ = 0, phi_ = 0;
};

}  // namespace pik
