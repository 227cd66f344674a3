// fast_exp, fast_sincos, fast_expm1, fast_atan2, fast_log, fast_log1p and fast_erfc against
// binary128 references (libquadmath),
// whose error is far below an ulp of long double, over random and structured inputs per range; the
// special values; and the sticky flags they leave after ordinary arguments.

#include <gtest/gtest.h>
#include <quadmath.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "calc/extended_math.h"
#include "calc/fast_atan2.h"
#include "calc/fast_erfc.h"
#include "calc/fast_expm1.h"
#include "calc/fast_log.h"

namespace pik {
namespace {

// Correct rounding would give at most 0.5; the kernels add a little to that.
constexpr double kMaxUlp = 0.55;
// erfc's regions each end in one rounding, but the series' and the Taylor steps'
// own errors add to it (0.76 ulp the largest seen here).
constexpr double kMaxErfcUlp = 0.8;

using Quad = __float128;

// |got - ref| in units in the last place of long double at ref, counting the
// subnormal range in units of the smallest subnormal.
double ulp_error(long double got, Quad ref) {
    // A zero reference has no exponent of its own, so it is given that of the smallest normal
    // number. The unit below then becomes the smallest subnormal, and a nonzero result where 0 is
    // due counts in whole steps of it.
    const int exponent = ref == 0 ? LDBL_MIN_EXP - 1 : ilogbq(ref);
    // With the 64-bit significand of the x87 format, a reference in [1, 2) has exponent 0 and a
    // unit of 2^-63. The max stops the unit from shrinking below 2^(-16382 - 63) = 2^-16445,
    // because subnormals are spaced evenly.
    const int ulp_exponent = std::max(exponent, LDBL_MIN_EXP - 1) - (LDBL_MANT_DIG - 1);
    // Widening to binary128 is exact, so the difference holds the error of the tested function and
    // not a second rounding. A NaN from either side comes out as NaN and an infinity against a
    // finite reference as infinity; neither passes an EXPECT_LT.
    return static_cast<double>(fabsq((static_cast<Quad>(got) - ref) / ldexpq(1, ulp_exponent)));
}

std::string describe(long double x) {
    // 21 significant digits are enough to tell any two values of the 64-bit significand apart, and
    // the hexadecimal form shows the bits themselves, so a failing argument can be pasted back as
    // a literal.
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg (%La)", x, x);
    return text;
}

// Nearest long double to m * step + offset ulps, with step given in binary128.
long double near_multiple(Quad step, long m, int offset_ulps) {
    // The product is formed in binary128 and rounded once, here. A step already rounded to long
    // double would bring its own error into the product, and offset 0 might then miss the value
    // nearest the true multiple.
    const long double x = static_cast<long double>(step * m);
    long double y = x;
    // The sign of the offset selects the loop: +2 takes two steps up in the first, -2 two steps
    // down in the second, and 0 enters neither. nextafter keeps the steps at one representable
    // value each, also across a power of two.
    for (int i = 0; i < offset_ulps; ++i) y = std::nextafter(y, LDBL_MAX);
    for (int i = 0; i > offset_ulps; --i) y = std::nextafter(y, -LDBL_MAX);
    return y;
}

using Generator = std::function<long double(std::mt19937_64&)>;

// The bounds are captured by value, since the generator outlives this call. The distribution is
// built anew for each draw, so the only state between draws is the engine's.
Generator uniform(long double lo, long double hi) {
    return
        [=](std::mt19937_64& g) { return std::uniform_real_distribution<long double>(lo, hi)(g); };
}

// +-2^e with e uniform in [lo, hi]: every binade gets the same share.
Generator log_uniform(long double lo, long double hi) {
    return [=](std::mt19937_64& g) {
        // The draw is uniform in the exponent, not in the value: a uniform draw over (0, 1) would
        // put half its arguments above 0.5 and practically none near 2^-80.
        const long double x = std::exp2(std::uniform_real_distribution<long double>(lo, hi)(g));
        // The sign takes a draw of its own from the engine, after the one for the magnitude.
        // Adding or moving a draw changes every later argument of the same seed.
        return (g() & 1) != 0 ? -x : x;
    };
}

// A few ulps around random multiples m * step with |m| <= max_multiple.
Generator around_multiples(Quad step, long max_multiple) {
    return [=](std::mt19937_64& g) {
        // Zero and negative multiples are included, so one case covers both signs. The bound on m
        // limits the range as |m| * step, and the tables below pick it so that the function under
        // test stays in the range meant.
        const long m = std::uniform_int_distribution<long>(-max_multiple, max_multiple)(g);
        const int offset = std::uniform_int_distribution<int>(-3, 3)(g);
        return near_multiple(step, m, offset);
    };
}

// One row of an accuracy table. The name becomes the suffix of the test's name, so within a suite
// it must be unique and made of characters googletest accepts there; count is the number of random
// arguments drawn.
struct RangeCase {
    std::string name;
    Generator generate;
    int count;
};

// googletest finds this by argument-dependent lookup and prints the name; without it the parameter
// would be shown as a dump of the object's bytes.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

std::string case_name(const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; }

// Keeps the largest error with the argument that gave it, so that a failure can name the point. On
// a tie the earlier argument stays, and if every result is exact both members remain 0.
struct Worst {
    double error = 0;
    long double at = 0;
    void update(double e, long double x) {
        if (!(e <= error)) {  // also catches NaN errors
            error = e;
            at = x;
        }
    }
};

// The worst error of `fast` against its binary128 `reference` over a range's
// random arguments, drawn from `seed`.
template <class Fast, class Reference>
Worst worst_over(const RangeCase& c, std::uint64_t seed, Fast fast, Reference reference) {
    // A constant seed gives the same arguments in each run with the same standard library, so a
    // failure can be reproduced. The engine's sequence is laid down by the standard, but the
    // distributions' algorithms are not, so another library may draw other arguments.
    std::mt19937_64 g(seed);
    Worst worst;
    for (int i = 0; i < c.count; ++i) {
        const long double x = c.generate(g);
        // Both functions see the same argument: x converts to binary128 without loss when it is
        // passed to the reference.
        worst.update(ulp_error(fast(x), reference(x)), x);
    }
    return worst;
}

// ---------------------------------------------------------------------------------
// exp

const Quad kLn2 = logq(2);
// Like ln 2 above it, held in binary128 so that near_multiple can round the finished multiple
// rather than the constant.
const Quad kPi = acosq(-1);

class ExpAccuracy : public ::testing::TestWithParam<RangeCase> {};

// The bound is checked once, on the worst of all the draws, so a bad range gives one message with
// one argument instead of thousands.
TEST_P(ExpAccuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    const Worst worst = worst_over(c, 12345, fast_exp, expq);
    EXPECT_LT(worst.error, kMaxUlp) << "at x = " << describe(worst.at);
}

// The multiples are bounded to keep e^x finite and normal: 4000000 ln2/256 is about 10830 and
// 16000 ln2 about 11090, both short of 11356.52 where it overflows. Odd multiples of ln2/256 are
// the half multiples of ln2/128, even ones the whole multiples. The lowest argument, -11399.4,
// lies just above ln(denorm_min / 2) = -11399.4985, so the results there still round to a nonzero
// subnormal.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ExpAccuracy,
    ::testing::Values(RangeCase{"Tiny", log_uniform(-80, -8), 10000},
                      RangeCase{"UnitInterval", uniform(-1, 1), 10000},
                      RangeCase{"Moderate", uniform(-50, 50), 10000},
                      RangeCase{"WholeNormalRange", uniform(-11355, 11356.5L), 20000},
                      // Boundaries of the reduction intervals and of the table's binades.
                      RangeCase{"AroundHalfMultiplesOfLn2Over128",
                                around_multiples(kLn2 / 256, 4000000), 20000},
                      RangeCase{"AroundMultiplesOfLn2", around_multiples(kLn2, 16000), 10000},
                      RangeCase{"BelowOverflow", uniform(11350, 11356.5234L), 5000},
                      // ln(LDBL_MIN) = -11355.137...: normal results turn subnormal.
                      RangeCase{"NormalToSubnormal", uniform(-11356, -11354), 5000},
                      RangeCase{"Subnormal", uniform(-11399.4L, -11356), 20000}),
    case_name);

TEST(FastExp, OverflowThreshold) {
    // The logarithm is about 11356.5234 and is itself rounded, so it may lie on either side of the
    // exact threshold. It is therefore not tested; its two neighbours are certain to lie below and
    // above.
    const long double ln_max = static_cast<long double>(logq(LDBL_MAX));
    // Just below ln(LDBL_MAX) the result is finite and accurate; just above, +inf with
    // the overflow flag, as for any larger finite argument.
    const long double below = std::nextafter(ln_max, 0.0L);
    // The exception flags are sticky: without the clearing, one left by an earlier computation
    // would be blamed on this call.
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double finite = fast_exp(below);
    // Read before the reference on the next line is computed, so that only fast_exp can have
    // raised the flag.
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_LT(ulp_error(finite, expq(below)), kMaxUlp);
    for (long double x :
         {std::nextafter(ln_max, LDBL_MAX), 11356.6L, 11357.0L, 11357.5L, 12000.0L, LDBL_MAX}) {
        // Cleared for each argument, so that each must raise the overflow by itself and not
        // inherit it from the one before.
        std::feclearexcept(FE_ALL_EXCEPT);
        const long double y = fast_exp(x);
        EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW)) << describe(x);
        EXPECT_EQ(y, std::numeric_limits<long double>::infinity()) << describe(x);
    }
}

