// The inline fmin and fmax on long double against the C library's fminl and
// fmaxl, bit for bit, on the pairs where the rules matter: a NaN on either
// side or both, signed zeros, infinities, equal and subnormal arguments.
// Between +0 and -0 the C standard leaves the result open, and libraries and
// compilers differ (MinGW-w64 returns the first for both, clang's inline
// expansion the second): there the rule is that of GCC with glibc, the
// release build's until now, fmin's first and fmax's second, on every
// platform, so that a result never depends on which library ran.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "calc/min_max.h"

namespace pik {
namespace {

bool same_bits(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

TEST(MinMax, AsTheLibrarysFminlAndFmaxl) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double values[] = {nan,  -inf,          -LDBL_MAX, -1.5L, -LDBL_TRUE_MIN, -0.0L,
                                  0.0L, LDBL_TRUE_MIN, LDBL_MIN,  1.0L,  1.5L,           LDBL_MAX,
                                  inf};
    for (long double value_x : values) {
        for (long double value_y : values) {
            // Read through volatile, so that the library is called, not
            // folded away by the compiler with rules of its own.
            const volatile long double vx = value_x, vy = value_y;
            const long double x = vx, y = vy;
            if (x == 0 && y == 0) {
                EXPECT_PRED2(same_bits, pik::fmin(x, y), x) << x << ", " << y;
                EXPECT_PRED2(same_bits, pik::fmax(x, y), y) << x << ", " << y;
                continue;
            }
            EXPECT_PRED2(same_bits, pik::fmin(x, y), std::fmin(x, y)) << x << ", " << y;
            EXPECT_PRED2(same_bits, pik::fmax(x, y), std::fmax(x, y)) << x << ", " << y;
        }
    }
}

}  // namespace
}  // namespace pik
