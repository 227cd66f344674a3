/*
 * Sends text to standard error by plain write calls; the line forms join prefix, message and
 * newline first, so that a line normally goes out in one call.
 */
#include "cli/error_output.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace pik::cli {

void write_stderr(std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        // After a partial write, 4 bytes of 10, the next call starts at offset 4.
        done += static_cast<std::size_t>(n);
    }
}

void write_stderr_line(std::string_view text) {
    std::string line(text);
    line.push_back('\n');
    write_stderr(line);
}

void report_error(std::string_view message) {
    std::string line = "pik-calc: ";
    line.append(message);
    write_stderr_line(line);
}

}  // namespace pik::cli
