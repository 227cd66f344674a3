// pik-calc stops at the first failed read or write, says so and exits 74.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using pik_test::Outcome;
using pik_test::run_pik_calc;

const std::string kLine = "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n";

std::string many_lines(int count) {
    std::string input;
    for (int i = 0; i < count; ++i) input += kLine;
    return input;
}

struct StreamCase {
    std::string name;
    std::vector<std::string> args;
    std::string redirect;
    std::string input;
    std::string err;
    std::string windows_err;  // the system's text on Windows (FormatMessageW)
    std::string env = "";
};

class PikCalcStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(PikCalcStreams, ReportsTheFailureAndExits74) {
    const StreamCase& c = GetParam();
    Outcome r = run_pik_calc(c.args, c.input, c.env, c.redirect);
    EXPECT_EQ(r.status, 74);
    EXPECT_EQ(r.err, pik_test::expected_text(c.err, c.windows_err));
}

const std::string kFull = "pik-calc: cannot write to standard output: No space left on device\n";
const std::string kClosedOut = "pik-calc: cannot write to standard output: Bad file descriptor\n";
// On Windows the texts are the system's, in the user's language: these are Wine's
// (Windows words them otherwise: "There is not enough space on the disk.").
const std::string kFullWindows = "pik-calc: cannot write to standard output: Disk full.\n";
const std::string kClosedOutWindows =
    "pik-calc: cannot write to standard output: Invalid handle.\n";
const std::string kNoReadWindows = "pik-calc: cannot read standard input: Invalid function.\n";

INSTANTIATE_TEST_SUITE_P(
    Failures, PikCalcStreams,
    ::testing::Values(
        StreamCase{
            "ThreeLinesToFullDisk", {"--separator=."}, ">/dev/full", "", kFull, kFullWindows},
        StreamCase{"HelpToFullDisk", {"--help"}, ">/dev/full", "", kFull, kFullWindows},
        StreamCase{"VersionToFullDisk", {"--version"}, ">/dev/full", "", kFull, kFullWindows},
        StreamCase{"BatchToFullDisk",
                   {"--batch", "--separator=."},
                   ">/dev/full",
                   many_lines(3),
                   kFull,
                   kFullWindows},
        StreamCase{"ParallelBatchToFullDisk",
                   {"--batch", "--jobs=4", "--separator=."},
                   ">/dev/full",
                   many_lines(2000),
                   kFull,
                   kFullWindows},
        // The C library's texts stay English on Linux (pik-calc sets no locale for
        // them); Windows gives the user's language.
        StreamCase{"FullDiskInRussian",
                   {"--separator=."},
                   ">/dev/full",
                   "",
                   kFull,
                   "pik-calc: cannot write to standard output: Диск полностью заполнен.\n",
                   "LC_ALL=ru_RU.UTF-8"},
        StreamCase{"ThreeLinesToClosedStdout",
                   {"--separator=."},
                   ">&-",
                   "",
                   kClosedOut,
                   kClosedOutWindows},
        StreamCase{"BatchToClosedStdout",
                   {"--batch", "--separator=."},
                   ">&-",
                   kLine,
                   kClosedOut,
                   kClosedOutWindows},
        StreamCase{"BatchFromDirectory",
                   {"--batch", "--separator=."},
                   "</tmp",
                   "",
                   "pik-calc: cannot read standard input: Is a directory\n",
                   kNoReadWindows},
        StreamCase{"BatchFromClosedStdin",
                   {"--batch", "--separator=."},
                   "<&-",
                   "",
                   "pik-calc: cannot read standard input: Bad file descriptor\n",
                   kNoReadWindows}),
    [](const auto& info) { return info.param.name; });

// A message that cannot be written to stderr changes nothing else: every mode
// exits with the status it gives when stderr takes the message.
struct StderrCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int status;
    std::string stdout_redirect = "";
};

class PikCalcStderr : public ::testing::TestWithParam<StderrCase> {};

TEST_P(PikCalcStderr, ClosedOrFullStderrKeepsTheExitStatus) {
    const StderrCase& c = GetParam();
    for (const char* redirect : {"", "2>&-", "2>/dev/full"}) {
        const Outcome r = run_pik_calc(c.args, c.input, "", c.stdout_redirect + " " + redirect);
        EXPECT_EQ(r.status, c.status) << "stderr redirected as '" << redirect << "': " << r.err;
    }
}

const std::string kBadR = "--R=x";

INSTANTIATE_TEST_SUITE_P(
    Modes, PikCalcStderr,
    ::testing::Values(
        StderrCase{"SingleRunError", {"--separator=.", kBadR}, "", 2},
        StderrCase{"SingleRunCheckFailed", {"--separator=.", "--R=-1"}, "", 1},
        StderrCase{"JsonError", {"--separator=.", "--json", kBadR}, "", 2},
        StderrCase{"WaveformCheckFailed", {"--separator=.", "--waveform", "--R=-1"}, "", 1},
        StderrCase{"WaveformError", {"--separator=.", "--waveform", kBadR}, "", 2},
        StderrCase{"UnknownOption", {"--bogus"}, "", 64},
        StderrCase{"BadSeparator", {"--separator=5"}, "", 64},
        StderrCase{"BatchMalformedLine", {"--batch", "--separator=."}, "x\n", 65},
        StderrCase{
            "BatchErrorLine", {"--batch", "--separator=."}, "mains\tx\t1\t1\t1\t10\t1\t1\t1\n", 0},
        StderrCase{"BatchJsonMalformedLine", {"--batch", "--json", "--separator=."}, "x\n", 65},
        StderrCase{"SweepWithErrorPoints", {"--separator=.", kBadR, "--sweep=L=1:2:2"}, "", 0},
        StderrCase{"SweepBadText", {"--separator=.", "--sweep=L=1:2"}, "", 64},
        StderrCase{"ToleranceNominalError",
                   {"--separator=.", kBadR, "--tolerance=L=5", "--samples=10"},
                   "",
                   2},
        StderrCase{"ToleranceJsonNominalError",
                   {"--separator=.", kBadR, "--tolerance=L=5", "--samples=10", "--json"},
                   "",
                   2},
        StderrCase{"ToleranceBadText", {"--separator=.", "--tolerance=Q=5"}, "", 64},
        StderrCase{"BatchEmptyInput", {"--batch", "--separator=.", "--json"}, "", 0},
        StderrCase{"BatchReadError", {"--batch", "--separator=."}, "", 74, "</tmp"},
        StderrCase{"SingleRunToFullDisk", {"--separator=."}, "", 74, ">/dev/full"},
        StderrCase{"SweepToFullDisk", {"--separator=.", "--sweep=L=1:2:2"}, "", 74, ">/dev/full"},
        StderrCase{"ToleranceToFullDisk",
                   {"--separator=.", "--tolerance=L=5", "--samples=10"},
                   "",
                   74,
                   ">/dev/full"}),
    [](const auto& info) { return info.param.name; });

