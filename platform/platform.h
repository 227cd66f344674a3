#pragma once

// What pik-calc and the engines need to know about the operating system, in one
// place: each system has its own file (platform_posix.cpp, ...) behind this
// header, and nothing above this layer tests which system it is built for.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pik::platform {

// The decimal separator of the locale a locale name names, by the rules the
// window's Qt follows, as one UTF-8 character; a full stop when the locale's
// separator is not one character. POSIX names are language[_territory]
// [.codeset][@modifier], with an optional script after the language.
std::string locale_decimal_separator(std::string_view locale_name);

// The name of the locale that numbers are written in, from the process's
// environment (POSIX: LC_ALL, else LC_NUMERIC, else LANG, else "C").
std::string numeric_locale_name();

// The decimal separator of the process's numeric locale: what the window shows
// in the same environment.
inline std::string system_decimal_separator() {
    return locale_decimal_separator(numeric_locale_name());
}

// The number of processors this process may run on (its affinity mask), at least 1.
unsigned usable_core_count();

// The command line's arguments after the program's name, as UTF-8. POSIX: argv as
// given. Windows: the UTF-16 command line, split by the C runtime's rules and
// converted once (argv there is in the ANSI code page, which loses characters).
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Readies the standard streams, once at start-up, before any thread starts:
// the bytes read and written are the program's own (Windows: binary mode, so
// no "\n" becomes "\r\n" and no 0x1A byte ends the input), a console shows
// UTF-8 text, and an interrupt ends the process only between two writes of
// whole lines (see WholeLinesWrite). POSIX: SIGINT, SIGTERM and SIGHUP are
// blocked in every thread and taken by one that waits for them; SIGXFSZ is
// ignored, so a file past its size limit is a failed write.
void prepare_standard_streams();

// Whether a read of `fd` would wait now, having nothing to return yet.
// POSIX: poll(2). Windows: a pipe with no bytes in it, or a console; a file never.
bool input_waits(int fd);

// Whether `fd` is a file on disk, which a read never waits for.
bool is_disk_file(int fd);

// What standard error is, for a progress bar that redraws one line in place.
enum class Terminal {
    none,                  // a file, a pipe, nothing: no bar
    with_escapes,          // takes "\r" and ESC[K (erase to the line's end)
    carriage_return_only,  // a console that shows escapes as text: "\r", and spaces to erase
};
// POSIX: a terminal takes escapes. Windows: a console with its virtual terminal
// processing on (prepare_standard_streams asks for it); a console that refuses it
// (before Windows 10's version 1511) takes only "\r".
Terminal stderr_terminal();

// The system's text, in the user's language where the system has one, for why
// the read or write just made failed; `error_number` is the errno it left.
// Windows: the Win32 error behind it (FormatMessageW), its trailing CR LF cut.
std::string last_io_error_text(int error_number);

// Whether the write that just failed wrote to a pipe whose reader has gone.
// POSIX: never seen, as SIGPIPE ends the process first. Windows: the pipe's
// ERROR_NO_DATA, ERROR_BROKEN_PIPE or ERROR_PIPE_NOT_CONNECTED.
bool pipe_reader_gone();

// Opens the file a UTF-8 name names, as a file descriptor that child processes
// do not inherit, for reading or for writing (created, or truncated to empty);
// -1 with errno set when it cannot. Windows: through the UTF-16 name, in binary
// mode, since the ANSI code page's name loses characters.
int open_file_for_reading(const std::string& utf8_path);
int open_file_for_writing(const std::string& utf8_path);

// Closes a descriptor from open_file_for_reading/writing: 0, or -1 with errno set.
int close_file(int fd);

// Held while a buffer of whole lines is written, so that an interrupt leaves a
// clean prefix of whole lines. Windows: Ctrl-C and Ctrl-Break end the process
// (status STATUS_CONTROL_C_EXIT, as the system's own handler) only between two
// such writes, or after two seconds of a write that cannot go on. POSIX:
// SIGINT, SIGTERM and SIGHUP end it (by that signal) between two such writes,
// or once the write has made no progress for two seconds.
class WholeLinesWrite {
  public:
    WholeLinesWrite();
    ~WholeLinesWrite();
    WholeLinesWrite(const WholeLinesWrite&) = delete;
    WholeLinesWrite& operator=(const WholeLinesWrite&) = delete;
    // Says that a part of the buffer has been written: the write goes on.
    void wrote_some();
};

// Cuts the last `count` bytes written to `fd` off again, where it is a file:
// after a failed write, so that the file ends with the last whole line. False
// where it cannot (a pipe, a terminal) or the cut failed.
bool take_back_written_bytes(int fd, std::size_t count);

}  // namespace pik::platform
