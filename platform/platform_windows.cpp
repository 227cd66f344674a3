#include "platform/platform.h"

// windows.h first: the other system headers need its types.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The C runtime's own split of the UTF-16 command line (msvcrt.dll exports it;
// MinGW-w64's headers do not declare it). Used instead of shell32's
// CommandLineToArgvW: loading shell32 and what it pulls in costs a single run
// about 50 ms under Wine.
extern "C" {
struct MsvcrtStartupInfo {
    int new_mode;
};
int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expand_wildcards,
                   MsvcrtStartupInfo* startup);
}

namespace pik::platform {

namespace {

std::wstring to_utf16(std::string_view text) {
    if (text.empty()) return {};
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            units);
    return wide;
}

std::string to_utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                            bytes, nullptr, nullptr);
    return narrow;
}

// One character in UTF-16: one unit that is no surrogate, or a surrogate pair.
bool is_one_character(std::wstring_view s) {
    auto high = [](wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    auto low = [](wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    if (s.size() == 1) return !high(s[0]) && !low(s[0]);
    return s.size() == 2 && high(s[0]) && low(s[1]);
}

}  // namespace

// Windows keeps the separator in the locale's data, with the user's own choice
// from the Region settings applied to the user's locale; LC_ALL and LANG play no part.
std::string locale_decimal_separator(std::string_view locale_name) {
    const std::wstring name = to_utf16(locale_name);
    wchar_t point[8] = {};  // LOCALE_SDECIMAL holds at most three characters
    const int length = GetLocaleInfoEx(name.c_str(), LOCALE_SDECIMAL, point, 8);
    if (length < 2) return ".";  // failed, or empty (the count holds the NUL)
    const std::wstring_view separator(point, static_cast<std::size_t>(length - 1));
    return is_one_character(separator) ? to_utf8(separator) : ".";
}

std::string numeric_locale_name() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    if (length < 2) return std::string(1, 'C');
    return to_utf8(std::wstring_view(name, static_cast<std::size_t>(length - 1)));
}

// The processors of the process's affinity mask: one processor group (up to 64
// processors), the one Windows starts the process in.
unsigned usable_core_count() {
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) return 1;
    const int count = std::popcount(static_cast<unsigned long long>(process_mask));
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace pik::platform

namespace pik::platform {

namespace {

// The console as it was before prepare_standard_streams changed it, restored
// when the process ends.
struct ConsoleState {
    UINT output_code_page = 0;
    HANDLE error_handle = INVALID_HANDLE_VALUE;
    DWORD error_mode = 0;
    bool error_mode_changed = false;
    Terminal error_terminal = Terminal::none;
};
ConsoleState console;

void restore_console() {
    if (console.output_code_page != 0) SetConsoleOutputCP(console.output_code_page);
    if (console.error_mode_changed) SetConsoleMode(console.error_handle, console.error_mode);
}

// Ends the process on Ctrl-C or Ctrl-Break between two writes of whole lines.
// The system calls this on a thread of its own.
HANDLE write_mutex = nullptr;

BOOL WINAPI on_interrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    if (write_mutex) WaitForSingleObject(write_mutex, 2000);
    restore_console();
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

bool is_console(HANDLE handle, DWORD& mode) {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

}  // namespace

std::vector<std::string> command_line_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    MsvcrtStartupInfo startup{0};
    if (__wgetmainargs(&count, &wide, &environment, 0, &startup) < 0 || wide == nullptr)
        return std::vector<std::string>(argv + 1, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(to_utf8(wide[i]));
    return arguments;  // the runtime owns the array, as it owns argv
}

void prepare_standard_streams() {
    for (int fd : {0, 1, 2}) _setmode(fd, _O_BINARY);
    write_mutex = CreateMutexW(nullptr, FALSE, nullptr);
    SetConsoleCtrlHandler(on_interrupt, TRUE);

    DWORD mode = 0;
    const bool output_console = is_console(GetStdHandle(STD_OUTPUT_HANDLE), mode);
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const bool error_console = is_console(error, mode);
    if (output_console || error_console) {
        // The bytes written are UTF-8; the console shows them as such only in
        // its UTF-8 code page. The console's own is restored at the end.
        console.output_code_page = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
    if (error_console) {
        console.error_handle = error;
        console.error_mode = mode;
        console.error_terminal = Terminal::carriage_return_only;
        if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) {
            console.error_terminal = Terminal::with_escapes;
        } else if (SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
            console.error_terminal = Terminal::with_escapes;
            console.error_mode_changed = true;
        }
    }
    std::atexit(restore_console);
}

Terminal stderr_terminal() { return console.error_terminal; }

std::string last_io_error_text(int error_number) {
    // The C runtime refuses a descriptor it has no handle for without asking the
    // system; every other failure comes from a system call, whose error it keeps.
    const DWORD code = error_number == EBADF ? ERROR_INVALID_HANDLE : GetLastError();
    if (code == ERROR_SUCCESS) return std::strerror(error_number);
    LPWSTR text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return "system error " + std::to_string(code);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r'))
        message.remove_suffix(1);
    std::string result = to_utf8(message);
    LocalFree(text);
    return result;
}

bool pipe_reader_gone() {
    const DWORD code = GetLastError();
    return code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED;
}

WholeLinesWrite::WholeLinesWrite() {
    if (write_mutex) WaitForSingleObject(write_mutex, INFINITE);
}

WholeLinesWrite::~WholeLinesWrite() {
    if (write_mutex) ReleaseMutex(write_mutex);
}

void WholeLinesWrite::wrote_some() {}

bool take_back_written_bytes(int fd, std::size_t count) {
    if (!is_disk_file(fd)) return false;
    const __int64 end = _lseeki64(fd, 0, SEEK_CUR);
    if (end < 0 || static_cast<unsigned __int64>(end) < count) return false;
    const __int64 cut = end - static_cast<__int64>(count);
    return _chsize_s(fd, cut) == 0 && _lseeki64(fd, cut, SEEK_SET) == cut;
}

bool is_disk_file(int fd) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

bool input_waits(int fd) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return false;
    switch (GetFileType(handle)) {
        case FILE_TYPE_CHAR:  // a console: a person types line by line
            return true;
        case FILE_TYPE_PIPE: {
            DWORD available = 0;
            if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return false;
            return available == 0;
        }
        default:
            return false;
    }
}

int open_file_for_reading(const std::string& utf8_path) {
    return _wopen(to_utf16(utf8_path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int open_file_for_writing(const std::string& utf8_path) {
    return _wopen(to_utf16(utf8_path).c_str(),
                  _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

int close_file(int fd) { return _close(fd); }

}  // namespace pik::platform
