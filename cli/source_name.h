#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pik::cli {

// The two pulse sources by the names pik-calc reads (--source, a batch line's
// first field) and writes (--json "source"): "mains" and "capacitor".

// Whether `name` names the capacitor bank (true) or the mains (false);
// nothing for any other text. Each reader makes its own error of that.
std::optional<bool> read_source_name(std::string_view name);

std::string_view source_name(bool capacitor);

// "unknown source 'NAME' (mains or capacitor)", the name escaped.
std::string unknown_source_message(std::string_view name);

}  // namespace pik::cli
