#pragma once

#include <chrono>

namespace pik::cli {

// A one-line progress bar on standard error, meant for a terminal: the share done, the samples done
// and an estimate of the time left, redrawn at most ten times a second and erased at the end.
// Disabled, it writes nothing at all.
class ProgressBar {
  public:
    ProgressBar(long long total, bool enabled);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(long long done);
    // Erases the bar; called by the destructor too.
    void finish();

  private:
    using Clock = std::chrono::steady_clock;
    long long total_;
    bool enabled_;
    bool drawn_ = false;
    Clock::time_point start_ = Clock::now(), last_draw_{};
};

// Whether standard error is a terminal that the progress bar can be drawn on.
bool stderr_is_terminal();

}  // namespace pik::cli
