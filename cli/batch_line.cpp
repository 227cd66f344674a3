/*
 * Splits one line of tab-separated text into a BatchItem: a source and eight texts, or the reason
 * the line cannot be used. read_batch_line takes a complete line, too_long_batch_line the start of
 * one that was cut, and both hand a fault back as a Malformed item. Neither tests for a header, so
 * the caller asks is_batch_header first. The eight texts are passed on as they stand, with no
 * check that they are numbers.
 */
#include "batch_line.h"

#include <array>
#include <optional>

#include "cli/source_name.h"

namespace pik::cli {

namespace {

constexpr std::size_t kFields = 9;

BatchItem malformed(std::uint64_t number, std::string reason) {
    BatchItem item;
    item.kind = BatchItem::Kind::Malformed;
    item.number = number;
    item.reason = std::move(reason);
    return item;
}

// The ninth tab starts a tenth field, so counting stops there. The line may have been cut, so
// false says only that no excess has been seen so far.
bool has_more_fields_than_expected(std::string_view line) {
    std::size_t tabs = 0;
    for (char c : line)
        if (c == '\t' && ++tabs == kFields) return true;
    return false;
}

constexpr std::string_view kTooManyFields = "more than 9 tab-separated fields";

// A file whose lines end in CR alone reads as one line of many fields; its
// count of fields would not say why.
std::string field_count_fault(std::string_view line, std::string reason) {
    if (line.find('\r') != std::string_view::npos)
        reason.append(
            " (a carriage return inside the line: lines end with LF or CR LF, not CR "
            "alone)");
    return reason;
}

// A spreadsheet's "Unicode text" is UTF-16 with a byte-order mark, which read as
// bytes would give a count of fields or a source name that says nothing of why.
std::optional<std::string> utf16_encoding(std::string_view first_line) {
    if (first_line.starts_with("\xFF\xFE")) return "UTF-16 (little-endian, byte-order mark FF FE)";
    if (first_line.starts_with("\xFE\xFF")) return "UTF-16 (big-endian, byte-order mark FE FF)";
    return std::nullopt;
}

}  // namespace

// A line without a tab is all first field. Only A to Z are folded, by their codes, so the locale
// plays no part.
bool is_batch_header(std::string_view line) {
    const std::string_view first = line.substr(0, line.find('\t'));
    constexpr std::string_view kSource = "source";
    if (first.size() != kSource.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        char c = first[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kSource[i]) return false;
    }
    return true;
}

BatchItem read_batch_line(std::string_view line, std::uint64_t number) {
    BatchItem item;
    item.number = number;
    if (line.empty()) return item;
    if (number == 1) {
        if (const std::optional<std::string> encoding = utf16_encoding(line))
            return malformed(number, "the input is " + *encoding +
                                         " text, not UTF-8: save it as UTF-8 (in a spreadsheet, "
                                         "as tab-separated text in UTF-8)");
    }
    std::array<std::string_view, kFields> fields;
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Tested before storing, which keeps the index inside the array: the ninth field makes
        // count 9, and only a tab after it leads back here. A trailing tab adds one more, empty
        // field.
        if (count == kFields)
            return malformed(number, field_count_fault(line, std::string(kTooManyFields)));
        fields[count++] = line.substr(start, tab == std::string_view::npos ? tab : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (count != kFields)
        return malformed(number, field_count_fault(line, "expected 9 tab-separated fields, found " +
                                                             std::to_string(count)));
    const std::optional<bool> capacitor = read_source_name(fields[0]);
    if (!capacitor) return malformed(number, unknown_source_message(fields[0]));
    item.input.capacitor = *capacitor;
    item.kind = BatchItem::Kind::Press;
    InputTexts& t = item.input.texts;
    t.R = fields[1], t.L = fields[2], t.Ed = fields[3], t.Ri = fields[4], t.TImp = fields[5];
    t.C = fields[6], t.UC = fields[7], t.RiC = fields[8];
    return item;
}

BatchItem too_long_batch_line(std::string_view start, std::uint64_t number, std::size_t max_bytes) {
    if (has_more_fields_than_expected(start))
        return malformed(number, field_count_fault(start, std::string(kTooManyFields)));
    // The shift rounds down to whole MiB: 1048576 bytes give 1.
    return malformed(
        number,
        field_count_fault(start, "line longer than " + std::to_string(max_bytes >> 20) + " MiB"));
}

}  // namespace pik::cli