TEST(FastExp, UnderflowToZeroAndSmallestSubnormal) {
    // Half of the smallest subnormal is 2^-16446, which long double cannot hold, so the halving
    // below is done in binary128, whose subnormals reach further down. Its logarithm is about
    // -11399.4985.
    const long double denorm_min = std::numeric_limits<long double>::denorm_min();
    // e^x rounds to the smallest subnormal above ln(denorm_min / 2), to 0 below.
    const long double half_point =
        static_cast<long double>(logq(static_cast<Quad>(denorm_min) / 2));
    // half_point is negative, so the step towards 0 goes up, to where the result still rounds to
    // denorm_min, and the step towards -LDBL_MAX goes down, to where it rounds to 0.
    EXPECT_EQ(fast_exp(std::nextafter(half_point, 0.0L)), denorm_min);
    EXPECT_EQ(fast_exp(std::nextafter(half_point, -LDBL_MAX)), 0.0L);
    EXPECT_EQ(fast_exp(-11400.5L), 0.0L);
    EXPECT_EQ(fast_exp(-LDBL_MAX), 0.0L);
}

TEST(FastExp, SpecialValues) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_TRUE(std::isnan(fast_exp(std::numeric_limits<long double>::quiet_NaN())));
    EXPECT_EQ(fast_exp(inf), inf);
    EXPECT_EQ(fast_exp(-inf), 0.0L);
    EXPECT_EQ(fast_exp(0.0L), 1.0L);
    EXPECT_EQ(fast_exp(-0.0L), 1.0L);
    // These are equalities, stricter than the ulp bound of the ranges: e must come out as the long
    // double nearest to it, and both zeros must give exactly 1.
    EXPECT_EQ(fast_exp(1.0L), static_cast<long double>(expq(1)));
}

