#pragma once

// Runs pik-calc as a process for the study tests: its exit status, stdout and
// stderr, with stderr either a file or a pseudo-terminal.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "target.h"

namespace pik_test {

struct Run {
    int status = -1;
    std::string out, err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline int exit_status(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1; }

// A file in the test's temporary directory of this process alone, so that
// suites running side by side never share one.
inline std::string temp_file(const std::string& stem) {
    return ::testing::TempDir() + "pik_study_" + std::to_string(getpid()) + "_" + stem;
}

// Runs pik-calc with `args`, stdin empty, stdout and stderr into files.
inline Run pik_calc(const std::vector<std::string>& args) {
    const std::string out = temp_file("out"), err = temp_file("err");
    const char* program = pik_calc_path().c_str();  // read before the fork
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    Run r{exit_status(raw), slurp(out), slurp(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

// Runs pik-calc with stderr (and stdin) on a pseudo-terminal and stdout into a
// file; `err` is everything the terminal received.
inline Run pik_calc_on_terminal(const std::vector<std::string>& args) {
    const std::string out = temp_file("tty_out");
    int master = -1;
    const char* program = pik_calc_path().c_str();  // read before the fork
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        _exit(127);
    }
    std::string terminal;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n > 0) {
            terminal.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EIO once the child has closed the terminal
    }
    int raw = 0;
    waitpid(pid, &raw, 0);
    close(master);
    Run r{exit_status(raw), slurp(out), terminal};
    std::remove(out.c_str());
    return r;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) result.push_back(line);
    return result;
}

inline std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        result.push_back(line.substr(start, tab - start));
    result.push_back(line.substr(start));
    return result;
}

}  // namespace pik_test
