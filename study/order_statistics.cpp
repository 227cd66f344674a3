#include "order_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace pik::study {

namespace {

// Puts the k-th smallest value at index k for every k in `ranks` (sorted,
// each within [first, last)), by recursive partitioning: the middle rank
// first, then each side with its own ranks.
void partition_at(std::vector<double>& v, std::size_t first, std::size_t last,
                  std::span<const std::size_t> ranks) {
    if (ranks.empty() || first >= last) return;
    const std::size_t middle = ranks.size() / 2, k = ranks[middle];
    std::nth_element(v.begin() + static_cast<std::ptrdiff_t>(first),
                     v.begin() + static_cast<std::ptrdiff_t>(k),
                     v.begin() + static_cast<std::ptrdiff_t>(last));
    partition_at(v, first, k, ranks.first(middle));
    partition_at(v, k + 1, last, ranks.subspan(middle + 1));
}

std::vector<double> by_partitioning(std::vector<double>& v, std::span<const std::size_t> ranks) {
    partition_at(v, 0, v.size(), ranks);
    std::vector<double> out;
    out.reserve(ranks.size());
    for (std::size_t k : ranks) out.push_back(v[k]);
    return out;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// At most this many brackets; more ranks, close together, merge into fewer.
constexpr std::size_t kMaxBrackets = 8;

// Closed ranges of values [low[j], high[j]], j < count, in increasing order
// and apart, each expected to hold some of the ranks.
struct Brackets {
    std::size_t count = 0;
    double low[kMaxBrackets], high[kMaxBrackets];
};

// The brackets around each rank's value, from a sorted sample of m values
// taken evenly through the n: rank k is expected near sample position
// q = k (m - 1)/(n - 1), give or take sqrt(m p (1 - p)), p = k/(n - 1); each
// bracket reaches five of those and three positions more to either side, to
// the ends where it passes them. Brackets that meet are merged. None when
// more than kMaxBrackets remain.
std::optional<Brackets> brackets_of(const std::vector<double>& sample, std::size_t n,
                                    std::span<const std::size_t> ranks) {
    const double m = static_cast<double>(sample.size());
    Brackets out;
    for (std::size_t k : ranks) {
        const double p = static_cast<double>(k) / static_cast<double>(n - 1);
        const double q = p * (m - 1), margin = 5 * std::sqrt(m * p * (1 - p)) + 3;
        const double lo = std::floor(q - margin), hi = std::ceil(q + margin);
        const double low = lo < 0 ? -kInfinity : sample[static_cast<std::size_t>(lo)];
        const double high = hi > m - 1 ? kInfinity : sample[static_cast<std::size_t>(hi)];
        if (out.count > 0 && low <= out.high[out.count - 1]) {
            out.high[out.count - 1] = std::max(out.high[out.count - 1], high);
        } else {
            if (out.count == kMaxBrackets) return std::nullopt;
            out.low[out.count] = low;
            out.high[out.count] = high;
            ++out.count;
        }
    }
    return out;
}

}  // namespace

// Selecting with std::nth_element from the middle rank outwards costs about
// 30 ns a value for a tolerance study's dozen ranks, as much as a third of a
// sample's own calculation. So from a sample of the values (R. W. Floyd and
// R. L. Rivest, "Expected time bounds for selection", CACM 18(3), 1975), each
// rank is bracketed by two values, one pass counts the values below each
// bracket and gathers those inside it (about a tenth of them), and only those
// are partitioned. A bracket that misses its rank (an unlucky sample, heavy
// ties at its edges) sends the whole selection back to partitioning; the
// result is the same either way, the k-th smallest values being what they are.
std::vector<double> order_statistics(std::vector<double>& values,
                                     std::span<const std::size_t> ranks) {
    if (values.size() >= kBracketingFrom && !ranks.empty())
        if (std::optional<std::vector<double>> selected = detail::select_in_brackets(values, ranks))
            return *std::move(selected);
    return by_partitioning(values, ranks);
}

namespace detail {

std::optional<std::vector<double>> select_in_brackets(const std::vector<double>& values,
                                                      std::span<const std::size_t> ranks) {
    const std::size_t n = values.size();

    // About 8 sqrt(n) values, evenly spaced: samples come in no order.
    const std::size_t stride = std::max<std::size_t>(
        1, n / (8 * static_cast<std::size_t>(std::sqrt(static_cast<double>(n)))));
    std::vector<double> sample;
    sample.reserve(n / stride + 1);
    for (std::size_t i = stride / 2; i < n; i += stride) sample.push_back(values[i]);
    std::sort(sample.begin(), sample.end());
    const std::optional<Brackets> brackets = brackets_of(sample, n, ranks);
    if (!brackets) return std::nullopt;
    const Brackets& b = *brackets;

    // One pass without a data-dependent branch: j, the number of brackets
    // whose low end x reaches, is counted into `reached`, and x is written
    // after the values gathered so far, kept only when it lies in bracket
    // j - 1. The values below bracket j are those that reach fewer than j + 1.
    // Four tallies, taken in turn, so that consecutive values of the same
    // count do not wait on each other's increment.
    std::size_t tallies[4][kMaxBrackets + 1] = {};
    std::vector<double> gathered;
    std::vector<unsigned char> bracket_of;
    std::size_t kept = 0;
    const std::size_t count = b.count;
    constexpr std::size_t kBlock = 4096;
    for (std::size_t start = 0; start < n; start += kBlock) {
        const std::size_t end = std::min(n, start + kBlock);
        gathered.resize(kept + kBlock);
        bracket_of.resize(kept + kBlock);
        for (std::size_t i = start; i < end; ++i) {
            const double x = values[i];
            unsigned j = 0;
            for (std::size_t t = 0; t < count; ++t) j += x >= b.low[t];
            ++tallies[i & 3][j];
            const double high = j > 0 ? b.high[j - 1] : -kInfinity;
            gathered[kept] = x;
            bracket_of[kept] = static_cast<unsigned char>(j - 1);
            kept += x <= high;
        }
    }
    std::size_t reached[kMaxBrackets + 1];
    for (std::size_t j = 0; j <= kMaxBrackets; ++j)
        reached[j] = tallies[0][j] + tallies[1][j] + tallies[2][j] + tallies[3][j];

    std::vector<std::vector<double>> inside(count);
    for (std::size_t i = 0; i < kept; ++i) inside[bracket_of[i]].push_back(gathered[i]);

    std::vector<double> out;
    out.reserve(ranks.size());
    std::size_t below = reached[0], r = 0;
    for (std::size_t j = 0; j < count; ++j) {
        std::vector<std::size_t> local;
        while (r < ranks.size() && ranks[r] >= below && ranks[r] - below < inside[j].size())
            local.push_back(ranks[r++] - below);
        for (double v : by_partitioning(inside[j], local)) out.push_back(v);
        below += reached[j + 1];
    }
    if (r != ranks.size()) return std::nullopt;
    return out;
}

}  // namespace detail

}  // namespace pik::study
