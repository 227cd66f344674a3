// Runs a fuzz target on every file of its corpus, without libFuzzer, so that
// any compiler's build replays the corpora under CTest (and under the
// sanitizers of the build it is part of). A target reports a fault by
// trapping or by an exception it lets escape, either of which ends the process
// abnormally; the file being run is named on stderr first.
//
// Usage: <target>_replay FILE_OR_FOLDER...   (folders are read recursively)

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool run_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::fprintf(stderr, "running %s\n", path.c_str());
    // A copy of exactly the file's size, so that a read past the end is caught.
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.data(), data.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given(argv[i]);
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(given))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else {
            files.push_back(given);
        }
    }
    if (files.empty()) {
        // A replay of nothing proves nothing.
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER... (no input file found)\n", argv[0]);
        return 2;
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (!run_file(file)) return 1;
    std::fprintf(stderr, "%zu inputs run\n", files.size());
    return 0;
}
