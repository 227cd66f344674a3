#pragma once

#include <cmath>
#include <vector>

#include "checked.h"
#include "circuit.h"
#include "pulse.h"

namespace pik {

// The mains circuit in general: a thyristor in series with the mains and a
// freewheeling path across the load. In each of the N driven positive
// half-cycles, the k-th starting at t_k = 2k/(2F), the switch closes at the
// firing delay d = alpha/(360 F) after the voltage zero and opens at the
// half-cycle's end t_k + 1/(2F). While it conducts (series resistance
// Rs = R + Ri) L di/dt + Rs i = Um sin w(t - t_k) from the current i_f left
// at the closing, s = t - t_k, s0 = w d:
//   i(s) = i_f e^(-Rs (s - d)/L) + F(s),
//   F(s) = A [ (Rs/L) sin ws - w cos ws + c0 e^(-Rs (s - d)/L) ],
//   A = L Um / (Rs^2 + L^2 w^2),  c0 = w cos(w d) - (Rs/L) sin(w d),
// so that F(d) = 0. Otherwise the current decays through the load alone,
// time constant L/R. With d = 0, c0 = w and F is the window's driven
// response; the pieces are then, bit for bit, those of MainsCurrent.
template <class Real>
class MainsDrivenResponse {
  public:
    MainsDrivenResponse(const TPulseParams& p, const CircuitOptions& o)
        : L_(p.L), Rs_(Real(p.R) + Real(p.Ri)), omega_(mains_omega(o)) {
        A_ = (L_ * Real(p.Um)) / ((Rs_ * Rs_) + ((L_ * L_) * omega_) * omega_);
        RsOverL_ = Rs_ / L_;
        delay_ = o.firing_angle_deg / (360 * o.frequency_Hz);
        if (delay_ > 0) {
            const auto [sin_wd, cos_wd] = sincos(omega_ * Real(delay_));
            c0_ = cos_wd * omega_ - sin_wd * RsOverL_;
        } else {
            c0_ = omega_;
        }
    }

    // F(s), s counted from the start of a driven half-cycle.
    Real driven(Real s) const {
        const auto [sin_ws, cos_ws] = sincos(omega_ * s);
        return driven(s, sin_ws, cos_ws);
    }

    // The same from sin ws and cos ws computed already.
    Real driven(Real s, Real sin_ws, Real cos_ws) const {
        Real x1 = sin_ws * RsOverL_;
        Real x2 = x1 - cos_ws * omega_;
        Real e = exp(((-Rs_) * (s - Real(delay_))) / L_);
        return (e * c0_ + x2) * A_;
    }

    // The decay of a current left at the closing, e^(-Rs (s - d)/L).
    Real closing_decay(Real s) const { return exp(((-Rs_) * (s - Real(delay_))) / L_); }

    Real amplitude() const { return A_; }
    Real rs_over_l() const { return RsOverL_; }
    Real omega() const { return omega_; }
    Real c0() const { return c0_; }
    long double delay() const { return delay_; }

  private:
    Real L_, Rs_, omega_;
    Real A_ = 0, RsOverL_ = 0, c0_ = 0;
    long double delay_ = 0;
};

// The whole pulse on the grid: the driven response in each conduction, the
// free decays between and after.
template <class Real>
class MainsCircuitCurrent {
  public:
    MainsCircuitCurrent(const TPulseParams& p, const CircuitOptions& o)
        : R_(p.R), L_(p.L), response_(p, o) {
        const int n = driven_half_cycles(p, o);
        const long double twice_f = 2 * o.frequency_Hz;
        const long double delay = response_.delay();
        // Each driven half-cycle adds its conduction, and the free decay
        // after it; before a delayed closing the current decays as well (from
        // zero before the first).
        for (int k = 0; k < n; ++k) {
            const long double start = static_cast<long double>(2 * k) / twice_f;
            const long double end = static_cast<long double>(2 * k + 1) / twice_f;
            if (k > 0 || delay > 0) pieces_.push_back({Kind::Decay, start, start + delay, k});
            pieces_.push_back({Kind::Driven, start, end, k});
        }
        pieces_.push_back({Kind::Decay, pieces_.back().end, INFINITY, n});
        // The decay before a delayed closing starts where the last piece ended.
        for (std::size_t j = 1; j < pieces_.size(); ++j)
            if (pieces_[j].kind == Kind::Decay) pieces_[j].start = pieces_[j - 1].end;
        memo_.resize(pieces_.size());
    }

    Real operator()(Real t) {
        if (t < Real(0)) return Real(0);
        // Samples come in order: the piece of the last one is the place to start.
        std::size_t j = cursor_;
        while (j > 0 && t <= Real(pieces_[j - 1].end)) --j;
        while (j + 1 < pieces_.size() && !(t <= Real(pieces_[j].end))) ++j;
        cursor_ = j;
        return current(j, t);
    }

    // F(s), s counted from the start of a driven half-cycle.
    Real driven(Real s) const { return response_.driven(s); }

    const MainsDrivenResponse<Real>& response() const { return response_; }
    Real amplitude() const { return response_.amplitude(); }
    Real rs_over_l() const { return response_.rs_over_l(); }
    Real omega() const { return response_.omega(); }
    Real c0() const { return response_.c0(); }
    long double delay() const { return response_.delay(); }

  private:
    enum class Kind { Driven, Decay };
    struct Piece {
        Kind kind;
        long double start, end;  // the half-cycle's start for a driven piece
        int half_cycle;
    };

    Real current(std::size_t j, Real t) {
        const Piece& piece = pieces_[j];
        if (piece.kind == Kind::Decay) {
            if (j == 0) return Real(0);  // before the first closing
            return decayed(at_end(j - 1), Real(piece.start), t);
        }
        const Real s = t - Real(piece.start);
        if (j == 0 || (j == 1 && delay() > 0)) return driven(s);
        return at_end(j - 1) * response_.closing_decay(s) + driven(s);
    }

    // Free decay through the load alone from the current i0 at time t0 to time t.
    Real decayed(Real i0, Real t0, Real t) const { return exp(((-R_) * (t - t0)) / L_) * i0; }

    // The current at a piece's end, computed once on first use.
    Real at_end(std::size_t j) {
        if (!memo_[j].known) memo_[j] = {current(j, Real(pieces_[j].end)), true};
        return memo_[j].value;
    }

    struct Memo {
        Real value = 0;
        bool known = false;
    };

    Real R_, L_;
    MainsDrivenResponse<Real> response_;
    std::vector<Piece> pieces_;
    std::vector<Memo> memo_;
    std::size_t cursor_ = 0;
};

}  // namespace pik
