#pragma once

#include <array>
#include <cmath>

namespace pik {

// Adaptive Gauss-Kronrod quadrature, 7-point Gauss embedded in the 15-point
// Kronrod rule, with QUADPACK's error estimate and global bisection of the
// interval with the largest error (R. Piessens et al., QUADPACK, 1983: QK15
// and QAG). Written here rather than taken from a library: GSL integrates in
// double only, and Boost.Math's long double rule would add the Boost headers
// to the build for the fifteen-point rule and a bisection loop, while its
// evaluation-error policy would stand beside the sticky fault flags through
// which the analysis reports an overflow.
//
// Every operation is an addition or multiplication of integrand values, so an
// overflow in the integrand shows in the fault flags and in the result.
namespace gauss_kronrod_detail {

// Kronrod abscissae on [-1, 1] (the odd ones are the Gauss nodes), positive half.
inline constexpr std::array<long double, 8> kNodes = {
    0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
    0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
    0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
    0.207784955007898467600689403773245L, 0.0L};
inline constexpr std::array<long double, 8> kKronrodWeights = {
    0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
    0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
    0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
    0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L};
// Gauss weights of the nodes 1, 3, 5 and 7 (the centre).
inline constexpr std::array<long double, 4> kGaussWeights = {
    0.129484966168869693270611432679082L, 0.279705391489276667901467771423780L,
    0.381830050505118944950369775488975L, 0.417959183673469387755102040816327L};

struct Piece {
    long double a = 0, b = 0, value = 0, error = 0;
};

template <class F>
Piece kronrod15(F& f, long double a, long double b) {
    const long double centre = (a + b) / 2, half = (b - a) / 2;
    std::array<long double, 15> fx;
    fx[7] = f(centre);
    for (int j = 0; j < 7; ++j) {
        const long double dx = half * kNodes[j];
        fx[j] = f(centre - dx);
        fx[14 - j] = f(centre + dx);
    }
    long double kronrod = kKronrodWeights[7] * fx[7];
    long double gauss = kGaussWeights[3] * fx[7];
    for (int j = 0; j < 7; ++j) {
        kronrod += kKronrodWeights[j] * (fx[j] + fx[14 - j]);
        if (j % 2 == 1) gauss += kGaussWeights[j / 2] * (fx[j] + fx[14 - j]);
    }
    // QUADPACK's estimate: the Gauss-Kronrod difference, scaled by how far the
    // integrand strays from its mean, and never below the rounding noise.
    const long double mean = kronrod / 2;
    long double spread = kKronrodWeights[7] * std::fabs(fx[7] - mean);
    for (int j = 0; j < 7; ++j)
        spread += kKronrodWeights[j] * (std::fabs(fx[j] - mean) + std::fabs(fx[14 - j] - mean));
    long double error = std::fabs(kronrod - gauss);
    if (200 * error < spread) {
        const long double ratio = 200 * error / spread;
        error = spread * ratio * std::sqrt(ratio);
    } else if (spread != 0) {
        error = spread;
    }
    return {a, b, kronrod * half, error * std::fabs(half)};
}

}  // namespace gauss_kronrod_detail

// The integral of f over [a, b] to a relative error of about `relative_tolerance`
// (QUADPACK's estimate), bisecting at most a fixed number of times.
template <class F>
long double integrate_gauss_kronrod(F f, long double a, long double b,
                                    long double relative_tolerance) {
    using gauss_kronrod_detail::Piece;
    constexpr int kMaxPieces = 128;
    std::array<Piece, kMaxPieces> pieces;
    pieces[0] = gauss_kronrod_detail::kronrod15(f, a, b);
    int count = 1;
    long double total = pieces[0].value, error = pieces[0].error;
    while (error > relative_tolerance * std::fabs(total) && count < kMaxPieces) {
        int worst = 0;
        for (int j = 1; j < count; ++j)
            if (pieces[j].error > pieces[worst].error) worst = j;
        const Piece split = pieces[worst];
        const long double middle = (split.a + split.b) / 2;
        pieces[worst] = gauss_kronrod_detail::kronrod15(f, split.a, middle);
        pieces[count] = gauss_kronrod_detail::kronrod15(f, middle, split.b);
        ++count;
        total = 0;
        error = 0;
        for (int j = 0; j < count; ++j) {
            total += pieces[j].value;
            error += pieces[j].error;
        }
    }
    return total;
}

}  // namespace pik