// ---------------------------------------------------------------------------------
// sin and cos

class SinCosAccuracy : public ::testing::TestWithParam<RangeCase> {};

// One call yields two results, which worst_over cannot take, so the loop is written out. Each
// result has its own Worst because the hard arguments differ: near a multiple of pi the sine is
// tiny while the cosine is close to 1 in size.
TEST_P(SinCosAccuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    std::mt19937_64 g(67890);
    Worst worst_sin;
    Worst worst_cos;
    for (int i = 0; i < c.count; ++i) {
        const long double x = c.generate(g);
        long double s;
        long double co;
        fast_sincos(x, s, co);
        worst_sin.update(ulp_error(s, sinq(x)), x);
        worst_cos.update(ulp_error(co, cosq(x)), x);
    }
    EXPECT_LT(worst_sin.error, kMaxUlp) << "sin at x = " << describe(worst_sin.at);
    EXPECT_LT(worst_cos.error, kMaxUlp) << "cos at x = " << describe(worst_cos.at);
}

// The multiples are bounded to reach about 2^20 = 1048576, the top of the other ranges: 667544
// pi/2 is 1048575.7, and 42722830 pi/128 comes to nearly the same. Close to n pi/2 one of the two
// results is close to 0, so an absolute error in the reduced argument that would vanish elsewhere
// becomes many units in its last place.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SinCosAccuracy,
    ::testing::Values(
        RangeCase{"Tiny", log_uniform(-80, -6), 5000},
        RangeCase{"QuarterPeriod", uniform(-0.7853981633974483L, 0.7853981633974483L), 5000},
        RangeCase{"CalculationRange", uniform(0, 350), 15000},
        // Cancellation in the reduction: x close to n pi/2, down to a few ulps.
        RangeCase{"AroundMultiplesOfPiOver2", around_multiples(kPi / 2, 667544), 10000},
        // Table points and boundaries between reduction intervals.
        RangeCase{"AroundMultiplesOfPiOver128", around_multiples(kPi / 128, 42722830), 10000},
        RangeCase{"UpTo2To20", uniform(350, 0x1p20L), 10000},
        RangeCase{"AllBinadesUpTo2To20", log_uniform(-6, 20), 10000}),
    case_name);

TEST(FastSinCos, SinAndCosAgreeWithSinCos) {
    std::mt19937_64 g(1);
    for (int i = 0; i < 1000; ++i) {
        const long double x = uniform(-400, 400)(g);
        long double s;
        long double c;
        fast_sincos(x, s, c);
        // Equality and not a tolerance: the separate functions must return the same values as the
        // joint one, so that a caller may exchange them without changing a result.
        EXPECT_EQ(fast_sin(x), s) << describe(x);
        EXPECT_EQ(fast_cos(x), c) << describe(x);
    }
}

TEST(FastSinCos, SignedZeroAndTinyArguments) {
    long double s;
    long double c;
    fast_sincos(-0.0L, s, c);
    EXPECT_EQ(s, 0.0L);
    // The comparison with 0 holds for either zero, so the sign needs a check of its own.
    EXPECT_TRUE(std::signbit(s));
    EXPECT_EQ(c, 1.0L);
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    fast_sincos(-tiny, s, c);
    // For an argument this small x^3/6 is far below half a unit in the last place, so the sine is
    // the argument itself, with its sign, and the cosine is exactly 1.
    EXPECT_EQ(s, -tiny);
    EXPECT_EQ(c, 1.0L);
}

// Beyond the fast path the values are binary128's, rounded: the same on every
// platform, where the C libraries' sinl and cosl differ (MinGW-w64's are wrong
// beyond 2^63). Within an ulp of the correctly rounded values GCC folds at
// compile time from the literals.
TEST(FastSinCos, BeyondFastPathIsBinary128Rounded) {
    // Holds an argument beside the values the compiler folds for it, which gives a check that does
    // not depend on libquadmath.
    struct Case {
        long double x, sin, cos;
    };
    for (const Case& k : {Case{0x1p30L + 0.5L, std::sin(0x1p30L + 0.5L), std::cos(0x1p30L + 0.5L)},
                          Case{1e300L, std::sin(1e300L), std::cos(1e300L)},
                          Case{-0x1p63L, std::sin(-0x1p63L), std::cos(-0x1p63L)},
                          Case{LDBL_MAX, std::sin(LDBL_MAX), std::cos(LDBL_MAX)}}) {
        long double s;
        long double c;
        fast_sincos(k.x, s, c);
        // Widening x is exact, so the only rounding is the cast back, and the results must match
        // to the last bit.
        EXPECT_EQ(s, static_cast<long double>(sinq(static_cast<__float128>(k.x)))) << describe(k.x);
        EXPECT_EQ(c, static_cast<long double>(cosq(static_cast<__float128>(k.x)))) << describe(k.x);
        // The tolerance is the gap between the folded value and its neighbour towards 2: for a
        // value in [0.5, 1) that is 2^-64. A fixed tolerance would be too loose for a small sine
        // and too tight for none.
        EXPECT_LE(std::fabs(s - k.sin), std::fabs(std::nextafter(k.sin, 2.0L) - k.sin))
            << describe(k.x);
        EXPECT_LE(std::fabs(c - k.cos), std::fabs(std::nextafter(k.cos, 2.0L) - k.cos))
            << describe(k.x);
    }
}

