// fast_exp and fast_sincos against binary128 references (libquadmath), whose error is
// far below an ulp of long double, over random and structured inputs per range; the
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

namespace pik {
namespace {

// Correct rounding would give at most 0.5; the kernels add a little to that.
constexpr double kMaxUlp = 0.55;

using Quad = __float128;

// |got - ref| in units in the last place of long double at ref, counting the
// subnormal range in units of the smallest subnormal.
double ulp_error(long double got, Quad ref) {
    const int exponent = ref == 0 ? LDBL_MIN_EXP - 1 : ilogbq(ref);
    const int ulp_exponent = std::max(exponent, LDBL_MIN_EXP - 1) - (LDBL_MANT_DIG - 1);
    return static_cast<double>(fabsq((static_cast<Quad>(got) - ref) / ldexpq(1, ulp_exponent)));
}

std::string describe(long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg (%La)", x, x);
    return text;
}

// Nearest long double to m * step + offset ulps, with step given in binary128.
long double near_multiple(Quad step, long m, int offset_ulps) {
    const long double x = static_cast<long double>(step * m);
    long double y = x;
    for (int i = 0; i < offset_ulps; ++i) y = std::nextafter(y, LDBL_MAX);
    for (int i = 0; i > offset_ulps; --i) y = std::nextafter(y, -LDBL_MAX);
    return y;
}

using Generator = std::function<long double(std::mt19937_64&)>;

Generator uniform(long double lo, long double hi) {
    return
        [=](std::mt19937_64& g) { return std::uniform_real_distribution<long double>(lo, hi)(g); };
}

// +-2^e with e uniform in [lo, hi]: every binade gets the same share.
Generator log_uniform(long double lo, long double hi) {
    return [=](std::mt19937_64& g) {
        const long double x = std::exp2(std::uniform_real_distribution<long double>(lo, hi)(g));
        return (g() & 1) != 0 ? -x : x;
    };
}

// A few ulps around random multiples m * step with |m| <= max_multiple.
Generator around_multiples(Quad step, long max_multiple) {
    return [=](std::mt19937_64& g) {
        const long m = std::uniform_int_distribution<long>(-max_multiple, max_multiple)(g);
        const int offset = std::uniform_int_distribution<int>(-3, 3)(g);
        return near_multiple(step, m, offset);
    };
}

struct RangeCase {
    std::string name;
    Generator generate;
    int count;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

std::string case_name(const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; }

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

// ---------------------------------------------------------------------------------
// exp

const Quad kLn2 = logq(2);
const Quad kPi = acosq(-1);

class ExpAccuracy : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ExpAccuracy, WithinBoundOfBinary128Reference) {
    const RangeCase& c = GetParam();
    std::mt19937_64 g(12345);
    Worst worst;
    for (int i = 0; i < c.count; ++i) {
        const long double x = c.generate(g);
        worst.update(ulp_error(fast_exp(x), expq(x)), x);
    }
    EXPECT_LT(worst.error, kMaxUlp) << "at x = " << describe(worst.at);
}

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
    const long double ln_max = static_cast<long double>(logq(LDBL_MAX));
    // Just below ln(LDBL_MAX) the result is finite and accurate; just above, +inf with
    // the overflow flag, as for any larger finite argument.
    const long double below = std::nextafter(ln_max, 0.0L);
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double finite = fast_exp(below);
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
    EXPECT_LT(ulp_error(finite, expq(below)), kMaxUlp);
    for (long double x :
         {std::nextafter(ln_max, LDBL_MAX), 11356.6L, 11357.0L, 11357.5L, 12000.0L, LDBL_MAX}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        const long double y = fast_exp(x);
        EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW)) << describe(x);
        EXPECT_EQ(y, std::numeric_limits<long double>::infinity()) << describe(x);
    }
}

TEST(FastExp, UnderflowToZeroAndSmallestSubnormal) {
    const long double denorm_min = std::numeric_limits<long double>::denorm_min();
    // e^x rounds to the smallest subnormal above ln(denorm_min / 2), to 0 below.
    const long double half_point =
        static_cast<long double>(logq(static_cast<Quad>(denorm_min) / 2));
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
    EXPECT_EQ(fast_exp(1.0L), static_cast<long double>(expq(1)));
}

// ---------------------------------------------------------------------------------
// sin and cos

class SinCosAccuracy : public ::testing::TestWithParam<RangeCase> {};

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
        EXPECT_EQ(fast_sin(x), s) << describe(x);
        EXPECT_EQ(fast_cos(x), c) << describe(x);
    }
}

TEST(FastSinCos, SignedZeroAndTinyArguments) {
    long double s;
    long double c;
    fast_sincos(-0.0L, s, c);
    EXPECT_EQ(s, 0.0L);
    EXPECT_TRUE(std::signbit(s));
    EXPECT_EQ(c, 1.0L);
    const long double tiny = std::numeric_limits<long double>::denorm_min();
    fast_sincos(-tiny, s, c);
    EXPECT_EQ(s, -tiny);
    EXPECT_EQ(c, 1.0L);
}

TEST(FastSinCos, BeyondFastPathMatchesGlibc) {
    for (long double x : {0x1p20L * 1.0000001L, 0x1p30L + 0.5L, 1e300L, -0x1p63L, LDBL_MAX}) {
        long double s;
        long double c;
        fast_sincos(x, s, c);
        EXPECT_EQ(s, std::sin(x)) << describe(x);
        EXPECT_EQ(c, std::cos(x)) << describe(x);
    }
}

TEST(FastSinCos, InfinityGivesNaNAndRaisesInvalid) {
    const long double inf = std::numeric_limits<long double>::infinity();
    for (long double x : {inf, -inf}) {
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
    EXPECT_TRUE(std::isnan(s));
    EXPECT_TRUE(std::isnan(c));
}

// ---------------------------------------------------------------------------------
// Sticky flags: the calculation treats overflow, division by zero and invalid as faults.

TEST(Flags, NoSpuriousFaultFlagsForOrdinaryArguments) {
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

    std::feclearexcept(FE_ALL_EXCEPT);
    for (long double x : args) {
        if (x <= 11356.5234L) {
            volatile long double e = fast_exp(x);
            (void)e;
        }
        if (std::fabs(x) <= 0x1p20L) {
            long double s;
            long double c;
            fast_sincos(x, s, c);
            volatile long double sum = s + c;
            (void)sum;
        }
        ASSERT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID))
            << "after x = " << describe(x);
    }
}

}  // namespace
}  // namespace pik
