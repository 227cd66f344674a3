#include "driven_crest.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "checked.h"

namespace pik {

namespace {

// Every parameter within 2^-500 ... 2^500 in magnitude (or zero where zero is
// allowed): then no product or quotient of a few of them, nor of the
// derivatives above, leaves the extended range (2^-16445 ... 2^16384), so
// that the extended arithmetic here raises no fault flag, and the ones that
// go to double precision stay within 2^+-300 of 1 and raise none there.
bool moderate(long double x, bool zero_allowed) {
    const long double m = std::fabs(x);
    if (zero_allowed && m == 0) return true;
    return m >= 0x1p-500L && m <= 0x1p500L;
}

bool moderate_in_double(long double x) {
    const long double m = std::fabs(x);
    return m == 0 || (m >= 0x1p-300L && m <= 0x1p300L);
}

// The guess's own sine, cosine, exponential and arctangent in double
// precision, to about 1e-15 on the few arguments the guess meets: the
// platform's maths library gives other bits on other platforms, and a guess
// that differed would move the extended step's last bit. Taylor series after
// a reduction; +, -, *, /, sqrt and ldexp are exact in IEEE 754 everywhere.
struct Turn2 {
    double sin, cos;
};

// Taylor coefficients c_j = s/(First (First + 1) ... (First + Step j - 1)),
// s = (-1)^j where Alternating: 1/(2j)! (First 1, Step 2) for the cosine,
// 1/(2j + 1)! (First 2, Step 2) for the sine over t, 1/j! (First 1, Step 1)
// for the exponential; each the product of the reciprocals before it, in
// double precision, a few ulps off the exact value at most.
template <int Count, int First, int Step, bool Alternating>
constexpr std::array<double, Count> taylor() {
    std::array<double, Count> c{};
    c[0] = 1;
    for (int j = 1; j < Count; ++j) {
        double factor = 1;
        for (int n = First + Step * (j - 1); n < First + Step * j; ++n) factor *= n;
        c[j] = (Alternating ? -c[j - 1] : c[j - 1]) / factor;
    }
    return c;
}

// The polynomial sum c_j v^j, j < 14 (13 or 14 coefficients), by Estrin's
// scheme: pairs, then pairs of pairs with v^2, v^4 and v^8, so that the chain
// of dependent operations is four levels deep instead of thirteen (D. E. Knuth,
// The Art of Computer Programming 2, 4.6.4). The guess evaluates these three
// times a conduction; Horner's rule spent most of its time waiting.
template <std::size_t Count>
double estrin(const std::array<double, Count>& c, double v) {
    static_assert(Count == 13 || Count == 14);
    const double v2 = v * v, v4 = v2 * v2, v8 = v4 * v4;
    const auto pair = [&](std::size_t j) { return j + 1 < Count ? c[j] + c[j + 1] * v : c[j]; };
    const double q0 = pair(0) + pair(2) * v2, q1 = pair(4) + pair(6) * v2;
    const double q2 = pair(8) + pair(10) * v2, q3 = pair(12);
    return (q0 + q1 * v4) + (q2 + q3 * v4) * v8;
}

// sin and cos of x in [-0.4, 3.6]: with t = x - pi/2, |t| <= 2.1, sin x = cos t
// and cos x = -sin t, each series to its t^25 or t^24 term (error about 1e-15,
// most of it the rounding of terms up to cosh 2.1 in size).
std::optional<Turn2> turn_of(double x) {
    const double t = x - std::numbers::pi / 2;
    if (!(std::fabs(t) <= 2.1)) return std::nullopt;
    const double t2 = t * t;
    static constexpr auto kSin = taylor<13, 2, 2, true>();  // 1, -1/3!, 1/5!, ... in t^2
    static constexpr auto kCos = taylor<13, 1, 2, true>();  // 1, -1/2!, 1/4!, ... in t^2
    return Turn2{estrin(kCos, t2), -t * estrin(kSin, t2)};
}

// e^x for x <= 0: 2^n e^r, n = round(x / ln 2), |r| <= 0.35, ln 2 in two parts
// (W. J. Cody and W. Waite, Software Manual for the Elementary Functions,
// 1980), the series to r^13 (error below 3e-17); 0 below -745.
double exp_of(double x) {
    if (!(x >= -745)) return 0;
    constexpr double kLn2Hi = 6.93147180369123816490e-01, kLn2Lo = 1.90821492927058770002e-10;
    static constexpr auto kExp = taylor<14, 1, 1, false>();  // 1, 1, 1/2!, ... 1/13!
    const double n = std::nearbyint(x * std::numbers::log2e);
    const double r = (x - n * kLn2Hi) - n * kLn2Lo;
    const double p = estrin(kExp, r);
    // Times 2^n, a normal number from its bits: the product rounds once, as
    // ldexp's does, without the library call.
    const int power = static_cast<int>(n);
    if (power < -1022) return std::ldexp(p, power);
    return p * std::bit_cast<double>(static_cast<std::uint64_t>(power + 1023) << 52);
}

// atan z for z >= 0: atan z = pi/2 - atan(1/z) above 1, then the half angle
// atan z = 2 atan(z / (1 + sqrt(1 + z^2))) twice (|z| <= 0.2), the series to
// z^25.
double atan_of(double z) {
    if (z > 1) return std::numbers::pi / 2 - atan_of(1 / z);
    for (int half = 0; half < 2; ++half) z = z / (1 + std::sqrt(1 + z * z));
    // 1, -1/3, 1/5, ... in z^2
    static constexpr auto kOdd = [] {
        std::array<double, 13> c{};
        for (int j = 0; j < 13; ++j) c[j] = (j % 2 ? -1.0 : 1.0) / (2 * j + 1);
        return c;
    }();
    return 4 * z * estrin(kOdd, z * z);
}

// i'/(A w) and its derivative at s; none where w s is beyond the guess's sine.
std::optional<double> scaled_slope(const ScaledSlope& f, double s, double& derivative) {
    const std::optional<Turn2> t = turn_of(f.w * s);
    if (!t) return std::nullopt;
    const double e = exp_of(-f.k * (s - f.s0));
    derivative = f.w * (f.w * t->cos - f.k * t->sin) + f.k * f.g * e;
    return f.k * t->cos + f.w * t->sin - f.g * e;
}

std::optional<ScaledSlope> scaled(const DrivenSlope& d) {
    if (!moderate(d.A, false) || !moderate(d.w, false) || !moderate(d.k, false) ||
        !moderate(d.r, true) || !moderate(d.i_f, true) || !moderate(d.s0, true))
        return std::nullopt;
    const long double g = d.k * (d.r + d.i_f / (d.A * d.w));
    const long double kr = d.k * d.r, kf = std::fabs(d.k * (d.i_f / (d.A * d.w)));
    if (!moderate_in_double(d.w) || !moderate_in_double(d.k) || !moderate_in_double(g) ||
        !moderate_in_double(d.s0) || !moderate_in_double(kr) || !moderate_in_double(kf))
        return std::nullopt;
    return ScaledSlope{static_cast<double>(d.w), static_cast<double>(d.k), static_cast<double>(g),
                       static_cast<double>(d.s0),
                       static_cast<double>(d.k + d.w + std::fabs(kr) + kf)};
}

// Newton's iteration on the scaled slope, kept inside the bracket: a step
// that would leave it halves the bracket instead. Stops after a Newton step
// of at most 2^-36 of the point, which leaves an error in the square of that
// (times |h''/(2 h')|, some w) far below double precision's own, or once the
// bracket is that narrow; none after 60 steps.
std::optional<double> guess(const ScaledSlope& f, double lo, double hi) {
    const double pi = std::numbers::pi;
    // Without the decay term the slope's zero is at w s = pi - atan(k/w); the
    // decay moves it by about q/w, q = g e^(-k(s - s0))/sqrt(k^2 + w^2).
    const double sine_zero = (pi - atan_of(f.k / f.w)) / f.w;
    double x = lo + (hi - lo) / 2;
    if (sine_zero >= f.s0) {
        const double q = f.g * exp_of(-f.k * (sine_zero - f.s0)) / std::sqrt(f.k * f.k + f.w * f.w);
        const double start = sine_zero - q / f.w;
        if (start > lo && start < hi) x = start;
    }
    for (int step = 0; step < 60; ++step) {
        double derivative = 0;
        const std::optional<double> value = scaled_slope(f, x, derivative);
        if (!value) return std::nullopt;
        const double h = *value;
        if (h == 0) return x;
        if (h > 0)
            lo = x;
        else
            hi = x;
        // |h| < |h'| (hi - lo) keeps the quotient finite, raising no flag.
        const double close = 0x1p-36 * x;
        if (std::fabs(h) < std::fabs(derivative) * (hi - lo)) {
            const double newton = x - h / derivative;
            if (newton > lo && newton < hi) {
                if (std::fabs(newton - x) <= close) return newton;
                x = newton;
                continue;
            }
        }
        if (hi - lo <= close) return x;
        x = lo + (hi - lo) / 2;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DrivenCrest> driven_crest(const DrivenSlope& d, long double lo, long double hi) {
    return DrivenCrestSearch(d).crest(lo, hi);
}

DrivenCrestSearch::DrivenCrestSearch(const DrivenSlope& d) : d_(d), f_(scaled(d)) {}

std::optional<bool> DrivenCrestSearch::rising_at_sine_crest(long double crest) const {
    const DrivenSlope& d = d_;
    const std::optional<ScaledSlope>& f = f_;
    if (!f || !moderate_in_double(crest) || !(crest >= d.s0)) return std::nullopt;
    // At w s = pi/2, h = w - g e^(-k(s - s0)). The crest's w s is pi/2 within
    // 2^-63 of it, so that cos ws (about 1e-19) and 1 - sin ws (about 1e-38)
    // add to h less than 2^-60 of its terms' sizes (e <= 1 from s >= s0);
    // extended precision errs by a few of its ulps of those sizes, double
    // precision by a few of its own, and by the rounding of k(s - s0) in e:
    // all far below the margin.
    const double h = f->w - f->g * exp_of(-f->k * (static_cast<double>(crest) - f->s0));
    const double margin = 0x1p-30 * f->size;
    if (h > margin) return true;
    if (h < -margin) return false;
    return std::nullopt;
}

// From the guess s, one step of Chebyshev's method, s - f/f' - f'' f^2/(2 f'^3)
// with f = i': its error is (2 c2^2 - c3) e^3 + O(e^4), e the guess's error,
// c2 = f''/(2 f'), c3 = f'''/(6 f') (A. M. Ostrowski, Solution of Equations
// and Systems of Equations, 1966, ch. 7). The Newton step d = -f/f' stands for
// e to a relative 2 c2 e. The step is taken only where |d| <= 2^-30 s and
// (k + w)|d| <= 2^-10, so that the derivatives, made of e^(-ks), sin ws and
// cos ws, change by a fraction 2^-9 at most between the guess and the zero,
// |c2 d| <= 2^-10, and twice the bound of the error term,
// 2 (2 c2^2 + |c3|) |d|^3, is below 2^-66 s, a quarter of an ulp of s. What
// remains is the rounding of i' at the guess, the same for any method that
// evaluates i' there, over f'.
std::optional<DrivenCrest> DrivenCrestSearch::crest(long double lo, long double hi) const {
    const DrivenSlope& d = d_;
    const std::optional<ScaledSlope>& f = f_;
    if (!f || !moderate(lo, false) || !moderate(hi, false) || !moderate_in_double(lo) ||
        !moderate_in_double(hi) || !(lo < hi) || !(lo >= d.s0))
        return std::nullopt;
    const std::optional<double> x = guess(*f, static_cast<double>(lo), static_cast<double>(hi));
    if (!x) return std::nullopt;
    const long double s = *x;
    if (!(s > lo && s < hi)) return std::nullopt;

    const long double decay = exp(-d.k * (s - d.s0));
    const auto [sin_ws, cos_ws] = sincos(d.w * s);
    const long double f0 = d.slope(sin_ws, cos_ws, decay);
    const long double f1 = d.curvature(sin_ws, cos_ws, decay);
    // At a maximum of i, i'' < 0; a zero of i'' is no place to step from.
    if (!(f1 < 0)) return std::nullopt;
    const long double step = -f0 / f1;
    if (!(std::fabs(step) <= 0x1p-30L * s) || !((d.k + d.w) * std::fabs(step) <= 0x1p-10L))
        return std::nullopt;
    const long double c2_step = d.third(sin_ws, cos_ws, decay) / (2 * f1) * step;
    const long double c3_step = d.fourth(sin_ws, cos_ws, decay) / (6 * f1) * step;
    if (!(std::fabs(c2_step) <= 0x1p-10L)) return std::nullopt;
    const long double bound =
        2 * (2 * c2_step * c2_step + std::fabs(c3_step * step)) * std::fabs(step);
    if (!(bound <= 0x1p-66L * s)) return std::nullopt;
    const long double root = s + step * (1 - c2_step);
    if (!(root > lo && root < hi)) return std::nullopt;
    return DrivenCrest{root, s, sin_ws, cos_ws, decay, f1};
}

}  // namespace pik
