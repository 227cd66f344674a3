#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace pik {

// The errors the Calculate command stops with are a text that is no number
// (ConversionError) and an arithmetic fault (FloatingPointError), both
// std::runtime_error. These two give the text the window's error box shows
// for one, which a batch line writes too.

// The error's message: a ConversionError's whole message (what() would end at
// a NUL the typed text may hold), any other error's what().
std::string command_error_message(const std::runtime_error& error);

// The text of an error box: the message and the full stop every error box of
// the window ends with.
std::string error_box_text(std::string_view message);

}  // namespace pik
