/*
 * Draws a progress bar on one line of standard error and takes it away again. update builds the
 * text with progress_text, sends it through redraw_line and remembers its width, which the next
 * redraw or erase_line needs where escapes do not work. drawn_ ties the calls together: the first
 * update draws at once, and finish does nothing when no bar is showing, so the destructor may
 * follow an explicit finish.
 */
#include "progress_bar.h"

#include <cmath>
#include <string>

#include "cli/error_output.h"
#include "platform/platform.h"

namespace pik::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;
constexpr const char* kEraseToEnd = "\033[K";

std::string two_digits(long long n) {
    std::string s = std::to_string(n);
    if (n < 10) s.insert(s.begin(), '0');
    return s;
}

// h:mm:ss, or m:ss under an hour.
std::string clock_time(long long seconds) {
    std::string text;
    // 3725 seconds give "1:02:05", 125 give "2:05".
    if (seconds >= 3600) text.append(std::to_string(seconds / 3600)).append(":");
    text.append(seconds >= 3600 ? two_digits(seconds / 60 % 60) : std::to_string(seconds / 60));
    return text.append(":").append(two_digits(seconds % 60));
}

}  // namespace

std::string progress_text(long long done, long long total, double elapsed_seconds) {
    // Rounds down, so 999 of 1000 is still 99%. total must not be 0.
    const long long percent = done * 100 / total;
    const int filled = static_cast<int>(done * kBarWidth / total);
    std::string left = "--:--";
    // Assumes the pace so far goes on: 400 of 1000 in 8 s leaves 8 * 600 / 400 = 12 s. With none
    // done there is no pace, hence the dashes.
    if (done > 0)
        left = clock_time(std::llround(elapsed_seconds * static_cast<double>(total - done) /
                                       static_cast<double>(done)));
    std::string text = "[";
    text.append(static_cast<std::size_t>(filled), '#')
        .append(static_cast<std::size_t>(kBarWidth - filled), '.')
        .append("] ")
        .append(std::to_string(percent))
        .append("%  ")
        .append(std::to_string(done))
        .append("/")
        .append(std::to_string(total))
        .append(" samples  ")
        .append(left)
        .append(" left");
    return text;
}

std::string redraw_line(const std::string& text, std::size_t drawn_width, bool escapes) {
    std::string line = "\r" + text;
    if (escapes) return line.append(kEraseToEnd);
    // Spaces over what a wider bar left (its texts are ASCII: a byte a column).
    if (drawn_width > text.size()) line.append(drawn_width - text.size(), ' ');
    return line;
}

std::string erase_line(std::size_t drawn_width, bool escapes) {
    if (escapes) return std::string("\r") + kEraseToEnd;
    // The two extra characters are the returns at either end, around drawn_width spaces.
    std::string line(drawn_width + 2, ' ');
    line.front() = '\r';
    line.back() = '\r';
    return line;
}

// A total of 0 or less becomes 1, because progress_text divides by it.
ProgressBar::ProgressBar(long long total, bool enabled)
    : total_(total > 0 ? total : 1),
      enabled_(enabled),
      escapes_(platform::stderr_terminal() != platform::Terminal::carriage_return_only) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(long long done) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    // Skips calls that come too soon, so the last update may never be drawn.
    if (drawn_ && now - last_draw_ < kRedrawInterval) return;
    last_draw_ = now;
    const std::string text =
        progress_text(done, total_, std::chrono::duration<double>(now - start_).count());
    write_stderr(redraw_line(text, drawn_ ? drawn_width_ : 0, escapes_));
    drawn_ = true;
    drawn_width_ = text.size();
}

void ProgressBar::finish() {
    if (!drawn_) return;
    write_stderr(erase_line(drawn_width_, escapes_));
    drawn_ = false;
}

bool stderr_is_terminal() { return platform::stderr_terminal() != platform::Terminal::none; }

}  // namespace pik::cli