TEST(FastSinCos, InfinityGivesNaNAndRaisesInvalid) {
    const long double inf = std::numeric_limits<long double>::infinity();
    for (long double x : {inf, -inf}) {
        // Cleared inside the loop, so that each sign of infinity must raise invalid by itself.
        std::feclearexcept(FE_ALL_EXCEPT);
        long double s;
        long double c;
        fast_sincos(x, s, c);
        EXPECT_TRUE(std::isnan(s));
        EXPECT_TRUE(std::isnan(c));
        EXPECT_TRUE(std::fetestexcept(FE_INVALID));
    }
}

TEST(FastSinCos, NaNPropagates) {
    long double s;
    long double c;
    fast_sincos(std::numeric_limits<long double>::quiet_NaN(), s, c);
    // Only the values are checked here; whether a quiet NaN leaves a flag is left open by this
    // test.
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(c));
}

// ---------------------------------------------------------------------------------
// Sticky flags: the calculation treats overflow, division by zero and invalid as faults.

TEST(Flags, NoSpuriousFaultFlagsForOrdinaryArguments) {
    // The fixed arguments are those at the edges of the format: both zeros, the smallest normals
    // and the smallest subnormal. The random ones that follow mix the ranges of exp with those of
    // sin and cos, and the conditions in the loop sort out which function gets which.
    std::vector<long double> args = {0.0L, -0.0L, LDBL_MIN, -LDBL_MIN,
                                     std::numeric_limits<long double>::denorm_min()};
    std::mt19937_64 g(7);
    for (const Generator& gen :
         {uniform(-11399.4L, 11356.52L), uniform(-50, 50), log_uniform(-16400, 13),
          around_multiples(kLn2 / 256, 4000000), uniform(11356.5L, 11356.5234L),
          around_multiples(kPi / 128, 42722830)}) {
        for (int i = 0; i < 2000; ++i) args.push_back(gen(g));
    }
    args.push_back(std::nextafter(static_cast<long double>(logq(LDBL_MAX)), 0.0L));
    args.push_back(0x1p20L);
    args.push_back(-0x1p20L);

    // Cleared only after the list is complete, since drawing the arguments computes too and might
    // leave flags behind. From here on the loop does not clear them again.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (long double x : args) {
        // Beyond this limit e^x really overflows and the flag would be right. The multiples of
        // pi/128 go up to about 2^20, so many of them are left to sin and cos alone.
        if (x <= 11356.5234L) {
            // The volatile store makes the result count as used, so the compiler cannot drop the
            // call together with the flags it would raise.
            volatile long double e = fast_exp(x);
            (void)e;
        }
        if (std::fabs(x) <= 0x1p20L) {
            long double s;
            long double c;
            fast_sincos(x, s, c);
            // The sum uses both results, which keeps both computations alive.
            volatile long double sum = s + c;
            (void)sum;
        }
        // Checked after every argument and with ASSERT: a sticky flag would fail for all the later
        // arguments as well, so the loop stops at the first and names it. Underflow is not among
        // the flags, because e^x for a large negative x underflows rightly.
        ASSERT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID))
            << "after x = " << describe(x);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------
// expm1

class Expm1Accuracy : public ::testing::TestWithParam<RangeCase> {};

// The reference is expm1q and not expq(x) - 1, which for a small x would lose the leading digits
// even in binary128.
TEST_P(Expm1Accuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    const Worst worst = worst_over(c, 24680, fast_expm1, expm1q);
    EXPECT_LT(worst.error, kMaxUlp) << "at x = " << describe(worst.at);
}

// The limits follow the weight of the 1. At x = 70, e^x is about 2^101 and its last place 2^37, so
// taking off 1 no longer shows. At x = -40, e^x is still about 78 units in the last place of a
// result just above -1, while further down the result rounds to -1 itself. The multiples of ln 2
// end at 100 ln 2 = 69.3.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Expm1Accuracy,
    ::testing::Values(RangeCase{"Tiny", log_uniform(-16400, -8), 10000},
                      // The polynomial's range and both sides of its limit 1/4.
                      RangeCase{"NearZero", uniform(-0.25L, 0.25L), 20000},
                      RangeCase{"AroundPolynomialLimit", uniform(0.2L, 0.3L), 10000},
                      RangeCase{"AroundMinusPolynomialLimit", uniform(-0.3L, -0.2L), 10000},
                      // Where 1 is taken off exactly, and where it stops mattering.
                      RangeCase{"UnitInterval", uniform(-1, 1), 10000},
                      RangeCase{"Moderate", uniform(-50, 70), 20000},
                      RangeCase{"AroundMultiplesOfLn2", around_multiples(kLn2, 100), 10000},
                      RangeCase{"AroundHalfMultiplesOfLn2Over128",
                                around_multiples(kLn2 / 256, 20000), 20000},
                      RangeCase{"Large", uniform(70, 11356.5L), 5000},
                      RangeCase{"VeryNegative", uniform(-12000, -40), 5000}),
    case_name);

