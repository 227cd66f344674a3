/*
 * Turns the text of a sweep option into input texts, one point at a time. Sweep::parse checks the
 * text and prepares either exact decimal steps or the logarithms of the ends, and Sweep::text
 * writes a value from whichever was prepared. SweepGrid joins one or two sweeps and decodes a
 * point's index into one value for each, written over the base texts. Values are worked out from
 * the index alone, so points can be requested in any order.
 */
#include "sweep.h"

#include <cmath>
#include <stdexcept>

#include "calc/extended_math.h"
#include "calc/fast_log.h"
#include "command/number_text.h"

namespace pik::study {

namespace {

std::vector<std::string_view> split(std::string_view text, char delimiter) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(delimiter, start);
        // For the last part end is npos, and the oversized length is clipped by substr. An empty
        // text gives one empty part.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

[[noreturn]] void reject(std::string_view sweep_text, std::string_view reason) {
    std::string message = "--sweep=";
    message.append(sweep_text).append(": ").append(reason);
    throw std::invalid_argument(message);
}

// COUNT: a whole number from 2 to kMaxSweepPoints.
long long read_count(std::string_view sweep_text, std::string_view text) {
    long long count = 0;
    for (char c : text) {
        if (c < '0' || c > '9') reject(sweep_text, "COUNT must be a whole number of at least 2");
        count = count * 10 + (c - '0');
        // Testing after each digit keeps count from overflowing, however long the text is.
        if (count > kMaxSweepPoints)
            reject(sweep_text, "more than " + std::to_string(kMaxSweepPoints) + " points");
    }
    if (text.empty() || count < 2) reject(sweep_text, "COUNT must be a whole number of at least 2");
    return count;
}

}  // namespace

Sweep Sweep::parse(std::string_view sweep_text, std::string_view separator) {
    const std::size_t eq = sweep_text.find('=');
    if (eq == std::string_view::npos) reject(sweep_text, "expected NAME=FROM:TO:COUNT[:log]");
    const std::vector<std::string_view> parts = split(sweep_text.substr(eq + 1), ':');
    if (parts.size() != 3 && !(parts.size() == 4 && parts[3] == "log"))
        reject(sweep_text, "expected NAME=FROM:TO:COUNT[:log]");

    Sweep s;
    try {
        s.input_ = &study_input(sweep_text.substr(0, eq));
        s.from_ = read_number(parts[0], separator);
        s.to_ = read_number(parts[1], separator);
    } catch (const std::invalid_argument& e) {
        reject(sweep_text, e.what());
    } catch (const ConversionError& e) {
        reject(sweep_text, e.what());
    }
    s.count_ = read_count(sweep_text, parts[2]);
    s.separator_ = separator;
    if (parts.size() == 4) {
        if (!(s.from_ > 0 && s.to_ > 0))
            reject(sweep_text, "a logarithmic sweep needs FROM and TO above zero");
        s.log_from_ = fast_log(s.from_);
        s.log_to_ = fast_log(s.to_);
    } else {
        try {
            // The ends are read again as exact decimals, so the steps carry no binary rounding.
            // read_count guarantees at least 2 values, so the interval count is never zero.
            s.linear_.emplace(read_decimal(parts[0], separator), read_decimal(parts[1], separator),
                              s.count_ - 1);
        } catch (const std::invalid_argument& e) {
            reject(sweep_text, e.what());
        }
    }
    return s;
}

std::string Sweep::text(long long index) const {
    if (linear_) return linear_->text(index, separator_);
    const long long intervals = count_ - 1;
    // The ends come straight from the numbers read, so a trip through logarithm and exponential
    // cannot shift them. From 1 to 100 with 3 values, index 1 gives exp(ln 100 / 2) = 10.
    long double value = index == 0 ? from_
                        : index == intervals
                            ? to_
                            : fast_exp(log_from_ + (log_to_ - log_from_) *
                                                       static_cast<long double>(index) / intervals);
    return write_rounded(value, kLogSweepDigits, separator_);
}

SweepGrid::SweepGrid(std::vector<Sweep> sweeps, InputTexts base)
    : sweeps_(std::move(sweeps)), base_(std::move(base)) {
    if (sweeps_.empty() || sweeps_.size() > 2)
        throw std::invalid_argument("--sweep is given once or twice");
    // Compares the text field each sweep writes, because in point one would overwrite the other.
    if (sweeps_.size() == 2 && sweeps_[0].input().text == sweeps_[1].input().text)
        throw std::invalid_argument("the two sweeps vary the same input");
    size_ = 1;
    for (const Sweep& s : sweeps_) {
        // Dividing the limit avoids forming an excessive product: 5000 by 2000 points just fits,
        // while 5000 by 2001 fails as 5000 > 4997.
        if (size_ > kMaxSweepPoints / s.count())
            throw std::invalid_argument("the sweeps make more than " +
                                        std::to_string(kMaxSweepPoints) + " points");
        size_ *= s.count();
    }
}

SweepPoint SweepGrid::point(long long index) const {
    SweepPoint p{base_, {}};
    p.swept.resize(sweeps_.size());
    // Works from the last sweep, which takes the remainder and so varies fastest. With counts 3
    // and 4, index 7 gives value 3 of the second sweep and value 1 of the first.
    for (std::size_t i = sweeps_.size(); i-- > 0;) {
        const Sweep& s = sweeps_[i];
        p.swept[i] = s.text(index % s.count());
        index /= s.count();
        p.texts.*s.input().text = p.swept[i];
    }
    return p;
}

}  // namespace pik::study
