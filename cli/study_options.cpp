/*
 * Turns the typed text of the study options into checked numbers. The readers share one strict
 * parser, and each throws std::invalid_argument with a message naming its option.
 */
#include "study_options.h"

#include <charconv>
#include <stdexcept>

#include "study/tolerance_study.h"

namespace pik::cli {

namespace {

template <class Number>
bool read_whole(std::string_view text, Number& n) {
    // from_chars would accept a minus sign for a signed type, so the first character must be a
    // digit; this also turns away empty text.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // Text left over, as in "12x", fails here, and so does a number too large for the type.
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

}  // namespace

long long read_samples(std::string_view text) {
    long long n = 0;
    if (!read_whole(text, n) || n < 1 || n > study::kMaxSamples) {
        std::string message = "--samples must be a whole number from 1 to ";
        message.append(std::to_string(study::kMaxSamples));
        throw std::invalid_argument(message);
    }
    return n;
}

std::uint64_t read_seed(std::string_view text) {
    std::uint64_t seed = 0;
    if (!read_whole(text, seed))
        throw std::invalid_argument("--seed must be a whole number from 0 to 18446744073709551615");
    return seed;
}

IndexRange read_index_range(std::string_view option, std::string_view text, long long total) {
    IndexRange r;
    const std::size_t colon = text.find(':');
    // The npos test comes first: npos + 1 wraps to 0, which would read the whole text as COUNT.
    if (colon == std::string_view::npos || !read_whole(text.substr(0, colon), r.first) ||
        !read_whole(text.substr(colon + 1), r.count) || r.count < 1) {
        std::string message(option);
        message.append(" must be FIRST:COUNT, whole numbers, COUNT at least 1: '")
            .append(text)
            .append("'");
        throw std::invalid_argument(message);
    }
    // Subtracting avoids the overflow that first + count could give. With total 100, "90:10"
    // passes (10 > 10 is false) and "90:11" throws.
    if (r.first > total || r.count > total - r.first) {
        std::string message(option);
        message.append(": ").append(text).append(" reaches beyond the ");
        message.append(std::to_string(total)).append(" of the whole run");
        throw std::invalid_argument(message);
    }
    return r;
}

}  // namespace pik::cli
