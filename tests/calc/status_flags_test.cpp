// fp::clear_flags and fp::raised_faults read the x87 status word and the MXCSR
// directly: each fault raised by an x87 (long double) or an SSE (double)
// operation is seen, the others are not, clearing forgets it, and fp::check
// throws the error naming it. The same table runs under Wine in the Windows build.

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>

#include "calc/checked.h"

namespace pik {
namespace {

template <class T>
T opaque(T x) {
    volatile T v = x;
    return v;
}

struct FaultCase {
    std::string name;
    std::function<void()> raise;
    unsigned flag;  // the flag raised, 0 for none
    FloatingPointFault fault;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

void keep(long double x) {
    volatile long double v = x;
    (void)v;
}
void keep(double x) {
    volatile double v = x;
    (void)v;
}

class StatusFlags : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StatusFlags, RaisedFaultIsSeenAndCleared) {
    const FaultCase& c = GetParam();
    fp::clear_flags();
    ASSERT_EQ(fp::raised_faults(), 0u);
    c.raise();
    EXPECT_EQ(fp::raised_faults(), c.flag);
    if (c.flag != 0) {
        try {
            fp::check();
            ADD_FAILURE() << "no error thrown";
        } catch (const FloatingPointError& e) {
            EXPECT_EQ(e.fault(), c.fault);
        }
    } else {
        EXPECT_NO_THROW(fp::check());
    }
    fp::clear_flags();
    EXPECT_EQ(fp::raised_faults(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StatusFlags,
    ::testing::Values(FaultCase{"X87Overflow", [] { keep(opaque(LDBL_MAX) * 2); }, fp::kOverflow,
                                FloatingPointFault::Overflow},
                      FaultCase{"X87DivisionByZero", [] { keep(opaque(1.0L) / opaque(0.0L)); },
                                fp::kDivisionByZero, FloatingPointFault::DivisionByZero},
                      FaultCase{"X87Invalid", [] { keep(opaque(0.0L) / opaque(0.0L)); },
                                fp::kInvalid, FloatingPointFault::InvalidOperation},
                      FaultCase{"SseOverflow", [] { keep(opaque(DBL_MAX) * 2); }, fp::kOverflow,
                                FloatingPointFault::Overflow},
                      FaultCase{"SseDivisionByZero", [] { keep(opaque(1.0) / opaque(0.0)); },
                                fp::kDivisionByZero, FloatingPointFault::DivisionByZero},
                      FaultCase{"SseInvalid", [] { keep(opaque(-1.0) * 0 * __builtin_inf()); },
                                fp::kInvalid, FloatingPointFault::InvalidOperation},
                      // Inexact and underflow are no faults.
                      FaultCase{"X87UnderflowAndInexact", [] { keep(opaque(LDBL_MIN) / 3); }, 0,
                                FloatingPointFault::Overflow},
                      FaultCase{"SseUnderflowAndInexact", [] { keep(opaque(DBL_MIN) / 3); }, 0,
                                FloatingPointFault::Overflow},
                      // The project's functions raise the faults their results call for.
                      FaultCase{"ExpOverflows", [] { keep(pik::exp(opaque(20000.0L))); },
                                fp::kOverflow, FloatingPointFault::Overflow},
                      FaultCase{"LogOfZero", [] { keep(pik::log(opaque(0.0L))); },
                                fp::kDivisionByZero, FloatingPointFault::DivisionByZero},
                      FaultCase{"LogOfNegative", [] { keep(pik::log(opaque(-1.0L))); },
                                fp::kInvalid, FloatingPointFault::InvalidOperation},
                      FaultCase{"SineOfInfinity", [] { keep(pik::sin(opaque(__builtin_infl()))); },
                                fp::kInvalid, FloatingPointFault::InvalidOperation}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A fault of either unit is seen with the other's flags clear, and both together.
TEST(StatusFlagsBothUnits, FaultsOfBothUnitsAreCombined) {
    fp::clear_flags();
    keep(opaque(LDBL_MAX) * 2);
    keep(opaque(1.0) / opaque(0.0));
    EXPECT_EQ(fp::raised_faults(), fp::kOverflow | fp::kDivisionByZero);
    fp::clear_flags();
    EXPECT_EQ(fp::raised_faults(), 0u);
}

}  // namespace
}  // namespace pik
