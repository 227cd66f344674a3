#pragma once

// Extended arithmetic that reports the first floating-point fault.
//
// Traps cannot be enabled (Qt's own code would die with SIGFPE), so faults are
// read from the sticky status flags. GCC implements no FENV_ACCESS and may
// move arithmetic across a flag test, so each value passes through an empty
// volatile asm that pins it on top of the x87 stack: the operation producing it must
// finish before the barrier, the operation consuming it starts after, and
// volatile asm statements, the flag reads among them, keep their order.

#include <cmath>
#include <stdexcept>
#include <utility>

#include "calc/extended_math.h"
#include "calc/fast_atan2.h"
#include "calc/fast_expm1.h"
#include "calc/fast_log.h"

namespace pik {

enum class FloatingPointFault { Overflow, DivisionByZero, InvalidOperation };

class FloatingPointError : public std::runtime_error {
  public:
    explicit FloatingPointError(FloatingPointFault fault);
    FloatingPointFault fault() const noexcept { return fault_; }

  private:
    FloatingPointFault fault_;
};

namespace fp {

// x87 status word and MXCSR share these bit positions.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kDivisionByZero = 0x04;
inline constexpr unsigned kOverflow = 0x08;
inline constexpr unsigned kFaults = kInvalid | kDivisionByZero | kOverflow;
// Every sticky flag: invalid, denormal operand, division by zero, overflow,
// underflow, inexact.
inline constexpr unsigned kAllFlags = 0x3F;

inline void pin(long double& x) { asm volatile("" : "+t"(x)); }

// Clears the fault flags (raised_faults() is 0 after it); the others may stay
// set. The memory clobber keeps the loads of the parameters, and so every
// operation on them, after the clearing.
void clear_flags();

// The fault flags raised since the last clear_flags().
inline unsigned raised_faults() {
    unsigned short status;
    unsigned int mxcsr;
    asm volatile("fnstsw %0" : "=m"(status));
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    return (status | mxcsr) & kFaults;
}

// Throws the error for a set of raised flags, naming one fault. Used where only
// one operation can have raised them.
[[noreturn]] void throw_fault(unsigned flags);

inline void check() {
    if (unsigned flags = raised_faults()) [[unlikely]]
        throw_fault(flags);
}

}  // namespace fp

// A long double whose every operation is checked at once: the first one that
// overflows, divides by zero or is invalid throws FloatingPointError.
// The models are templates over their number type, so the same formulas run
// unchecked on plain long double and checked on Checked.
class Checked {
  public:
    Checked() = default;
    Checked(long double v) : v_(v) {}  // NOLINT: implicit, like a literal
    long double value() const { return v_; }

    template <class Op>
    static Checked apply(Op op) {
        long double r = op();
        fp::pin(r);
        fp::check();
        return Checked(r);
    }

    friend Checked operator+(Checked a, Checked b) {
        return apply([&] { return in(a) + in(b); });
    }
    friend Checked operator-(Checked a, Checked b) {
        return apply([&] { return in(a)-in(b); });
    }
    friend Checked operator*(Checked a, Checked b) {
        return apply([&] { return in(a)*in(b); });
    }
    friend Checked operator/(Checked a, Checked b) {
        return apply([&] { return in(a) / in(b); });
    }
    friend Checked operator-(Checked a) { return Checked(-a.v_); }  // exact, never faults

    friend bool operator<(Checked a, Checked b) { return a.v_ < b.v_; }
    friend bool operator>(Checked a, Checked b) { return a.v_ > b.v_; }
    friend bool operator<=(Checked a, Checked b) { return a.v_ <= b.v_; }
    friend bool operator>=(Checked a, Checked b) { return a.v_ >= b.v_; }
    friend bool operator==(Checked a, Checked b) { return a.v_ == b.v_; }

    friend std::pair<Checked, Checked> sincos(Checked a) {
        long double s, c;
        fast_sincos(in(a), s, c);
        fp::pin(s);
        fp::pin(c);
        fp::check();
        return {Checked(s), Checked(c)};
    }
    friend Checked sin(Checked a) {
        return apply([&] { return fast_sin(in(a)); });
    }
    friend Checked exp(Checked a) {
        return apply([&] { return fast_exp(in(a)); });
    }
    friend Checked sqrt(Checked a) {
        return apply([&] { return sqrtl(in(a)); });
    }
    friend Checked atan2(Checked y, Checked x) {
        return apply([&] { return fast_atan2(in(y), in(x)); });
    }

  private:
    static long double in(Checked a) {
        long double v = a.v_;
        fp::pin(v);
        return v;
    }
    long double v_ = 0;
};

// Plain long double spellings of the same functions, so that a model template
// reads the same for both number types. Both types use the same exp, sine,
// cosine and arctangent, so the checked rerun meets exactly the values of the
// fast scan. The closed forms of the analysis use the rest; every one is the
// project's own, the same bits on every platform.
inline std::pair<long double, long double> sincos(long double a) {
    long double s, c;
    fast_sincos(a, s, c);
    return {s, c};
}
inline long double sin(long double a) { return fast_sin(a); }
inline long double exp(long double a) { return fast_exp(a); }
inline long double sqrt(long double a) { return sqrtl(a); }
inline long double cos(long double a) { return fast_cos(a); }
inline long double expm1(long double a) { return fast_expm1(a); }
inline long double log(long double a) { return fast_log(a); }
inline long double log1p(long double a) { return fast_log1p(a); }
inline long double atan2(long double y, long double x) { return fast_atan2(y, x); }

inline long double value_of(long double x) { return x; }
inline long double value_of(Checked x) { return x.value(); }

}  // namespace pik
