/*
 * Converts between a probability and a standard normal deviate in both directions. The inverse
 * picks one of three rational approximations by how far p lies from 0.5, each evaluated by ratio
 * in a shifted variable; the forward function goes through the complementary error function.
 */
#include "normal_distribution.h"

#include <cmath>

#include "calc/fast_erfc.h"
#include "calc/fast_log.h"

namespace pik::study {

namespace {

// Horner's scheme on both polynomials at once, from the highest power down, so the arrays must
// list the constant term first.
double ratio(const double (&a)[8], const double (&b)[8], double x) {
    double num = a[7], den = b[7];
    for (int i = 6; i >= 0; --i) {
        num = num * x + a[i];
        den = den * x + b[i];
    }
    return num / den;
}

// PPND16's coefficients, lowest power first.
constexpr double kCentralA[8] = {3.3871328727963666080e0,  1.3314166789178437745e+2,
                                 1.9715909503065514427e+3, 1.3731693765509461125e+4,
                                 4.5921953931549871457e+4, 6.7265770927008700853e+4,
                                 3.3430575583588128105e+4, 2.5090809287301226727e+3};
constexpr double kCentralB[8] = {1.0,
                                 4.2313330701600911252e+1,
                                 6.8718700749205790830e+2,
                                 5.3941960214247511077e+3,
                                 2.1213794301586595867e+4,
                                 3.9307895800092710610e+4,
                                 2.8729085735721942674e+4,
                                 5.2264952788528545610e+3};
constexpr double kNearA[8] = {1.42343711074968357734e0,  4.63033784615654529590e0,
                              5.76949722146069140550e0,  3.64784832476320460504e0,
                              1.27045825245236838258e0,  2.41780725177450611770e-1,
                              2.27238449892691845833e-2, 7.74545014278341407640e-4};
constexpr double kNearB[8] = {1.0,
                              2.05319162663775882187e0,
                              1.67638483018380384940e0,
                              6.89767334985100004550e-1,
                              1.48103976427480074590e-1,
                              1.51986665636164571966e-2,
                              5.47593808499534494600e-4,
                              1.05075007164441684324e-9};
constexpr double kTailA[8] = {6.65790464350110377720e0,  5.46378491116411436990e0,
                              1.78482653991729133580e0,  2.96560571828504891230e-1,
                              2.65321895265761230930e-2, 1.24266094738807843860e-3,
                              2.71155556874348757815e-5, 2.01033439929228813265e-7};
constexpr double kTailB[8] = {1.0,
                              5.99832206555887937690e-1,
                              1.36929880922735805310e-1,
                              1.48753612908506148525e-2,
                              7.86869131145613259100e-4,
                              1.84631831751005468180e-5,
                              1.42151175831644588870e-7,
                              2.04426310338993978564e-15};

}  // namespace

double inverse_normal_cdf(double p) {
    const double q = p - 0.5;
    // 0.180625 is 0.425 squared, so the argument runs from 0 at the edges to 0.180625 at the
    // centre. p = 0.5 gives q = 0 and returns exactly 0.
    if (std::fabs(q) <= 0.425) return q * ratio(kCentralA, kCentralB, 0.180625 - q * q);
    // Works from the smaller tail, which is below 0.075 here, so r starts just above 1.6 and the
    // shifted argument r - 1.6 stays positive.
    double r = std::sqrt(-fast_log(q < 0 ? p : 1.0 - p));
    // r = 5 corresponds to a tail of exp(-25), about 1.4e-11; beyond it the far-tail coefficients
    // take over.
    const double z = r <= 5.0 ? ratio(kNearA, kNearB, r - 1.6) : ratio(kTailA, kTailB, r - 5.0);
    // z was found as a positive distance from the centre; the lower half takes its mirror image.
    return q < 0 ? -z : z;
}

// Using erfc keeps the relative precision of tiny results at very negative z, where 1 + erf would
// cancel. z = 0 gives 0.5.
double normal_cdf(double z) { return 0.5 * static_cast<double>(fast_erfc(-z / std::sqrt(2.0))); }

}  // namespace pik::study
