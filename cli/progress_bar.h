#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace pik::cli {

// A one-line progress bar on standard error, meant for a terminal: the share done, the samples done
// and an estimate of the time left, redrawn at most ten times a second and erased at the end.
// Disabled, it writes nothing at all. On a terminal that shows escapes as text (a Windows console
// without virtual terminal processing) it returns with "\r" alone and erases with spaces.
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
    bool escapes_;
    bool drawn_ = false;
    std::size_t drawn_width_ = 0;
    Clock::time_point start_ = Clock::now(), last_draw_{};
};

// Whether standard error is a terminal that the progress bar can be drawn on.
bool stderr_is_terminal();

// The bar's text: "[####....] 40%  400/1000 samples  0:12 left".
std::string progress_text(long long done, long long total, double elapsed_seconds);
// What redraws the line as `text`, over a bar `drawn_width` characters wide drawn before (0: none);
// with `escapes` false, without an escape sequence.
std::string redraw_line(const std::string& text, std::size_t drawn_width, bool escapes);
// What leaves the line empty after a bar `drawn_width` characters wide, the cursor at its start.
std::string erase_line(std::size_t drawn_width, bool escapes);

}  // namespace pik::cli
