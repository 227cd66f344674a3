#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/study_inputs.h"
#include "study/sweep_decimal.h"

namespace pik::study {

// Most points a sweep or a grid of two may have.
inline constexpr long long kMaxSweepPoints = 10'000'000;

// Significant digits of a logarithmic sweep's values.
inline constexpr int kLogSweepDigits = 6;

// One swept input: COUNT values from FROM to TO, equally spaced, or equally
// spaced in the logarithm.
class Sweep {
  public:
    // Reads "NAME=FROM:TO:COUNT" or "NAME=FROM:TO:COUNT:log", FROM and TO
    // written with `separator`. Throws std::invalid_argument with the reason.
    static Sweep parse(std::string_view sweep_text, std::string_view separator);

    const StudyInput& input() const { return *input_; }
    long long count() const { return count_; }
    // The text of value `index` (0 .. count - 1), written with the separator.
    std::string text(long long index) const;

  private:
    const StudyInput* input_ = nullptr;
    long long count_ = 0;
    std::string separator_;
    std::optional<LinearDecimalSteps> linear_;
    long double log_from_ = 0, log_to_ = 0;  // natural logarithms of the ends
    long double from_ = 0, to_ = 0;
};

// One point of a sweep grid: the input texts to calculate, and the swept texts
// in the order of the sweeps.
struct SweepPoint {
    InputTexts texts;
    std::vector<std::string> swept;
};

// One sweep, or the grid of two with the first varying slowest, over the
// other inputs' texts. Points are made one at a time, never all at once.
class SweepGrid {
  public:
    // Throws std::invalid_argument for no sweep, more than two, the same
    // input twice or more than kMaxSweepPoints points.
    SweepGrid(std::vector<Sweep> sweeps, InputTexts base);

    long long size() const { return size_; }
    const std::vector<Sweep>& sweeps() const { return sweeps_; }
    SweepPoint point(long long index) const;

  private:
    std::vector<Sweep> sweeps_;
    InputTexts base_;
    long long size_ = 0;
};

}  // namespace pik::study
