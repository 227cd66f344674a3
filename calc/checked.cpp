#include "checked.h"

namespace pik {

namespace {

const char* message_for(FloatingPointFault fault) {
    switch (fault) {
        case FloatingPointFault::Overflow:
            return "Floating point overflow";
        case FloatingPointFault::DivisionByZero:
            return "Floating point division by zero";
        case FloatingPointFault::InvalidOperation:
            break;
    }
    return "Invalid floating point operation";
}

}  // namespace

FloatingPointError::FloatingPointError(FloatingPointFault fault)
    : std::runtime_error(message_for(fault)), fault_(fault) {}

namespace fp {

// glibc's feclearexcept stores and reloads the whole x87 environment (fnstenv,
// fldenv) and then the MXCSR, about a hundred cycles. Only the fault flags are
// ever read, and they are rarely set, so each unit's flags are read first and
// cleared only when a fault flag is among them: fnclex takes about twenty
// cycles, and ldmxcsr waits for the operations in flight. The others, inexact
// above all, which nearly every operation raises, may stay set.
void clear_flags() {
    unsigned short status;
    asm volatile("fnstsw %0" : "=m"(status)::"memory");
    if (status & kFaults) asm volatile("fnclex" ::: "memory");
    unsigned int mxcsr;
    asm volatile("stmxcsr %0" : "=m"(mxcsr));
    if (mxcsr & kFaults) {
        mxcsr &= ~kAllFlags;
        asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
    }
}

void throw_fault(unsigned flags) {
    if (flags & kInvalid) throw FloatingPointError(FloatingPointFault::InvalidOperation);
    if (flags & kDivisionByZero) throw FloatingPointError(FloatingPointFault::DivisionByZero);
    throw FloatingPointError(FloatingPointFault::Overflow);
}

}  // namespace fp
}  // namespace pik
