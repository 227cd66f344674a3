#include "stream_io.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace pik::cli {

namespace {

constexpr std::size_t kReadBlock = std::size_t{64} * 1024;
constexpr std::size_t kWritePiece = std::size_t{64} * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Called right after the failed call, before anything else can ask the system.
std::string failure(std::string_view what, std::string_view name, int error) {
    const std::string reason = platform::last_io_error_text(error);
    std::string message(what);
    message.append(" ").append(name).append(": ").append(reason);
    return message;
}

}  // namespace

void Output::flush() {
    platform::WholeLinesWrite whole_lines;
    std::size_t done = 0;
    while (done < buffer_.size()) {
        // In pieces, so that an interrupt waiting for the whole buffer sees it move.
        const std::size_t piece = std::min(kWritePiece, buffer_.size() - done);
        const ssize_t n = ::write(fd_, buffer_.data() + done, piece);
        if (n <= 0) {  // no byte taken is a failure too: it would never end
            if (n < 0 && errno == EINTR) continue;
            const int error = n < 0 ? errno : EIO;
            const bool reader_gone = platform::pipe_reader_gone();
            const std::string message = failure("cannot write to", name_, error);
            // A full disk or a file size limit took part of a line: a file
            // ends with the last whole line again.
            if (since_newline_ > 0) platform::take_back_written_bytes(fd_, since_newline_);
            buffer_.clear();
            throw IoError(message, reader_gone);
        }
        const std::string_view written(buffer_.data() + done, static_cast<std::size_t>(n));
        const std::size_t newline = written.rfind('\n');
        since_newline_ = newline == std::string_view::npos ? since_newline_ + written.size()
                                                           : written.size() - newline - 1;
        done += written.size();
        whole_lines.wrote_some();
    }
    buffer_.clear();
}

bool LineReader::from_disk_file() const { return platform::is_disk_file(fd_); }

bool LineReader::would_wait() const {
    if (ended_ || block_.find('\n', pos_) != std::string::npos) return false;
    return platform::input_waits(fd_);
}

bool LineReader::fill() {
    if (ended_) return false;
    block_.erase(0, pos_);
    pos_ = 0;
    const std::size_t old_size = block_.size();
    block_.resize(old_size + kReadBlock);
    ssize_t n;
    do {
        n = ::read(fd_, block_.data() + old_size, kReadBlock);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        const int error = errno;
        const std::string message = failure("cannot read", name_, error);
        block_.resize(old_size);
        throw IoError(message);
    }
    block_.resize(old_size + static_cast<std::size_t>(n));
    if (n == 0) ended_ = true;
    return n > 0;
}

LineReader::Status LineReader::next(std::string& line) {
    if (at_start_) {
        while (block_.size() < kByteOrderMark.size() && fill()) {
        }
        if (std::string_view(block_).starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
        at_start_ = false;
    }
    std::size_t scanned = 0;  // bytes after pos_ known to hold no newline
    for (;;) {
        const std::size_t newline = block_.find('\n', pos_ + scanned);
        if (newline != std::string::npos) {
            std::size_t end = newline;
            if (end > pos_ && block_[end - 1] == '\r') --end;
            if (end - pos_ > kMaxLineBytes) break;
            line.assign(block_, pos_, end - pos_);
            pos_ = newline + 1;
            return Status::Line;
        }
        scanned = block_.size() - pos_;
        if (scanned > kMaxLineBytes + 1) break;  // one more for a "\r" before the "\n"
        if (!fill()) {
            if (scanned == 0) return Status::End;
            std::size_t end = block_.size();
            if (block_[end - 1] == '\r') --end;
            if (end - pos_ > kMaxLineBytes) break;
            line.assign(block_, pos_, end - pos_);
            pos_ = block_.size();
            return Status::Line;
        }
    }
    line.assign(block_, pos_, kMaxLineBytes);
    return Status::TooLong;
}

}  // namespace pik::cli
