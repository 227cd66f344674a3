// pik-calc --batch through its process: input as people write it, escaping,
// malformed lines, and the one state the lines share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

namespace {

using pik_test::Outcome;
using pik_test::run_pik_calc;

// Nine tab-separated fields in the order of the header case below: source, R, L, Ed, Ri, TImp, C,
// UC, RiC. There is no line end here, so each case adds its own: LF, CR LF, a lone CR or nothing
// at the end of the input.
const std::string kMains = "mains\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15";
// Differs from kMains in the first field alone. With R + RiC = 0.25 ohm against 2 * sqrt(L / C) =
// 2 * sqrt(0.001 / 0.001) = 2 ohm, the discharge oscillates, as the status in kCapacitorOut says.
const std::string kCapacitor = "capacitor\t0.1\t0.001\t220\t0.25\t10\t1000\t300\t0.15";
// Holds outcome, I0, Tmax and status. Unlike the inputs, the expected rows end in a line feed, so
// a case's output is built by joining them.
const std::string kMainsOut = "ok\t696.6\t7.1\tГотов ...\n";
const std::string kCapacitorOut = "ok\t250\t1.445\tРазряд колебательный. Готов ...\n";
// Printed only when the first input line is a header; without one the output starts directly with
// a result row.
const std::string kHeaderOut = "outcome\tI0\tTmax\tstatus\n";

// A mains line whose load resistance is `r`.
std::string mains_with_r(const std::string& r) {
    // R is the second field and the rest repeats kMains, so mains_with_r("0.1") equals kMains. The
    // limit tests below use this to pad a line to a chosen length.
    return "mains\t" + r + "\t0.001\t220\t0.25\t10\t1000\t300\t0.15";
}

struct BatchCase {
    std::string name;
    // The exact bytes for stdin. Inputs with NUL bytes are built with an explicit length, because
    // a string made from a plain literal would end at the first NUL.
    std::string input;
    // 0 even when rows report "error" or "check", since a bad value spoils only its own row. 65 is
    // for input that is not a proper line of nine fields; it ends the run there.
    int status;
    // Both are compared whole. When a run stops at a malformed line, out still holds the rows of
    // the lines before it and nothing for the lines after it.
    std::string out, err;
};

class PikCalcBatch : public ::testing::TestWithParam<BatchCase> {};

TEST_P(PikCalcBatch, WritesOneLinePerInputLine) {
    const BatchCase& c = GetParam();
    // The output must not depend on the number of jobs. This is not trivial, because an error row
    // repeats the figures left by the line before it, so parallel work still has to give the
    // sequential answer.
    for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
        Outcome r = run_pik_calc({"--batch", "--separator=.", jobs}, c.input);
        EXPECT_EQ(r.status, c.status) << jobs;
        EXPECT_EQ(r.out, c.out) << jobs;
        EXPECT_EQ(r.err, c.err) << jobs;
    }
}

