#include "checked.h"

#include <cfenv>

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

void clear_flags() {
    std::feclearexcept(FE_ALL_EXCEPT);
    asm volatile("" ::: "memory");
}

void throw_fault(unsigned flags) {
    if (flags & kInvalid) throw FloatingPointError(FloatingPointFault::InvalidOperation);
    if (flags & kDivisionByZero) throw FloatingPointError(FloatingPointFault::DivisionByZero);
    throw FloatingPointError(FloatingPointFault::Overflow);
}

}  // namespace fp
}  // namespace pik
