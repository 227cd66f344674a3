#pragma once

// Runs pik-calc as a separate process through the shell, with a given stdin,
// and collects its exit status, stdout and stderr.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "target.h"

namespace pik_test {

struct Outcome {
    int status;
    std::string out, err;
};

// The lines of a text, without their line ends.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A file name in the test's temporary directory, distinct for each call.
inline std::string temp_path(const std::string& stem) {
    static int counter = 0;
    return ::testing::TempDir() + "pik_calc_" + std::to_string(::getpid()) + "_" +
           std::to_string(counter++) + "_" + stem;
}

// One argument quoted for the shell.
inline std::string shell_quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    q.push_back('\'');
    return q;
}

// `env` is put before the command (VAR=value), `redirect` after the standard
// redirections (it may replace them, e.g. ">/dev/full").
inline Outcome run_pik_calc(const std::vector<std::string>& args, const std::string& input = "",
                            const std::string& env = "", const std::string& redirect = "") {
    const std::string in = temp_path("in"), out = temp_path("out"), err = temp_path("err");
    std::ofstream(in, std::ios::binary) << input;
    std::string command = env + " " + shell_quoted(pik_calc_path());
    for (const std::string& arg : args) command.append(" ").append(shell_quoted(arg));
    command += " <'" + in + "' >'" + out + "' 2>'" + err + "' " + redirect;
    const int raw = std::system(command.c_str());
    Outcome r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
    std::remove(in.c_str());
    std::remove(out.c_str());
    std::remove(err.c_str());
    return r;
}

}  // namespace pik_test