TEST(FastExpm1, SpecialValuesAndFlags) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_TRUE(std::isnan(fast_expm1(std::numeric_limits<long double>::quiet_NaN())));
    EXPECT_EQ(fast_expm1(inf), inf);
    EXPECT_EQ(fast_expm1(-inf), -1.0L);
    EXPECT_EQ(fast_expm1(0.0L), 0.0L);
    EXPECT_TRUE(std::signbit(fast_expm1(-0.0L)));
    const long double denorm_min = std::numeric_limits<long double>::denorm_min();
    // expm1(x) is x + x^2/2 + ..., and the square of the smallest subnormal is nothing beside it,
    // so it must come back unchanged rather than as 0.
    EXPECT_EQ(fast_expm1(denorm_min), denorm_min);
    for (long double x : {-1e4L, -30.0L, -0.5L, 1e-30L, 0.3L, 20.0L, 11356.0L}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        fast_expm1(x);
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO)) << describe(x);
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(fast_expm1(11357.0L), inf);
    EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
}

// ---------------------------------------------------------------------------------
// atan2

using PointGenerator = std::function<std::pair<long double, long double>(std::mt19937_64&)>;

// The generator returns its pair as (y, x), in the order of atan2's arguments and not in that of
// coordinates. Each generator and the unpacking in the test keep to it.
struct PointCase {
    std::string name;
    PointGenerator generate;
    int count;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.name; }

std::string point_case_name(const ::testing::TestParamInfo<PointCase>& info) {
    return info.param.name;
}

// A point at a random angle in [lo, hi] and a random radius 2^e, e in [elo, ehi],
// with random signs of the coordinates when `all_quadrants`.
PointGenerator at_angles(long double lo, long double hi, int elo, int ehi, bool all_quadrants) {
    return [=](std::mt19937_64& g) {
        const long double angle = std::uniform_real_distribution<long double>(lo, hi)(g);
        const long double radius = std::exp2(std::uniform_int_distribution<int>(elo, ehi)(g));
        // The product is formed in binary128 and rounded on assignment. The rounded point lies at
        // a slightly different angle from the one drawn, which does no harm: the reference is
        // computed from the rounded coordinates.
        long double y = radius * sinq(angle);
        long double x = radius * cosq(angle);
        // Flipping the signs carries an angle a of the first quadrant to pi - a, -a or a - pi.
        // When all_quadrants is false the short circuit also skips the two draws, so the flag
        // changes the whole sequence of points.
        if (all_quadrants && (g() & 1)) x = -x;
        if (all_quadrants && (g() & 1)) y = -y;
        return std::make_pair(y, x);
    };
}

// Coordinates with independent random exponents: ratios from 2^-range to 2^range.
PointGenerator independent(int range) {
    return [=](std::mt19937_64& g) {
        auto one = [&] {
            // The significand in [1, 2) and the exponent are drawn apart, so each binade has the
            // same share. With range 32000 the exponents stay within +-16000 and the coordinates
            // are normal numbers, but their quotient can reach about 2^32000 either way, far
            // outside long double.
            const long double m = std::uniform_real_distribution<long double>(1, 2)(g);
            const int e = std::uniform_int_distribution<int>(-range / 2, range / 2)(g);
            return (g() & 1 ? -1 : 1) * std::ldexp(m, e);
        };
        // y is drawn in a statement of its own: the order in which a call's arguments are
        // evaluated is unspecified, so two draws inside make_pair could swap the coordinates
        // between compilers.
        const long double y = one();
        return std::make_pair(y, one());
    };
}

// y/x a few ulps around the table points j/512 and their reciprocals.
PointGenerator around_table_points() {
    return [=](std::mt19937_64& g) {
        const int j = std::uniform_int_distribution<int>(32, 512)(g);
        // j/512 is exact in long double, so the steps below start on the table point itself. j
        // from 32 to 512 gives ratios from 1/16 to 1, and the swapped pair (1, z) their
        // reciprocals from 1 to 16.
        long double z = j / 512.0L;
        const int offset = std::uniform_int_distribution<int>(-3, 3)(g);
        for (int i = 0; i < offset; ++i) z = std::nextafter(z, 2.0L);
        for (int i = 0; i > offset; --i) z = std::nextafter(z, 0.0L);
        return (g() & 1) ? std::make_pair(z, 1.0L) : std::make_pair(1.0L, z);
    };
}

class Atan2Accuracy : public ::testing::TestWithParam<PointCase> {};

TEST_P(Atan2Accuracy, WithinBoundOfBinary128Reference) {
    const PointCase& c = GetParam();
    std::mt19937_64 g(13579);
    Worst worst;
    long double worst_x = 0;
    for (int i = 0; i < c.count; ++i) {
        const auto [y, x] = c.generate(g);
        const double e = ulp_error(fast_atan2(y, x), atan2q(y, x));
        // Worst keeps one argument, here y, so x is kept beside it. This must use the same
        // condition as update and come before it, because update changes the error compared
        // against; the other way round, x would not be recorded.
        if (!(e <= worst.error)) worst_x = x;
        worst.update(e, y);
    }
    EXPECT_LT(worst.error, kMaxUlp)
        << "at y = " << describe(worst.at) << ", x = " << describe(worst_x);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, Atan2Accuracy,
    ::testing::Values(
        PointCase{"FirstOctant", at_angles(0, 0.7853981633974483L, -2, 2, false), 20000},
        PointCase{"SecondOctant", at_angles(0.7853981633974483L, 1.5707963267948966L, -2, 2, false),
                  20000},
        PointCase{"AllQuadrants", at_angles(0, 1.5707963267948966L, -20, 20, true), 20000},
        // Near the axes: angles down to 2^-60, where the quotient alone decides.
        PointCase{"NearTheAxes", at_angles(1e-18L, 1e-3L, -5, 5, true), 10000},
        PointCase{"NearTheDiagonals", at_angles(0.78L, 0.79L, -5, 5, true), 10000},
        PointCase{"AroundTablePoints", around_table_points(), 20000},
        PointCase{"IndependentExponents", independent(120), 20000},
        PointCase{"WholeRange", independent(32000), 20000}),
    point_case_name);