// Under a memory limit that leaves no room for 1024 thread stacks.
TEST(PikCalcStreamsResources, ThreadsThatCannotStartAreReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not start under a memory limit";
#endif
    if (pik_test::windows_build_under_test())
        GTEST_SKIP() << "Wine does not start under a memory limit: it reserves its address space";
    const Outcome r =
        run_pik_calc({"--batch", "--separator=.", "--jobs=1024"}, kLine, "ulimit -v 400000;");
    EXPECT_EQ(r.status, 74);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("pik-calc: cannot start a thread: ")) << r.err;
}

// With SIGPIPE ignored, a reader that has gone makes the next write fail with
// EPIPE: the batch stops there instead of computing the rest of its input.
// Windows has no SIGPIPE: the write fails there, and pik-calc ends as SIGPIPE
// would end it on Linux, quietly (with 74, as no signal can end it).
TEST(PikCalcStreamsPipe, StopsWhenTheReaderHasGone) {
    const std::string said = pik_test::windows_build_under_test()
                                 ? ""
                                 : "pik-calc: cannot write to standard output: Broken pipe\n";
    for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
        const std::string dir = ::testing::TempDir();
        const std::string in = dir + "pik_pipe_in", err = dir + "pik_pipe_err",
                          status = dir + "pik_pipe_status";
        std::ofstream(in) << many_lines(20000);
        const std::string command =
            "trap '' PIPE; { " + pik_test::shell_quoted(pik_test::pik_calc_path()) +
            " --batch --separator=. " + std::string(jobs) + " <'" + in + "' 2>'" + err +
            "'; echo $? >'" + status + "'; } | head -n 1 >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(pik_test::slurp(status), "74\n") << jobs;
        EXPECT_EQ(pik_test::slurp(err), said) << jobs;
    }
}

// Distinct lines, so that a line lost or moved changes the output.
std::string numbered_lines(int count) {
    std::string input;
    for (int i = 0; i < count; ++i)
        input +=
            "mains\t0." + std::to_string(1000 + i) + "\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n";
    return input;
}

// Reads fail at a chosen byte: standard input is this process's own memory
// (/proc/self/mem, opened before the fork, so it stays the parent's memory
// after the exec), positioned so that `input` ends where an unmapped page
// begins. The read that reaches the hole returns what came before it, the next
// one fails with EIO, whatever the timing: no wait is needed to know what
// pik-calc has read.
Outcome batch_with_read_error_after(const std::string& input, const std::string& jobs) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t data_pages = (input.size() + page - 1) / page;
    const std::size_t mapped = (data_pages + 1) * page;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return {-1, "", "mmap"};
    char* base = static_cast<char*>(map);
    char* hole = base + data_pages * page;
    munmap(hole, page);
    char* begin = hole - input.size();
    std::memcpy(begin, input.data(), input.size());
    const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0 ||
        lseek(memory, static_cast<off_t>(reinterpret_cast<std::uintptr_t>(begin)), SEEK_SET) < 0) {
        munmap(base, data_pages * page);
        return {-1, "", "/proc/self/mem"};
    }
    const std::string out = pik_test::temp_path("read_error_out");
    const std::string err = pik_test::temp_path("read_error_err");
    const pid_t child = fork();
    if (child == 0) {
        dup2(memory, 0);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        execl(PIK_CALC, PIK_CALC, "--batch", "--separator=.", jobs.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    close(memory);
    munmap(base, data_pages * page);
    Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, pik_test::slurp(out),
              pik_test::slurp(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

// Every line read before the failed read is calculated and written, the same
// for every number of threads (chunks in flight included), then the run exits 74.
TEST(PikCalcStreamsReadError, EveryLineReadBeforeTheErrorIsWrittenForEveryJobs) {
    for (const int lines : {1, 300, 3000}) {
        const std::string input = numbered_lines(lines);
        const Outcome whole = run_pik_calc({"--batch", "--separator=."}, input);
        ASSERT_EQ(whole.status, 0);
        ASSERT_EQ(std::count(whole.out.begin(), whole.out.end(), '\n'), lines);
        for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=8"}) {
            const Outcome r = batch_with_read_error_after(input, jobs);
            EXPECT_EQ(r.status, 74) << lines << " lines, " << jobs;
            EXPECT_EQ(r.out, whole.out) << lines << " lines, " << jobs;
            EXPECT_EQ(r.err, "pik-calc: cannot read standard input: Input/output error\n")
                << lines << " lines, " << jobs;
        }
    }
}

}  // namespace
