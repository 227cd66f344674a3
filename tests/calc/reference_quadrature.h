#pragma once

#include <cmath>
#include <functional>

// Independent numerical references for the pulse analysis: plain composite
// rules on the model's own samples, sharing nothing with the closed forms or
// the adaptive quadrature under test.
namespace pik::test {

using Function = std::function<long double(long double)>;

// Composite Simpson with n (even) intervals.
inline long double simpson(const Function& f, long double a, long double b, int n) {
    const long double h = (b - a) / n;
    long double sum = f(a) + f(b);
    for (int j = 1; j < n; ++j) sum += (j % 2 ? 4 : 2) * f(a + j * h);
    return sum * h / 3;
}

// Simpson on n and 2n intervals, extrapolated (Richardson: the error falls as
// h^4), over the pieces [a + w/2^(j+1), a + w/2^j] of [a, b], so that a
// current rising or falling steeply at a sets the step near a only.
inline long double reference_integral(const Function& f, long double a, long double b, int n = 4000,
                                      int halvings = 40) {
    long double sum = 0;
    long double upper = b;
    for (int j = 0; j < halvings; ++j) {
        const long double lower = a + (upper - a) / 2;
        const long double coarse = simpson(f, lower, upper, n);
        const long double fine = simpson(f, lower, upper, 2 * n);
        sum += fine + (fine - coarse) / 15;
        upper = lower;
    }
    return sum + simpson(f, a, upper, 2 * n);
}

struct Maximum {
    long double t, value;
};

// The maximum of f over [a, b], where f is unimodal: golden-section search
// down to a few ulps of the bracket.
inline Maximum golden_section_maximum(const Function& f, long double a, long double b) {
    const long double ratio = (std::sqrt(5.0L) - 1) / 2;
    long double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
    long double f1 = f(x1), f2 = f(x2);
    for (int j = 0; j < 200 && b - a > 1e-18L * std::fabs(b); ++j) {
        if (f1 < f2) {
            a = x1, x1 = x2, f1 = f2;
            x2 = a + ratio * (b - a), f2 = f(x2);
        } else {
            b = x2, x2 = x1, f2 = f1;
            x1 = b - ratio * (b - a), f1 = f(x1);
        }
    }
    const long double candidates[] = {a, x1, x2, b};
    Maximum best{a, f(a)};
    for (long double t : candidates)
        if (f(t) > best.value) best = {t, f(t)};
    return best;
}

}  // namespace pik::test