// ErrorShowsTheBoxesTheLineBeforeLeft traces the shared state: mains leaves 696.6 and 7.1, so the
// 'x' row repeats them; the capacitor leaves 250 and 1.445, so the overflow row shows those; R = 0
// fails its check and clears both, so the 'y' row has them empty. Empty lines give empty rows,
// which keeps output row n beside input line n. In NulInField the literal is split after \0
// because "\02" would be read as one octal escape. In InvalidUtf8 the valid letter passes through
// while the broken bytes and the control character U+009B are escaped.
INSTANTIATE_TEST_SUITE_P(
    Input, PikCalcBatch,
    ::testing::Values(
        BatchCase{"EmptyInput", "", 0, "", ""},
        BatchCase{"OneLine", kMains + "\n", 0, kMainsOut, ""},
        BatchCase{"NoFinalNewline", kMains + "\n" + kCapacitor, 0, kMainsOut + kCapacitorOut, ""},
        BatchCase{"CrLfLineEnds", kMains + "\r\n" + kCapacitor + "\r\n", 0,
                  kMainsOut + kCapacitorOut, ""},
        BatchCase{"ByteOrderMark", "\xEF\xBB\xBF" + kMains + "\n", 0, kMainsOut, ""},
        BatchCase{"ByteOrderMarkBeforeHeader",
                  "\xEF\xBB\xBFsource\tR\tL\tEd\tRi\tTImp\tC\tUC\tRiC\r\n" + kMains + "\r\n", 0,
                  kHeaderOut + kMainsOut, ""},
        BatchCase{"HeaderInAnyCase", "SOURCE\tr\n" + kMains + "\n", 0, kHeaderOut + kMainsOut, ""},
        BatchCase{"HeaderOnly", "Source", 0, kHeaderOut, ""},
        BatchCase{"HeaderOnlyOnTheFirstLine", kMains + "\nsource\tR\n", 65, kMainsOut,
                  "pik-calc: line 2: expected 9 tab-separated fields, found 2\n"},
        BatchCase{"EmptyLinesKeepAlignment", "\n" + kMains + "\n\n\r\n" + kCapacitor + "\n\n", 0,
                  "\n" + kMainsOut + "\n\n" + kCapacitorOut + "\n", ""},
        BatchCase{"ErrorShowsTheBoxesTheLineBeforeLeft",
                  kMains + "\n" + mains_with_r("x") + "\n" + kCapacitor + "\n" +
                      mains_with_r("1e3000") + "\n" + mains_with_r("0") + "\n" + mains_with_r("y") +
                      "\n",
                  0,
                  kMainsOut + "error\t696.6\t7.1\t'x' is not a valid floating point value.\n" +
                      kCapacitorOut + "error\t250\t1.445\tFloating point overflow.\n" +
                      "check\t\t\tВведите сопротивление > 0\n" +
                      "error\t\t\t'y' is not a valid floating point value.\n",
                  ""},
        BatchCase{"ErrorBeforeAnyCalculation", mains_with_r("x") + "\n", 0,
                  "error\t\t\t'x' is not a valid floating point value.\n", ""},
        BatchCase{"NulInField",
                  mains_with_r(std::string("1\0"
                                           "2",
                                           3)) +
                      "\n",
                  0, "error\t\t\t'1\\02' is not a valid floating point value.\n", ""},
        BatchCase{"ControlCharactersAndBackslash", mains_with_r("1\x1B[2J\\\r\x7F") + "\n", 0,
                  "error\t\t\t'1\\x1B[2J\\\\\\x0D\\x7F' is not a valid floating point value.\n",
                  ""},
        BatchCase{"InvalidUtf8", mains_with_r("\xFF\xD0x\xC0\xAE\xED\xA0\x80\xC2\x9Bж") + "\n", 0,
                  "error\t\t\t'\\xFF\\xD0x\\xC0\\xAE\\xED\\xA0\\x80\\xC2\\x9Bж' is not a valid "
                  "floating point value.\n",
                  ""},
        BatchCase{"TooFewFieldsStops", kMains + "\nmains\t1\t2\n" + kCapacitor + "\n", 65,
                  kMainsOut, "pik-calc: line 2: expected 9 tab-separated fields, found 3\n"},
        BatchCase{"TenthFieldStops", kMains + "\n" + kMains + "\t\n" + kCapacitor + "\n", 65,
                  kMainsOut, "pik-calc: line 2: more than 9 tab-separated fields\n"},
        BatchCase{"UnknownSourceStops", kMains + "\nbattery\t1\t2\t3\t4\t5\t6\t7\t8\n", 65,
                  kMainsOut, "pik-calc: line 2: unknown source 'battery' (mains or capacitor)\n"},
        BatchCase{"UnknownSourceEscaped", "\x1B]0;x\x07\t1\t2\t3\t4\t5\t6\t7\t8\n", 65, "",
                  "pik-calc: line 1: unknown source '\\x1B]0;x\\x07' (mains or capacitor)\n"},
        BatchCase{"MidFileByteOrderMarkShown", kMains + "\n\xEF\xBB\xBF" + kMains + "\n", 65,
                  kMainsOut,
                  "pik-calc: line 2: unknown source '\\xEF\\xBB\\xBFmains' (mains or "
                  "capacitor)\n"},
        BatchCase{"CarriageReturnLineEndsNamed", kMains + "\r" + kMains + "\r" + kMains + "\r", 65,
                  "",
                  "pik-calc: line 1: more than 9 tab-separated fields (a carriage return inside "
                  "the line: lines end with LF or CR LF, not CR alone)\n"},
        BatchCase{"CarriageReturnInShortLineNamed", "mains\t1\rmains\t2\n", 65, "",
                  "pik-calc: line 1: expected 9 tab-separated fields, found 3 (a carriage return "
                  "inside the line: lines end with LF or CR LF, not CR alone)\n"},
        BatchCase{"Utf16LittleEndianNamed", std::string("\xFF\xFEs\0o\0u\0r\0\n\0", 12), 65, "",
                  "pik-calc: line 1: the input is UTF-16 (little-endian, byte-order mark FF FE) "
                  "text, not UTF-8: save it as UTF-8 (in a spreadsheet, as tab-separated text in "
                  "UTF-8)\n"},
        BatchCase{"Utf16BigEndianNamed", std::string("\xFE\xFF\0m\0a\0\n", 9), 65, "",
                  "pik-calc: line 1: the input is UTF-16 (big-endian, byte-order mark FE FF) "
                  "text, not UTF-8: save it as UTF-8 (in a spreadsheet, as tab-separated text in "
                  "UTF-8)\n"},
        BatchCase{"Utf16MarkAfterFirstLineIsText", kMains + "\n\xFF\xFEx\n", 65, kMainsOut,
                  "pik-calc: line 2: expected 9 tab-separated fields, found 1\n"},
        BatchCase{"MalformedAfterHeaderCountsTheHeader", "source\n" + kMains + "\nx\n", 65,
                  kHeaderOut + kMainsOut,
                  "pik-calc: line 3: expected 9 tab-separated fields, found 1\n"}),
    [](const auto& info) { return info.param.name; });

