// The crest of each driven half-cycle of the mains pulse against a reference
// of its own: the current from the convolution of the mains voltage with the
// load's step response, in binary128 (GCC's libquadmath), and the crest where
// L di/dt = Um sin ws - Rs i vanishes, found by bisection.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "calc/driven_crest.h"
#include "calc/mains_pulse.h"

namespace pik {
namespace {

using Quad = __float128;

struct CrestCase {
    const char* name;
    long double R, L, Um, Ri;
    long double frequency_Hz = 50, firing_angle_deg = 0;
    int half_cycles = 1;
};

// One conduction: the current left at the closing s0 decays with k = Rs/L
// beside the response to Um sin ws switched on at s0,
//   i(s) = i_f e^(-k(s - s0)) + Um/(L (k^2 + w^2)) [k sin ws - w cos ws
//          - e^(-k(s - s0)) (k sin ws0 - w cos ws0)].
struct QuadConduction {
    Quad w, k, Um, L, Rs, s0, i_f;

    Quad current(Quad s) const {
        const Quad decay = expq(-k * (s - s0));
        const Quad gain = Um / (L * (k * k + w * w));
        return i_f * decay + gain * (k * sinq(w * s) - w * cosq(w * s) -
                                     decay * (k * sinq(w * s0) - w * cosq(w * s0)));
    }
    // L di/dt, from the circuit's equation.
    Quad rise(Quad s) const { return Um * sinq(w * s) - Rs * current(s); }

