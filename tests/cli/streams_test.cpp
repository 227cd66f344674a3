// pik-calc's streams as a filter and under failure: a result as soon as its
// line has come when the input waits, and after a full disk, a file size limit
// or an interrupt, output that is a clean prefix of whole lines.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "process.h"

namespace {

using pik_test::Outcome;
using pik_test::run_pik_calc;

std::string numbered_lines(int count) {
    std::string input;
    for (int i = 0; i < count; ++i)
        input += (i % 3 == 2 ? "capacitor\t0." : "mains\t0.") + std::to_string(1000 + i) +
                 "\t0.001\t220\t0.25\t10\t1000\t300\t0.15\n";
    return input;
}

// Whether `part` is the start of `whole` and ends where a line of it ends.
::testing::AssertionResult is_whole_line_prefix(const std::string& part, const std::string& whole) {
    if (part.empty()) return ::testing::AssertionFailure() << "nothing was written";
    if (part.size() > whole.size() || whole.compare(0, part.size(), part) != 0)
        return ::testing::AssertionFailure() << "not a prefix of the full output";
    if (part.back() != '\n')
        return ::testing::AssertionFailure()
               << "the last line is torn: ends in '" << part.substr(part.size() - 20) << "'";
    return ::testing::AssertionSuccess();
}

std::vector<std::string> batch_args(int jobs, bool json) {
    std::vector<std::string> args = {"--batch", "--separator=.", "--jobs=" + std::to_string(jobs)};
    if (json) args.emplace_back("--json");
    return args;
}

// pik-calc started with pipes of our own for the streams asked for; each side
// not piped reads or writes the file named.
struct Child {
    pid_t pid = -1;
    int in = -1, out = -1;
};

Child start(const std::vector<std::string>& args, const std::string& stdin_file = "") {
    int in_pipe[2] = {-1, -1}, out_pipe[2];
    if (stdin_file.empty() && pipe(in_pipe) != 0) return {};
    if (pipe(out_pipe) != 0) return {};
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        // Interrupts as a shell gives a foreground job, whatever the test runner has.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        const int in = stdin_file.empty() ? in_pipe[0] : open(stdin_file.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(out_pipe[1], 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1]})
            if (fd >= 0) close(fd);
        std::vector<char*> argv = {const_cast<char*>(PIK_CALC)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PIK_CALC, argv.data());
        _exit(127);
    }
    if (stdin_file.empty()) {
        close(in_pipe[0]);
        c.in = in_pipe[1];
    }
    close(out_pipe[1]);
    c.out = out_pipe[0];
    return c;
}

// Reads until `text` holds `lines` newlines, or the run has waited 60 s for
// the next byte (a hang: the test fails, it measures no speed).
bool read_lines(int fd, std::string& text, std::size_t lines) {
    while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < lines) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 60000) != 1) return false;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

