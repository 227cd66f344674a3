/*
 * Splits a --limit text at its comparison sign into key, direction and value, reporting every
 * rejection as std::invalid_argument with the text quoted.
 */
#include "limit.h"

#include <cmath>
#include <stdexcept>

#include "command/number_text.h"

namespace pik::study {

Limit parse_limit(std::string_view text, std::string_view separator) {
    const auto reject = [&](std::string_view reason) {
        std::string message = "--limit: '";
        message.append(text).append("': ").append(reason);
        throw std::invalid_argument(message);
    };
    Limit limit;
    limit.text = text;
    std::size_t op = text.find("<=");
    if (op == std::string_view::npos) {
        op = text.find(">=");
        limit.at_most = false;
    }
    if (op == std::string_view::npos || op == 0) reject("expected KEY<=VALUE or KEY>=VALUE");
    limit.key = text.substr(0, op);
    try {
        limit.value = static_cast<double>(read_number(text.substr(op + 2), separator));
    } catch (const ConversionError& e) {
        reject(e.what());
    }
    // Checked after narrowing: 1e400 fits an 80-bit extended number but becomes infinite as a
    // double.
    if (!std::isfinite(limit.value)) reject("the value lies beyond the range of a JSON number");
    return limit;
}

}  // namespace pik::study