TEST(PikCalcBatchLimits, LineLongerThanOneMebibyteStops) {
    // The R field alone has 1,048,576 digits, so the remaining fields push the line over the
    // limit. It still has nine fields, which leaves length as the only reason to refuse it.
    const std::string long_line = mains_with_r(std::string(1 << 20, '1'));
    Outcome r =
        run_pik_calc({"--batch", "--separator=."}, kMains + "\n" + long_line + "\n" + kMains);
    EXPECT_EQ(r.status, 65);
    // The third line is valid, yet only the first one's row appears: the run ends at the long line
    // and does not skip it.
    EXPECT_EQ(r.out, kMainsOut);
    EXPECT_EQ(r.err, "pik-calc: line 2: line longer than 1 MiB\n");
}

TEST(PikCalcBatchLimits, ManyTabsStopAtTheTenthField) {
    // 20 MB of tabs: rejected without storing the fields.
    Outcome r =
        run_pik_calc({"--batch", "--separator=."}, kMains + "\n" + std::string(20'000'000, '\t'));
    // The second line is also far longer than 1 MiB, but the message names the fields: the tenth
    // is reached after nine tabs, long before the length limit.
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.out, kMainsOut);
    EXPECT_EQ(r.err, "pik-calc: line 2: more than 9 tab-separated fields\n");
}

TEST(PikCalcBatchLimits, LineOfExactlyOneMebibyteIsRead) {
    // Leading zeros make the text long without changing the number.
    std::string r_text = "0.1";
    // The line with "0.1" takes 41 bytes, so 1,048,576 - 41 = 1,048,535 zeros bring it to the
    // limit exactly.
    r_text.insert(0, (1 << 20) - mains_with_r("0.1").size(), '0');
    const std::string line = mains_with_r(r_text);
    // Stops the test if the padding is off, since the checks below mean something only at exactly
    // this length.
    ASSERT_EQ(line.size(), std::size_t{1} << 20);
    // The line end does not count towards the limit: the first line takes 1,048,578 bytes with its
    // CR LF and is still read. The second ends with the input instead.
    Outcome r = run_pik_calc({"--batch", "--separator=."}, line + "\r\n" + line);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kMainsOut + kMainsOut);
    // The added digit turns the last field into 0.155, still a valid number, but makes the line
    // one byte too long.
    Outcome longer = run_pik_calc({"--batch", "--separator=."}, line + "5\r\n");
    EXPECT_EQ(longer.status, 65);
    EXPECT_EQ(longer.err, "pik-calc: line 1: line longer than 1 MiB\n");
}

TEST(PikCalcBatchSeparator, CommaInFieldsAndOutput) {
    // The separator governs reading and printing alike. TImp is 30 here, not the 10 of kMains, so
    // the peak comes later: 27,1 against 7.1.
    Outcome r = run_pik_calc({"--batch", "--separator=,"},
                             "mains\t0,1\t0,001\t220\t0,25\t30\t1000\t300\t0,15\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "ok\t710,6\t27,1\tГотов ...\n");
}

}  // namespace
