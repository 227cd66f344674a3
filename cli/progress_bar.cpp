#include "progress_bar.h"

#include <cmath>
#include <string>

#include "cli/error_output.h"
#include "platform/platform.h"

namespace pik::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 30;

std::string two_digits(long long n) {
    std::string s = std::to_string(n);
    if (n < 10) s.insert(s.begin(), '0');
    return s;
}

// h:mm:ss, or m:ss under an hour.
std::string clock_time(long long seconds) {
    std::string text;
    if (seconds >= 3600) text.append(std::to_string(seconds / 3600)).append(":");
    text.append(seconds >= 3600 ? two_digits(seconds / 60 % 60) : std::to_string(seconds / 60));
    return text.append(":").append(two_digits(seconds % 60));
}

}  // namespace

ProgressBar::ProgressBar(long long total, bool enabled)
    : total_(total > 0 ? total : 1), enabled_(enabled) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(long long done) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (drawn_ && now - last_draw_ < kRedrawInterval) return;
    last_draw_ = now;
    drawn_ = true;
    const long long percent = done * 100 / total_;
    const int filled = static_cast<int>(done * kBarWidth / total_);
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    std::string left = "--:--";
    if (done > 0)
        left = clock_time(
            std::llround(elapsed * static_cast<double>(total_ - done) / static_cast<double>(done)));
    std::string line = "\r[";
    line.append(static_cast<std::size_t>(filled), '#')
        .append(static_cast<std::size_t>(kBarWidth - filled), '.')
        .append("] ")
        .append(std::to_string(percent))
        .append("%  ")
        .append(std::to_string(done))
        .append("/")
        .append(std::to_string(total_))
        .append(" samples  ")
        .append(left)
        .append(" left\033[K");
    write_stderr(line);
}

void ProgressBar::finish() {
    if (!drawn_) return;
    write_stderr("\r\033[K");
    drawn_ = false;
}

bool stderr_is_terminal() { return platform::stderr_takes_escapes(); }

}  // namespace pik::cli
