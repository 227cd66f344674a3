#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/exit_status.h"

namespace pik::cli {

// A read or write that failed; what() names the stream and the reason.
class IoError : public std::runtime_error {
  public:
    explicit IoError(const std::string& message, bool reader_gone = false)
        : std::runtime_error(message), reader_gone_(reader_gone) {}
    // The reader of a pipe has gone: on Linux SIGPIPE ends the program without a
    // word, and where it cannot (Windows) it ends with kIoError, also without one.
    bool reader_gone() const noexcept { return reader_gone_; }

  private:
    bool reader_gone_;
};

// Buffered output to a file descriptor through write(2), so that every
// failure is seen: flush() throws IoError at the first write that fails
// (a full disk, a reader that has gone with SIGPIPE ignored, a closed stream).
// A file is then cut back to its last whole line, and an interrupt ends the
// process only between two flushes (platform::WholeLinesWrite), so what was
// written is a clean prefix of whole lines when callers flush after whole lines.
class Output {
  public:
    Output(int fd, std::string_view name) : fd_(fd), name_(name) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    Output& operator<<(std::string_view text) {
        buffer_.append(text);
        return *this;
    }
    Output& operator<<(char c) {
        buffer_.push_back(c);
        return *this;
    }
    void flush();

  private:
    int fd_;
    std::string name_;
    std::string buffer_;
    std::size_t since_newline_ = 0;  // bytes written after the last "\n" written
};

// Reads lines from a file descriptor with read(2) in blocks, so that read
// errors are seen (IoError) and no line takes more than kMaxLineBytes of
// memory. A line ends at "\n" or at the end of input; a "\r" before the "\n"
// and a UTF-8 byte-order mark at the start of the input are dropped.
class LineReader {
  public:
    static constexpr std::size_t kMaxLineBytes = 1 << 20;
    enum class Status { Line, TooLong, End };

    explicit LineReader(int fd, std::string_view name) : fd_(fd), name_(name) {}

    // The next line into `line`. TooLong: the line goes on past kMaxLineBytes;
    // `line` holds its first kMaxLineBytes bytes and reading should stop.
    Status next(std::string& line);

    // Whether next() would wait for the input now: no whole line is buffered
    // and the descriptor has nothing to read yet.
    bool would_wait() const;
    // Whether the input is a file on disk, whose reads never wait.
    bool from_disk_file() const;

  private:
    bool fill();  // false at the end of input

    int fd_;
    std::string name_;
    std::string block_;
    std::size_t pos_ = 0;
    bool at_start_ = true;
    bool ended_ = false;
};

}  // namespace pik::cli