int wait_status(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

struct FeedCase {
    std::string name;
    int jobs;
    bool json;
};

class PikCalcFeed : public ::testing::TestWithParam<FeedCase> {};

// Lines fed one at a time, each only after the result of the one before: a
// batch that held results back until more input came would never answer.
TEST_P(PikCalcFeed, AnswersEachLineBeforeTheNextComes) {
    const FeedCase& c = GetParam();
    const std::string input = numbered_lines(5);
    const Outcome whole = run_pik_calc(batch_args(c.jobs, c.json), input);
    ASSERT_EQ(whole.status, 0);
    Child child = start(batch_args(c.jobs, c.json));
    ASSERT_GT(child.pid, 0);
    std::string got;
    std::size_t line_start = 0;
    for (std::size_t line = 1; line <= 5; ++line) {
        const std::size_t line_end = input.find('\n', line_start) + 1;
        ASSERT_EQ(write(child.in, input.data() + line_start, line_end - line_start),
                  static_cast<ssize_t>(line_end - line_start));
        line_start = line_end;
        ASSERT_TRUE(read_lines(child.out, got, line)) << "no result for line " << line;
    }
    close(child.in);
    std::string rest;
    read_lines(child.out, rest, 1);  // none: the end of the output
    close(child.out);
    const int status = wait_status(child.pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(got + rest, whole.out);
}

INSTANTIATE_TEST_SUITE_P(Streams, PikCalcFeed,
                         ::testing::Values(FeedCase{"OneThread", 1, false},
                                           FeedCase{"TwoThreads", 2, false},
                                           FeedCase{"EightThreads", 8, false},
                                           FeedCase{"EightThreadsJson", 8, true}),
                         [](const auto& info) { return info.param.name; });

struct WriteFailureCase {
    std::string name;
    int jobs;
    bool json;
    std::string message;
    // A shell script that runs "$@" with stdin $IN and stderr $ERR, its exit
    // status into $STATUS and what it wrote left at $COPY ($DIR: a folder).
    std::string wrapper;
};

class PikCalcWriteFailure : public ::testing::TestWithParam<WriteFailureCase> {};

// The output of a write that fails part-way: the file keeps whole lines.
TEST_P(PikCalcWriteFailure, LeavesWholeLinesThenExits74) {
    const WriteFailureCase& c = GetParam();
    const std::string input = numbered_lines(4000);
    const Outcome whole = run_pik_calc(batch_args(c.jobs, c.json), input);
    ASSERT_EQ(whole.status, 0);
    ASSERT_GT(whole.out.size(), 100000u);  // well past the 64 KiB room
    const std::string in = pik_test::temp_path("in"), err = pik_test::temp_path("err"),
                      copy = pik_test::temp_path("copy"), status = pik_test::temp_path("status"),
                      dir = pik_test::temp_path("mount");
    const std::string script = pik_test::temp_path("script");
    std::ofstream(in) << input;
    std::ofstream(script) << c.wrapper << "\n";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    std::string command = "IN='" + in + "' ERR='" + err + "' COPY='" + copy + "' STATUS='" +
                          status + "' DIR='" + dir + "' sh '" + script + "' '" PIK_CALC "'";
    for (const std::string& a : batch_args(c.jobs, c.json)) command += " " + a;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(pik_test::slurp(status), "74\n");
    EXPECT_EQ(pik_test::slurp(err),
              "pik-calc: cannot write to standard output: " + c.message + "\n");
    const std::string written = pik_test::slurp(copy);
    EXPECT_LE(written.size(), 65536u);
    EXPECT_TRUE(is_whole_line_prefix(written, whole.out));
    for (const std::string& f : {in, err, copy, status, script}) std::remove(f.c_str());
    rmdir(dir.c_str());
}

// In a mount namespace of its own (a user namespace makes that possible
// without root), a 64 KiB tmpfs that fills up.
const std::string kFullDisk =
    "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=64k tmpfs \"$DIR\" && "
    "\"$@\" <\"$IN\" >\"$DIR/out\" 2>\"$ERR\"; echo $? >\"$STATUS\"; cat \"$DIR/out\" "
    ">\"$COPY\"' sh \"$@\"";
// A file size limit of 64 blocks of 1 KiB, with SIGXFSZ at its default.
const std::string kSizeLimit =
    "trap - XFSZ; ulimit -f 64; \"$@\" <\"$IN\" >\"$COPY\" 2>\"$ERR\"; echo $? >\"$STATUS\"";

INSTANTIATE_TEST_SUITE_P(
    Streams, PikCalcWriteFailure,
    ::testing::Values(
        WriteFailureCase{"FullDiskOneThread", 1, false, "No space left on device", kFullDisk},
        WriteFailureCase{"FullDiskEightThreadsJson", 8, true, "No space left on device", kFullDisk},
        WriteFailureCase{"SizeLimitOneThreadJson", 1, true, "File too large", kSizeLimit},
        WriteFailureCase{"SizeLimitEightThreads", 8, false, "File too large", kSizeLimit}),
    [](const auto& info) { return info.param.name; });

struct InterruptCase {
    std::string name;
    int signal_number;
    int jobs;
};

class PikCalcInterrupt : public ::testing::TestWithParam<InterruptCase> {};

// An interrupt while pik-calc writes to a pipe that takes 4 KiB at a time, read
// slowly: the run ends by that signal, after a whole line.
TEST_P(PikCalcInterrupt, EndsTheRunAfterAWholeLine) {
    const InterruptCase& c = GetParam();
    const std::string input = numbered_lines(3000);
    const Outcome whole = run_pik_calc(batch_args(c.jobs, true), input);
    ASSERT_EQ(whole.status, 0);
    const std::string in = pik_test::temp_path("in");
    std::ofstream(in) << input;
    Child child = start(batch_args(c.jobs, true), in);
    ASSERT_GT(child.pid, 0);
    fcntl(child.out, F_SETPIPE_SZ, 4096);
    std::string got;
    ASSERT_TRUE(read_lines(child.out, got, 20));
    kill(child.pid, c.signal_number);
    for (;;) {
        char buffer[4096];
        const ssize_t n = read(child.out, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        usleep(1000);
    }
    close(child.out);
    const int status = wait_status(child.pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
    EXPECT_LT(got.size(), whole.out.size());
    EXPECT_TRUE(is_whole_line_prefix(got, whole.out));
    std::remove(in.c_str());
}

INSTANTIATE_TEST_SUITE_P(Streams, PikCalcInterrupt,
                         ::testing::Values(InterruptCase{"TermOneThread", SIGTERM, 1},
                                           InterruptCase{"TermEightThreads", SIGTERM, 8},
                                           InterruptCase{"InterruptOneThread", SIGINT, 1},
                                           InterruptCase{"InterruptEightThreads", SIGINT, 8}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
