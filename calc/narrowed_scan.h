#pragma once

// The narrowed peak search: the full scan's result (I0, Tmax), bit for bit,
// from the grid points where the maximum can be.
//
// The full scan (peak_search.h) seeds I0 with f(0) and lets every grid sample
// not below the running maximum replace it. Its result is therefore the largest
// computed sample M* and the time of the LATEST grid point k >= 1 whose computed
// sample equals M* (Tmax unchanged if none does). Any set S of grid points gives
// the same result, replayed in grid order with the same rule, as long as every
// point outside S has a computed sample strictly below M*: such a point can
// neither raise the maximum nor tie it.
//
// Proving "strictly below" without computing the sample takes two things:
//
// 1. The shape of the exact function. Every formula of the models, evaluated in
//    exact arithmetic with the model's own computed constants at the computed
//    grid times t(k) (which rise with k), is on each of its pieces either
//    non-increasing or unimodal (non-decreasing up to a crest, non-increasing
//    after it). The pieces and why are given where each model builds them
//    (mains.cpp, capacitor.cpp).
//
// 2. A bound E on the evaluation error over a piece: |f~(t) - f(t)| <= E for
//    the computed sample f~ and the exact value f at every grid time of the
//    piece. Each model derives its E from the unit roundoff u = 2^-64 (half an
//    ulp relative), the 0.55 ulp (< 1.1 u relative) of fast_exp and fast_sincos,
//    and the rounding of each operation of its formula.
//
// Then, on a NON-INCREASING piece walked from its first point: if a computed
// sample satisfies f~(t_k) + 2E < B, B any computed sample already seen, every
// later point j of the piece has f~(t_j) <= f(t_j) + E <= f(t_k) + E <=
// f~(t_k) + 2E < B <= M*, so the walk stops. On a UNIMODAL piece walked right
// from any start, with B the best sample seen in this piece so far (all of them
// left of k): were k on the rising side, every point seen would have an exact
// value <= f(t_k), so B <= f(t_k) + E <= f~(t_k) + 2E; hence f~(t_k) + 2E < B
// puts k past the crest, and the argument above excludes the rest of the piece.
// Walking left afterwards is the mirror image (every point seen is right of k).
// The test is made as f~ < B - 4E: B - 4E rounds by at most u B <= E / 8 here
// (each E is at least 8 u times a bound of the samples), so it implies the
// strict inequality above.
//
// Faults: the full scan raises a fault flag iff some grid point faults, and
// then reruns checked. The narrowed scan is used only where its model shows
// that no grid point can fault (finite constants with margins far from
// overflow, positive divisors); where it cannot show it, or where a sample it
// did evaluate raised a flag anyway, the caller runs the full scan, which then
// does what it always did. Wherever a model's argument does not apply (signs,
// damping, scales outside its derivation), the caller falls back the same way.

#include <algorithm>
#include <vector>

#include "calc/peak_grid.h"
#include "calc/pulse.h"

namespace pik::narrowed {

// Unit roundoff of the x87 extended format: half an ulp, relative.
inline constexpr long double kUnitRoundoff = 0x1p-64L;

// Scales below this would let subnormal results escape the relative bounds;
// above the other, products of the bounds could overflow.
inline constexpr long double kSmallestScale = 0x1p-16000L;
inline constexpr long double kLargestScale = 0x1p16000L;

template <class Model>
class Scan {
  public:
    Scan(Model& f, const PeakGrid& grid) : f_(f), grid_(grid) {}

    int count() const { return grid_.n; }
    long double time(int k) const { return grid_.time(k); }

    // The largest k in [0, n] whose grid time is at most t (-1 if none).
    int last_at_or_before(long double t) const {
        int k = static_cast<int>(t / (grid_.c1 * grid_.c2));
        k = std::clamp(k, 0, grid_.n);
        while (k > 0 && !(time(k) <= t)) --k;
        while (k < grid_.n && time(k + 1) <= t) ++k;
        return time(k) <= t ? k : -1;
    }

    // f(0), the seed of the maximum.
    long double seed() {
        seed_ = f_(0.0L);
        best_ = seed_;
        return seed_;
    }

    // The best sample evaluated so far, the seed included.
    long double best() const { return best_; }

    // Every point of [first, last].
    void all(int first, int last) {
        if (first > last) return;
        Range& r = open(first);
        for (int k = first; k <= last; ++k) r.right.push_back(sample(k));
    }

    // A non-increasing piece [first, last], walked from its first point.
    // Returns the last point evaluated (first - 1 if none).
    int non_increasing(int first, int last, long double error) {
        if (first > last) return first - 1;
        Range& r = open(first);
        for (int k = first; k <= last; ++k) {
            const long double v = sample(k);
            r.right.push_back(v);
            if (v < best_ - 4 * error) return k;
        }
        return last;
    }

    // A unimodal piece [first, last], walked out from `start` on both sides.
    void unimodal(int first, int last, int start, long double error) {
        if (first > last) return;
        start = std::clamp(start, first, last);
        Range& r = open(start);
        long double piece_best = sample(start);
        r.right.push_back(piece_best);
        for (int k = start + 1; k <= last; ++k) {
            const long double v = sample(k);
            r.right.push_back(v);
            piece_best = std::max(piece_best, v);
            if (v < piece_best - 4 * error) break;
        }
        for (int k = start - 1; k >= first; --k) {
            const long double v = sample(k);
            r.left.push_back(v);
            r.first = k;
            piece_best = std::max(piece_best, v);
            if (v < piece_best - 4 * error) break;
        }
    }

    // The full scan's rule over the seed and the evaluated points in grid order.
    void replay(TPeak& peak) const {
        long double i0 = seed_;
        peak.I0 = i0;
        for (const Range& r : ranges_) {
            int k = r.first;
            auto take = [&](long double v) {
                if (!(i0 > v)) {
                    i0 = v;
                    peak.I0 = v;
                    peak.Tmax = time(k);
                }
                ++k;
            };
            for (auto v = r.left.rbegin(); v != r.left.rend(); ++v) take(*v);
            for (long double v : r.right) take(v);
        }
    }

  private:
    // Evaluated samples of one piece: `left` grows down from the start (nearest
    // first), `right` up from it; `first` is the lowest index evaluated.
    struct Range {
        int first;
        std::vector<long double> left, right;
    };

    Range& open(int first) {
        ranges_.push_back(Range{first, {}, {}});
        return ranges_.back();
    }

    long double sample(int k) {
        const long double v = f_(time(k));
        if (v > best_) best_ = v;
        return v;
    }

    Model& f_;
    PeakGrid grid_;
    long double seed_ = 0;
    long double best_ = 0;
    std::vector<Range> ranges_;
};

}  // namespace pik::narrowed
