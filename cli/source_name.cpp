/*
 * Translates between a source's name and a flag that is true for the capacitor, using the same two
 * constants both ways, so a written name reads back.
 */
#include "cli/source_name.h"

#include "cli/text_escape.h"

namespace pik::cli {

namespace {

constexpr std::string_view kMains = "mains";
constexpr std::string_view kCapacitor = "capacitor";

}  // namespace

std::optional<bool> read_source_name(std::string_view name) {
    // The match is exact: "Mains" gives nothing.
    if (name == kMains) return false;
    if (name == kCapacitor) return true;
    return std::nullopt;
}

std::string_view source_name(bool capacitor) { return capacitor ? kCapacitor : kMains; }

std::string unknown_source_message(std::string_view name) {
    std::string message = "unknown source '";
    message.append(escape_text(name)).append("' (mains or capacitor)");
    return message;
}

}  // namespace pik::cli
