/*
 * Builds the wording shown for a calculation error.
 */
#include "command/command_error.h"

#include "command/number_text.h"

namespace pik {

std::string command_error_message(const std::runtime_error& error) {
    // The pointer form of the cast yields null for other error types.
    if (const auto* conversion = dynamic_cast<const ConversionError*>(&error))
        return conversion->message();
    return error.what();
}

std::string error_box_text(std::string_view message) {
    std::string text(message);
    text.push_back('.');
    return text;
}

}  // namespace pik