TEST(FastAtan2, SpecialValuesAsBinary128) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // Every pairing of these eight values is tried, 64 in all, which takes in the zeros, the
    // infinities and quotients that do not fit in long double.
    const long double values[] = {0.0L, -0.0L, inf, -inf, 1.0L, -1.0L, LDBL_MAX, -LDBL_MIN};
    for (long double y : values)
        for (long double x : values) {
            const long double got = fast_atan2(y, x);
            const long double want = static_cast<long double>(atan2q(y, x));
            EXPECT_EQ(got, want) << describe(y) << ", " << describe(x);
            // Equality does not tell the zeros apart: atan2(-0, 1) is -0 and atan2(0, 1) is +0,
            // and only the sign bit shows the difference.
            EXPECT_EQ(std::signbit(got), std::signbit(want)) << describe(y) << ", " << describe(x);
        }
    // NaN needs tests of its own, since it compares unequal even to itself and would fail the
    // equality above.
    EXPECT_TRUE(std::isnan(fast_atan2(std::numeric_limits<long double>::quiet_NaN(), 1.0L)));
    EXPECT_TRUE(std::isnan(fast_atan2(1.0L, std::numeric_limits<long double>::quiet_NaN())));
}

TEST(FastAtan2, RaisesNoFaultFlags) {
    const long double denorm_min = std::numeric_limits<long double>::denorm_min();
    // Most of these have a quotient that long double cannot hold, such as LDBL_MAX / LDBL_MIN near
    // 2^32766 or 1e-4000 / 1e4000 = 1e-8000, though the angle itself is ordinary or tiny.
    // Underflow is not tested below, as some of the angles do underflow.
    const std::pair<long double, long double> points[] = {
        {LDBL_MAX, LDBL_MAX},    {LDBL_MAX, -LDBL_MIN},    {denorm_min, LDBL_MAX},
        {-LDBL_MAX, denorm_min}, {denorm_min, denorm_min}, {3.0L, -4.0L},
        {1e-4000L, 1e4000L}};
    for (const auto& [y, x] : points) {
        std::feclearexcept(FE_ALL_EXCEPT);
        fast_atan2(y, x);
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO))
            << describe(y) << ", " << describe(x);
    }
}

// ---------------------------------------------------------------------------------
// log and log1p

namespace {

// Positive x only: +2^e with e uniform in [lo, hi].
Generator positive_log_uniform(long double lo, long double hi) {
    return [=](std::mt19937_64& g) {
        return std::exp2(std::uniform_real_distribution<long double>(lo, hi)(g));
    };
}

// 1 + d with |d| = 2^e, e uniform in [lo, hi], either sign.
Generator one_plus_log_uniform(long double lo, long double hi) {
    // The inner generator is captured by value, so the one returned owns its copy.
    const Generator d = log_uniform(lo, hi);
    // The sum is rounded to long double. Just below 1 the spacing is 2^-64, so 1 - 2^-64 is kept,
    // while 1 + 2^-64 lies halfway to the next value and rounds to 1.
    return [=](std::mt19937_64& g) { return 1 + d(g); };
}

// A few ulps around m/128 (m in [lo, hi]) times 2^e, e in [-20, 20]: the table's
// points and the halving limit 1.5.
Generator around_sevenths_of_binades(int lo, int hi) {
    return [=](std::mt19937_64& g) {
        const int m = std::uniform_int_distribution<int>(lo, hi)(g);
        const int e = std::uniform_int_distribution<int>(-20, 20)(g);
        const int offset = std::uniform_int_distribution<int>(-3, 3)(g);
        // Scaling by a power of two is exact here, so the offset stays the same number of units in
        // the last place. For example m = 192 and e = 3 give 12 and the values up to three steps
        // from it.
        return std::ldexp(near_multiple(Quad(1) / 128, m, offset), e);
    };
}

}  // namespace

class LogAccuracy : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LogAccuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    // fast_log has an overload for double, so its bare name could not be deduced as a template
    // argument; the lambda settles on the long double one.
    const Worst worst = worst_over(
        c, 97531, [](long double x) { return fast_log(x); }, logq);
    EXPECT_LT(worst.error, kMaxUlp) << "at x = " << describe(worst.at);
}

// Near 1 the logarithm is about as small as x - 1, and the error is counted at that size: for x =
// 1 - 2^-64 the result is about -2^-64 and its unit 2^-127, so an error that is small only beside
// 1 would fail.
INSTANTIATE_TEST_SUITE_P(
    Ranges, LogAccuracy,
    ::testing::Values(RangeCase{"UnitBinades", uniform(0.5L, 4), 20000},
                      // log x near 0: 1 + d down to the last bit of 1.
                      RangeCase{"NearOne", one_plus_log_uniform(-64, -7), 20000},
                      RangeCase{"AroundTablePoints", around_sevenths_of_binades(96, 192), 20000},
                      RangeCase{"AroundHalvingLimit", around_sevenths_of_binades(192, 192), 5000},
                      RangeCase{"WholeNormalRange", positive_log_uniform(-16382, 16383.9L), 20000},
                      RangeCase{"Subnormal", positive_log_uniform(-16445, -16382), 10000}),
    case_name);

