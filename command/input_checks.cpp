/*
 * Tests one value against one row of the check tables, with the row's kind choosing the
 * comparison.
 */
#include "input_checks.h"

#include <cmath>

namespace pik {

bool check_passes(const InputCheck& c, long double value) {
    // Must come before the switch: half_cycles of 0 means not given, yet its AtLeast 1 row would
    // refuse it.
    if (c.zero_is_unset && value == 0) return true;
    switch (c.kind) {
        case CheckKind::Above:
            return value > c.limit;
        case CheckKind::AtLeast:
            return value >= c.limit;
        case CheckKind::AtMost:
            return value <= c.limit;
        case CheckKind::Below:
            return value < c.limit;
        case CheckKind::OneOf:
            return value == c.limit || value == c.other;
        case CheckKind::Finite:
            return std::isfinite(value);
        case CheckKind::Whole:
            return value == std::floor(value);
    }
    return false;
}

}  // namespace pik
