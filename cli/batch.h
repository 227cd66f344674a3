#pragma once

#include <optional>
#include <string_view>

#include "cli/field_columns.h"
#include "command/calculate.h"
#include "stream_io.h"

namespace pik::cli {

struct BatchSettings {
    std::string_view separator;
    unsigned jobs = 1;
    bool json = false;
    CalculateOptions options;                 // every line's
    std::optional<FieldColumns> fields = {};  // --fields: these columns instead
};

// Runs one Calculate per line of `in` against one state, like presses of the
// button, on `settings.jobs` threads, and writes one result line each to
// `out`, in input order, flushed chunk by chunk. Returns the exit status: 0,
// or kBadBatchLine after a malformed line (message on stderr, nothing written
// after the lines before it). Throws IoError for a failed read or write.
int run_batch(const BatchSettings& settings, LineReader& in, Output& out);

}  // namespace pik::cli
