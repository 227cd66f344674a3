#pragma once

#include <cfloat>
#include <cmath>

namespace pik {

// A zero of f in [a, b], where f(a) and f(b) differ in sign (either may be
// zero), by Brent's method: inverse quadratic interpolation and secant steps,
// falling back to bisection whenever they would not shrink the bracket fast
// enough (R. P. Brent, Algorithms for Minimization without Derivatives, 1973,
// ch. 4, the procedure zero). Converges to a few ulps of the zero.
template <class F>
long double brent_root(F f, long double a, long double b, long double fa, long double fb) {
    long double c = a, fc = fa;
    long double d = b - a, e = d;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        const long double tol = 2 * LDBL_EPSILON * std::fabs(b);
        const long double m = (c - b) / 2;
        if (std::fabs(m) <= tol || fb == 0) return b;
        if (std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb)) {
            const long double s = fb / fa;
            long double p, q;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                const long double qa = fa / fc, r = fb / fc;
                p = s * (2 * m * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::fmin(3 * m * q - std::fabs(tol * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        } else {
            d = e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol ? d : std::copysign(tol, m);
        fb = f(b);
        if ((fb > 0) == (fc > 0) && fb != 0 && fc != 0) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
    }
    return b;
}

}  // namespace pik