class Log1pAccuracy : public ::testing::TestWithParam<RangeCase> {};

TEST_P(Log1pAccuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    const Worst worst = worst_over(c, 86420, fast_log1p, log1pq);
    EXPECT_LT(worst.error, kMaxUlp) << "at x = " << describe(worst.at);
}

// The ranges with negative arguments stay above -1, below which log1p is NaN: the small ones go
// down to -0.5 and the moderate to -0.99. The large range is therefore drawn from positive values
// only.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Log1pAccuracy,
    ::testing::Values(RangeCase{"Tiny", log_uniform(-16440, -36), 10000},
                      // Both sides of the series' limit 2^-34.
                      RangeCase{"AroundSeriesLimit", log_uniform(-36, -32), 20000},
                      RangeCase{"Small", log_uniform(-32, -1), 20000},
                      RangeCase{"NearMinusOne", one_plus_log_uniform(-64, -2), 10000},
                      RangeCase{"Moderate", uniform(-0.99L, 100), 10000},
                      RangeCase{"Large", positive_log_uniform(0, 16383.9L), 10000}),
    case_name);

TEST(FastLog, SpecialValuesAndFlags) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // One argument serves both functions, with a result for each. The flag belongs to log alone,
    // since log1p has its faults elsewhere: log(0) is a division by zero, but log1p(0) is plain 0.
    struct Special {
        long double x;
        long double log;  // NaN where the result is NaN
        long double log1p;
        int flag;  // the fault flag log raises, 0 for none
    };
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const Special cases[] = {
        {1.0L, 0.0L, static_cast<long double>(log1pq(1)), 0},
        {0.0L, -inf, 0.0L, FE_DIVBYZERO},
        {-0.0L, -inf, -0.0L, FE_DIVBYZERO},
        {inf, inf, inf, 0},
        {-1.0L, nan, -inf, FE_INVALID},
        {-inf, nan, nan, FE_INVALID},
        {nan, nan, nan, 0},
    };
    for (const Special& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const long double got = fast_log(c.x);
        if (std::isnan(c.log))
            EXPECT_TRUE(std::isnan(got)) << describe(c.x);
        else
            EXPECT_EQ(got, c.log) << describe(c.x);
        // The flags are read before fast_log1p is called below, which may raise some of its own:
        // at -1 its result is -inf, where log's is NaN.
        if (c.flag != 0)
            EXPECT_TRUE(std::fetestexcept(c.flag)) << describe(c.x);
        else
            EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO))
                << describe(c.x);
        const long double got1p = fast_log1p(c.x);
        if (std::isnan(c.log1p)) {
            EXPECT_TRUE(std::isnan(got1p)) << describe(c.x);
        } else {
            EXPECT_EQ(got1p, c.log1p) << describe(c.x);
            EXPECT_EQ(std::signbit(got1p), std::signbit(c.log1p)) << describe(c.x);
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    // The faults of log1p, which the table does not check: its pole at -1 divides by zero, and
    // anything below is invalid.
    EXPECT_EQ(fast_log1p(-1.0L), -inf);
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(std::isnan(fast_log1p(-1.5L)));
    EXPECT_TRUE(std::fetestexcept(FE_INVALID));
    for (long double x : {LDBL_MAX, LDBL_MIN, std::numeric_limits<long double>::denorm_min(), 0.75L,
                          1.5L, 1e-30L}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile long double a = fast_log(x);
        volatile long double b = fast_log1p(x);
        // Brings each argument into log1p's domain on the negative side: LDBL_MAX becomes -0.5 and
        // 0.75 becomes -0.375, never anything below -0.5.
        volatile long double c = fast_log1p(-std::fmin(x, 1.0L) / 2);
        (void)a, (void)b, (void)c;
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO)) << describe(x);
    }
}

// The double overload rounds once: every result is the double nearest the exact value.
struct DoubleRangeCase {
    // The generator returns double, and that type selects the double overload of fast_log in the
    // test. There is no count here: the test draws the same number for each range.
    std::string name;
    std::function<double(std::mt19937_64&)> generate;
};

void PrintTo(const DoubleRangeCase& c, std::ostream* os) { *os << c.name; }

class LogOfDouble : public ::testing::TestWithParam<DoubleRangeCase> {};

