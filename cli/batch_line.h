#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "study/batch_press.h"

namespace pik::cli {

// One input line of a batch, read but not yet calculated.
struct BatchItem {
    enum class Kind { Empty, Press, Malformed } kind = Kind::Empty;
    std::uint64_t number = 0;  // the line's number in the input, from 1
    study::PressInput input;   // Press
    std::string reason;        // Malformed: why, escaped for the terminal
};

// Splits a line into the source and eight texts. A line with more fields is
// rejected as soon as its tenth field starts, so no more is stored.
BatchItem read_batch_line(std::string_view line, std::uint64_t number);

// The item for a line cut at `max_bytes` because it goes on beyond them.
BatchItem too_long_batch_line(std::string_view start, std::uint64_t number, std::size_t max_bytes);

// Whether `line` is a header: its first field is "source" in any case.
bool is_batch_header(std::string_view line);

}  // namespace pik::cli
