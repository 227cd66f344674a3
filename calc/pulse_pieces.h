#pragma once

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "pulse_peak.h"

namespace pik {

// The largest |di/dt| of a stretch of the pulse and its time.
struct SteepestSlope {
    long double time_s = 0;
    long double slope_A_per_s = 0;
};

// One stretch of a pulse on which the current has a single closed form: a
// driven half-cycle, a free decay, a capacitor's ring, a freewheeling clamp,
// or no current at all. A circuit is described by its list of pieces, and
// everything the analysis says is a walk over that list.
class PulsePiece {
  public:
    PulsePiece(long double start, long double end) : start_(start), end_(end) {}
    virtual ~PulsePiece() = default;

    long double start() const { return start_; }
    long double end() const { return end_; }  // +infinity for the last piece

    virtual long double current(long double t) const = 0;

    // The piece's largest current and its time, where the piece can hold the
    // pulse's maximum; none for a piece that never rises above its start,
    // which the piece before ends on.
    virtual std::optional<PulsePeak> maximum() const = 0;

    // The same by a slower search whose rounding the pulse's ties were
    // always decided by; maximum() itself where the piece has no other.
    virtual std::optional<PulsePeak> maximum_by_bracketing() const { return maximum(); }

    // The integral of i^power (power 1 or 2) over [start, min(T, end)],
    // T >= start; T may be infinite.
    virtual long double integral(int power, long double T) const = 0;

    // The integral of |i| over the whole piece.
    virtual long double abs_charge() const = 0;

    // The largest |di/dt| on the piece (one-sided at its ends) and its time.
    virtual SteepestSlope steepest() const = 0;

    // The last time on the piece at which |i| >= level; none if nowhere.
    virtual std::optional<long double> last_time_at_least(long double level) const = 0;

  private:
    long double start_, end_;
};

// Free decay through a resistance: i0 e^(-R (t - t0)/L) on [t0, end].
class DecayPiece : public PulsePiece {
  public:
    DecayPiece(long double t0, long double end, long double i0, long double R, long double L)
        : PulsePiece(t0, end), i0_(i0), R_(R), L_(L) {}

    long double current(long double t) const override;
    std::optional<PulsePeak> maximum() const override { return std::nullopt; }
    long double integral(int power, long double T) const override;
    long double abs_charge() const override { return std::fabs(integral(1, end())); }
    SteepestSlope steepest() const override { return {start(), R_ * std::fabs(i0_) / L_}; }
    std::optional<long double> last_time_at_least(long double level) const override;

  private:
    long double i0_, R_, L_;
};

// No current: after a thyristor has stopped conducting.
class NoCurrentPiece : public PulsePiece {
  public:
    using PulsePiece::PulsePiece;
    long double current(long double) const override { return 0; }
    std::optional<PulsePeak> maximum() const override { return std::nullopt; }
    long double integral(int, long double) const override { return 0; }
    long double abs_charge() const override { return 0; }
    SteepestSlope steepest() const override { return {start(), 0}; }
    std::optional<long double> last_time_at_least(long double) const override {
        return std::nullopt;
    }
};

// A pulse as its pieces, in time order, the first starting at 0.
class Pulse {
  public:
    void add(std::unique_ptr<PulsePiece> piece) { pieces_.push_back(std::move(piece)); }
    void reserve(std::size_t pieces) { pieces_.reserve(pieces); }
    const std::vector<std::unique_ptr<PulsePiece>>& pieces() const { return pieces_; }

    long double current(long double t) const;

    // The largest current over the pieces that can hold it; among equal ones
    // the latest. Where two pieces' maxima come within 2^-50 of each other,
    // which of them is the larger rests on the last bits of each, so those
    // are taken from maximum_by_bracketing(), the same bits as ever.
    PulsePeak exact_peak() const;

    // The integral of i^power over [0, T]; T = infinity for the whole pulse.
    long double integral(int power, long double T = INFINITY) const;
    long double abs_charge() const;

    // The largest |di/dt|; among equal ones the earliest.
    SteepestSlope steepest() const;

    // The time after which |i| stays below `level`; 0 if it never reaches it.
    long double end_time(long double level) const;

  private:
    std::vector<std::unique_ptr<PulsePiece>> pieces_;
};

}  // namespace pik