TEST_P(LogOfDouble, CorrectlyRounded) {
    std::mt19937_64 g(11235);
    int wrong = 0;
    double first_wrong = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = GetParam().generate(g);
        // The comparison comes first, so wrong counts only the mismatches, and the post-increment
        // equals 0 just for the first of them, whose argument is kept. The check is for equality:
        // a result one unit off fails.
        if (fast_log(x) != static_cast<double>(logq(x)) && wrong++ == 0) first_wrong = x;
    }
    EXPECT_EQ(wrong, 0) << "first at x = " << describe(first_wrong);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, LogOfDouble,
    ::testing::Values(
        // The normal distribution's tails draw log p for p in (0, 0.075].
        DoubleRangeCase{
            "UnitInterval",
            [](std::mt19937_64& g) { return std::uniform_real_distribution<double>(0, 1)(g); }},
        DoubleRangeCase{"NearOne",
                        [](std::mt19937_64& g) {
                            // The exponent varies so that the distance from 1 covers all sizes
                            // down to the last bit: with 52 it is below 2^-52, and the sum is 1 or
                            // a value right next to it.
                            return 1 + std::ldexp(std::uniform_real_distribution<double>(-1, 1)(g),
                                                  -std::uniform_int_distribution<int>(1, 52)(g));
                        }},
        DoubleRangeCase{"WholeRange",
                        [](std::mt19937_64& g) {
                            // Exponents below -1022 give subnormal doubles, down to the smallest
                            // at 2^-1074, and 1023 with a factor below 2 stays finite.
                            return std::ldexp(std::uniform_real_distribution<double>(1, 2)(g),
                                              std::uniform_int_distribution<int>(-1074, 1023)(g));
                        }}),
    [](const ::testing::TestParamInfo<DoubleRangeCase>& info) { return info.param.name; });

TEST(FastLog, DoubleSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    // Literals without the L suffix are doubles, so these calls go to the double overload, which
    // the earlier special values do not reach.
    EXPECT_EQ(fast_log(0.0), -inf);
    EXPECT_EQ(fast_log(inf), inf);
    EXPECT_EQ(fast_log(1.0), 0.0);
    EXPECT_TRUE(std::isnan(fast_log(-2.0)));
    EXPECT_TRUE(std::isnan(fast_log(std::numeric_limits<double>::quiet_NaN())));
}

// ---------------------------------------------------------------------------------
// erfc

namespace {

// A few ulps around j/32 +- 1/64 for j in [16, 128]: the edges of the Taylor steps.
Generator around_taylor_edges() {
    return [](std::mt19937_64& g) {
        // In units of 1/64 the range 32 to 256 is 0.5 to 4. The odd m are the edges, such as 33/64
        // = 16/32 + 1/64, and the even m are the centres j/32.
        const int m = std::uniform_int_distribution<int>(32, 256)(g);
        const int offset = std::uniform_int_distribution<int>(-3, 3)(g);
        const long double x = near_multiple(Quad(1) / 64, m, offset);
        return (g() & 1) != 0 ? -x : x;
    };
}

}  // namespace

class ErfcAccuracy : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ErfcAccuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    const Worst worst = worst_over(c, 31415, fast_erfc, erfcq);
    EXPECT_LT(worst.error, kMaxErfcUlp) << "at x = " << describe(worst.at);
}

// The last range covers three kinds of result. erfc(x) is about e^(-x^2) / (x sqrt(pi)), which
// leaves the normal numbers near x = 106.54 and falls below half the smallest subnormal near
// 106.74, so the draws above that expect 0.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ErfcAccuracy,
    ::testing::Values(RangeCase{"Tiny", log_uniform(-16440, -8), 10000},
                      // The series and both sides of its limit 1/2.
                      RangeCase{"Series", uniform(-0.5L, 0.5L), 20000},
                      RangeCase{"AroundSeriesLimit", uniform(0.45L, 0.55L), 10000},
                      RangeCase{"AroundMinusSeriesLimit", uniform(-0.55L, -0.45L), 10000},
                      RangeCase{"TaylorSteps", uniform(0.5L, 4), 20000},
                      RangeCase{"NegativeTaylorSteps", uniform(-4, -0.5L), 10000},
                      RangeCase{"AroundTaylorEdges", around_taylor_edges(), 20000},
                      // The continued fraction and the steps of its depth.
                      RangeCase{"AroundFractionStart", uniform(3.9L, 4.1L), 10000},
                      RangeCase{"FractionDepths", uniform(4, 20), 20000},
                      RangeCase{"NegativeFraction", uniform(-12, -4), 10000},
                      RangeCase{"Large", uniform(20, 104), 10000},
                      // Where the exponent is shifted, and where results turn subnormal.
                      RangeCase{"AroundShift", uniform(104.5L, 105.2L), 10000},
                      RangeCase{"NormalToSubnormal", uniform(106.3L, 106.8L), 10000}),
    case_name);

TEST(FastErfc, SpecialValuesAndFlags) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(fast_erfc(0.0L), 1.0L);
    EXPECT_EQ(fast_erfc(-0.0L), 1.0L);
    EXPECT_EQ(fast_erfc(inf), 0.0L);
    EXPECT_EQ(fast_erfc(-inf), 2.0L);
    EXPECT_TRUE(std::isnan(fast_erfc(std::numeric_limits<long double>::quiet_NaN())));
    for (long double x : {-1e4000L, -30.0L, -2.0L, 1e-3000L, 0.5L, 3.0L, 50.0L, 106.7L}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        volatile long double e = fast_erfc(x);
        (void)e;
        // Underflow is left out on purpose: erfc(106.7) is about e^-11390, a subnormal number, so
        // the flag may rightly be set there.
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO)) << describe(x);
    }
    // Below half the smallest subnormal: 0, raising underflow.
    for (long double x : {106.8L, 200.0L, 1e4000L}) {
        // At 106.8 the result would be about e^-11411.5, below the e^-11399.5 at which rounding
        // goes to 0. Each argument starts with clear flags, so each must report the underflow
        // itself.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(fast_erfc(x), 0.0L) << describe(x);
        EXPECT_TRUE(std::fetestexcept(FE_UNDERFLOW)) << describe(x);
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO)) << describe(x);
    }
}

}  // namespace pik
