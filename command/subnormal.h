#pragma once

#include <cstdint>
#include <string_view>

namespace pik {

// The extended number nearest to digits * 10^power (ties to even), for values
// below the smallest normal extended number: a subnormal, the smallest normal
// number where it rounds up to it, or zero. `digits` has no leading zeros, at
// most as many as the largest extended integer, and power is negative. std::from_chars refuses this
// range, so it is done here with exact integer arithmetic.
long double subnormal_from_decimal(std::string_view digits, std::int64_t power);

}  // namespace pik
