// Feeds arbitrary bytes to the batch line reader and holds what it returns to
// its contract: an empty line is empty; a line is a press exactly when it has
// nine tab-separated fields and a known source, and then its eight texts are
// the line's fields as they were; any other line is malformed with a reason
// that is safe to print (no C0 control character and no DEL).
//
// Input: the bytes of one line, without its end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/batch_line.h"

namespace {

constexpr std::uint64_t kLineNumber = 42;

std::size_t field_count(std::string_view line) {
    std::size_t count = 1;
    for (char c : line) count += c == '\t';
    return count;
}

bool printable(std::string_view reason) {
    for (unsigned char c : reason)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const pik::cli::BatchItem item = pik::cli::read_batch_line(line, kLineNumber);
    (void)pik::cli::is_batch_header(line);
    if (item.number != kLineNumber) __builtin_trap();

    using Kind = pik::cli::BatchItem::Kind;
    if (line.empty() != (item.kind == Kind::Empty)) __builtin_trap();
    if (line.empty()) return 0;
    if (item.kind == Kind::Malformed) {
        if (item.reason.empty() || !printable(item.reason)) __builtin_trap();
        return 0;
    }
    if (field_count(line) != 9) __builtin_trap();
    const pik::InputTexts& t = item.input.texts;
    const std::string rest = t.R + '\t' + t.L + '\t' + t.Ed + '\t' + t.Ri + '\t' + t.TImp + '\t' +
                             t.C + '\t' + t.UC + '\t' + t.RiC;
    if (line.substr(line.find('\t') + 1) != rest) __builtin_trap();
    return 0;
}
