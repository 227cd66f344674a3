// The progress bar's bytes, played on a model of a one-line terminal: what the
// line shows after each redraw and after the bar is erased, on a terminal that
// takes escapes and on a console that shows them as text.

#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of a terminal: "\r" returns to its start, ESC[K erases from the
// cursor to the end where escapes are understood; any other byte is shown
// where the cursor is (an escape too, where they are not understood).
struct OneLineScreen {
    bool escapes;
    std::string cells;
    std::size_t cursor = 0;

    void play(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\r') {
                cursor = 0;
            } else if (escapes && bytes.compare(i, 3, "\033[K") == 0) {
                cells.resize(cursor);
                i += 2;
            } else {
                if (cursor >= cells.size()) cells.resize(cursor + 1, ' ');
                cells[cursor++] = bytes[i];
            }
        }
    }
    // What a reader sees: the cells without the blanks at the end.
    std::string shown() const { return cells.substr(0, cells.find_last_not_of(' ') + 1); }
};

struct Redraw {
    long long done, total;
    double elapsed;
};

struct BarCase {
    std::string name;
    std::vector<Redraw> redraws;
};

class ProgressBarLine : public ::testing::TestWithParam<std::tuple<BarCase, bool>> {};

TEST_P(ProgressBarLine, ShowsTheLastTextAloneAndEndsBlank) {
    const auto& [c, escapes] = GetParam();
    OneLineScreen screen{escapes, {}};
    std::size_t width = 0;
    for (const Redraw& r : c.redraws) {
        const std::string text = pik::cli::progress_text(r.done, r.total, r.elapsed);
        const std::string bytes = pik::cli::redraw_line(text, width, escapes);
        if (!escapes) {
            EXPECT_EQ(bytes.find('\033'), std::string::npos) << bytes;
        }
        screen.play(bytes);
        EXPECT_EQ(screen.shown(), text);
        EXPECT_EQ(screen.cursor, escapes ? text.size() : std::max(text.size(), width));
        width = text.size();
    }
    screen.play(pik::cli::erase_line(width, escapes));
    EXPECT_EQ(screen.shown(), "");
    EXPECT_EQ(screen.cursor, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Redraws, ProgressBarLine,
    ::testing::Combine(
        ::testing::Values(
            BarCase{"Single", {{1, 2, 1.0}}},
            BarCase{"Growing", {{0, 1000000, 0.0}, {1, 1000000, 0.1}, {999999, 1000000, 50.0}}},
            // The time left narrows from hh:mm:ss to m:ss, the text by two characters.
            BarCase{"Narrowing", {{1, 100, 1000.0}, {60, 100, 60.0}}},
            BarCase{"HoursThenStart", {{1, 100000, 10.0}, {0, 100000, 0.0}}}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::get<0>(info.param).name +
               (std::get<1>(info.param) ? "WithEscapes" : "CarriageReturnOnly");
    });

struct TextCase {
    std::string name;
    long long done, total;
    double elapsed;
    std::string text;
};

class ProgressBarText : public ::testing::TestWithParam<TextCase> {};

// The share, the count and the time left, the rest at the rate so far.
TEST_P(ProgressBarText, ShareCountAndTimeLeft) {
    const TextCase& c = GetParam();
    EXPECT_EQ(pik::cli::progress_text(c.done, c.total, c.elapsed), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressBarText,
    ::testing::Values(TextCase{"NothingDoneYet", 0, 200, 0.0,
                               "[..............................] 0%  0/200 samples  --:-- left"},
                      TextCase{"QuarterAfterTenSeconds", 250, 1000, 10.0,
                               "[#######.......................] 25%  250/1000 samples  0:30 left"},
                      TextCase{"ThirdAfterAnHour", 1, 3, 3600.0,
                               "[##########....................] 33%  1/3 samples  2:00:00 left"},
                      TextCase{"AllDone", 7, 7, 3.0,
                               "[##############################] 100%  7/7 samples  0:00 left"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