    // The zero of the rise in [lo, hi], where it falls through zero.
    Quad crest(Quad lo, Quad hi) const {
        for (int i = 0; i < 200 && hi - lo > Quad(1e-32L) * hi; ++i) {
            const Quad mid = (lo + hi) / 2;
            (rise(mid) > 0 ? lo : hi) = mid;
        }
        return (lo + hi) / 2;
    }
};

struct QuadCrest {
    long double t, i;       // the crest's time from the pulse's start, and current
    long double s, lo, s1;  // in the half-cycle: the crest, the bracket searched
    QuadConduction conduction;
};

// Every half-cycle's crest, with the free decay through R between.
std::vector<QuadCrest> reference_crests(const CrestCase& c, const CircuitOptions& o) {
    const long double w = mains_omega(o);
    const long double twice_f = 2 * o.frequency_Hz;
    const long double delay = o.firing_angle_deg / (360 * o.frequency_Hz);
    std::vector<QuadCrest> crests;
    Quad i_left = 0, left_at = 0;
    for (int k = 0; k < c.half_cycles; ++k) {
        const long double t_k = static_cast<long double>(2 * k) / twice_f;
        const long double s1 = static_cast<long double>(2 * k + 1) / twice_f - t_k;
        const Quad closing = Quad(t_k) + delay;
        const Quad i_f = k == 0 ? Quad(0) : i_left * expq(-Quad(c.R) / c.L * (closing - left_at));
        const QuadConduction cond{w,  (Quad(c.R) + c.Ri) / c.L, c.Um, c.L, Quad(c.R) + c.Ri, delay,
                                  i_f};
        const long double lo = std::fmax(delay, (std::numbers::pi_v<long double> / 2) / w);
        const Quad s = cond.crest(lo, s1);
        crests.push_back({static_cast<long double>(t_k + s),
                          static_cast<long double>(cond.current(s)), static_cast<long double>(s),
                          lo, s1, cond});
        i_left = cond.current(s1);
        left_at = Quad(t_k) + s1;
    }
    return crests;
}

void PrintTo(const CrestCase& c, std::ostream* os) { *os << c.name; }

CircuitOptions options_of(const CrestCase& c) {
    CircuitOptions o;
    o.frequency_Hz = c.frequency_Hz;
    o.firing_angle_deg = c.firing_angle_deg;
    o.half_cycles = c.half_cycles;
    return o;
}

// Within 16 ulps of the extended format.
bool close(long double value, long double reference) {
    return std::fabs(value - reference) <= 0x1p-59L * std::fabs(reference);
}

class DrivenCrestTest : public testing::TestWithParam<CrestCase> {};

TEST_P(DrivenCrestTest, EachHalfCyclesMaximumIsTheReferenceCrest) {
    const CrestCase& c = GetParam();
    const CircuitOptions o = options_of(c);
    TPulseParams p;
    p.R = c.R, p.L = c.L, p.Um = c.Um, p.Ri = c.Ri;
    const std::vector<QuadCrest> reference = reference_crests(c, o);
    const Pulse pulse = mains_pulse(p, o);
    std::size_t k = 0;
    for (const auto& piece : pulse.pieces()) {
        const std::optional<PulsePeak> m = piece->maximum();
        if (!m) continue;
        ASSERT_LT(k, reference.size());
        // The table holds circuits whose current rises at the bracket's start.
        ASSERT_GT(reference[k].conduction.rise(reference[k].lo), 0) << "half-cycle " << k;
        EXPECT_PRED2(close, m->time_s, reference[k].t) << "half-cycle " << k;
        // The current is a sum of terms of the size of the steady-state
        // amplitude Um/|Z| and of i_f: its rounding is measured on those.
        const QuadConduction& q = reference[k].conduction;
        const long double size =
            static_cast<long double>(q.Um / sqrtq(q.Rs * q.Rs + q.L * q.L * q.w * q.w) + q.i_f);
        EXPECT_LE(std::fabs(m->current_A - reference[k].i), 0x1p-59L * size)
            << "half-cycle " << k << ": " << m->current_A << " against " << reference[k].i;
        ++k;
    }
    EXPECT_EQ(k, reference.size());
}

// The search itself on the same conductions, its parameters taken from the
// reference's own: it vouches for its zero on every one where the current
// falls by the half-cycle's end. (At 50 Hz w = 314.15926 ends the half-cycle
// a little before the sine's zero, so that a strongly inductive load still
// rises there: its crest is the end.)
TEST_P(DrivenCrestTest, FindsTheCrestWhereItRises) {
    const CrestCase& c = GetParam();
    for (const QuadCrest& r : reference_crests(c, options_of(c))) {
        const QuadConduction& q = r.conduction;
        if (!(q.rise(r.s1) < 0)) continue;
        const Quad A = q.Um * q.L / (q.Rs * q.Rs + q.L * q.L * q.w * q.w);
        const Quad ratio = cosq(q.w * q.s0) - q.k / q.w * sinq(q.w * q.s0);
        const DrivenSlope d{static_cast<long double>(A),     static_cast<long double>(q.w),
                            static_cast<long double>(q.k),   static_cast<long double>(ratio),
                            static_cast<long double>(q.i_f), static_cast<long double>(q.s0)};
        const std::optional<DrivenCrest> found = driven_crest(d, r.lo, r.s1);
        ASSERT_TRUE(found.has_value());
        EXPECT_PRED2(close, found->s, r.s);
    }
}

const long double kUm = 220 * std::numbers::sqrt2_v<long double>;

INSTANTIATE_TEST_SUITE_P(
    Circuits, DrivenCrestTest,
    testing::Values(CrestCase{"initial_texts", 0.1L, 0.001L, kUm, 0.25L},
                    CrestCase{"strongly_inductive", 0.001L, 1, kUm, 0},
                    CrestCase{"time_constant_a_billion_seconds", 1e-6L, 1e3L, 1e5L, 0},
                    CrestCase{"strongly_resistive", 100, 1e-4L, kUm, 0.5L},
                    CrestCase{"time_constant_a_picosecond", 1e3L, 1e-9L, kUm, 0},
                    CrestCase{"rate_equal_to_omega", 0.31415926L, 0.001L, kUm, 0},
                    CrestCase{"sixty_hertz", 0.2L, 0.002L, kUm, 0.1L, 60},
                    CrestCase{"fired_at_60_degrees", 0.1L, 0.003L, kUm, 0.25L, 50, 60},
                    CrestCase{"fired_past_the_crest", 0.1L, 0.003L, kUm, 0.25L, 50, 120},
                    CrestCase{"fired_next_to_the_end", 0.1L, 0.003L, kUm, 0.25L, 50, 179},
                    CrestCase{"five_half_cycles_carrying_current", 0.01L, 0.05L, kUm, 0.05L, 50, 0,
                              5},
                    CrestCase{"three_half_cycles_fired_late", 0.05L, 0.02L, kUm, 0.1L, 50, 150, 3}),
    [](const testing::TestParamInfo<CrestCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pik
