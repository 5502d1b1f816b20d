// MeasureByTable against its contract, and MeasureRun's codes-from-units rule on the
// synthetic face (every spacing glyph E * 3 / 5 wide, points without advance).
#include "glyphs/measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/reader/view_fixture.h"

namespace {

using reader_test::ViewTest;

// A table where code c (16..127) is (c % 7) + 3 pixels wide, points 0.
std::vector<std::uint16_t> SampleTable() {
    // Entries are indexed by code - 16, so code 16 is entry 0 and code 127 is entry 111.
    std::vector<std::uint16_t> t(112);
    for (int c = 16; c <= 127; ++c) t[c - 16] = (c >= 21 && c <= 31) ? 0 : (c % 7) + 3;
    return t;
}

// Adds up the same widths by the rule instead of from the table. It stops for neither a limit nor
// a zero code, so it gives the full sum: "abc" is 9 + 3 + 4 = 16.
int WidthOf(const std::string& codes) {
    int w = 0;
    for (unsigned char c : codes) {
        if ((c >= 16 && c <= 20) || (c >= 32 && c <= 127)) w += (c % 7) + 3;
    }
    return w;
}

struct TableCase {
    const char* name;
    std::string codes;
    std::int32_t limit;
    std::int32_t most;
    std::int32_t width;  // expected
    std::int32_t count;  // expected
};

TEST(MeasureByTable, Cases) {
    const std::vector<std::uint16_t> table = SampleTable();
    const std::string abc = "abc";  // 97 -> 9, 98 -> 3, 99 -> 4
    // One pixel short means a limit of 15: 9 + 3 = 12 fits and 4 more would make 16, so c stays
    // out. Literals such as "\x16" "a" are split because the hex escape would take the a as
    // another digit, and the string with a zero code gives its length so that it is not cut there.
    const TableCase cases[] = {
        {"limit equal to the sum fits everything", abc, WidthOf(abc), 3, 16, 3},
        {"one pixel short leaves the last code out", abc, WidthOf(abc) - 1, 3, 12, 2},
        {"limit 0: the point fits, the letter not",
         "\x16"
         "a",
         0, 2, 0, 1},
        {"stops at a zero code", std::string("ab\0c", 4), 0x7FFF, 4, 12, 2},
        {"count limits the codes taken", abc, 0x7FFF, 1, 9, 1},
        {"codes below 16 and from 128 take nothing",
         "\x05\x80\xff"
         "a",
         9, 4, 9, 4},
        {"a negative limit compares unsigned: no limit", abc, -1, 3, 16, 3},
        {"points between letters are free",
         "a\x16\x1f"
         "b",
         12, 4, 12, 4},
        {"pair codes take their table width", "\x10\x14", 0x7FFF, 2, 5 + 9, 2},
    };
    for (const TableCase& c : cases) {
        std::int32_t width = c.limit;
        std::int32_t count = c.most;
        MeasureByTable(table.data(), reinterpret_cast<const std::uint8_t*>(c.codes.data()), &width,
                       &count);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(MeasureByTable, WithoutTableAllFitAndWidthIsZero) {
    // The width goes in as 50 and must come out overwritten; the count must come back as it went
    // in.
    std::int32_t width = 50;
    std::int32_t count = 3;
    MeasureByTable(nullptr, reinterpret_cast<const std::uint8_t*>("abc"), &width, &count);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(count, 3);
}

class MeasureRunTest : public ViewTest {};

// Codes and units differ in number: a pair code becomes two units, so a fit found in units must be
// turned back into whole codes.
struct RunCase {
    const char* name;
    int codeBase;
    bool reverse;
    std::string codes;
    std::int32_t limit;
    std::int32_t width;  // expected
    std::int32_t count;  // expected, in codes
};

// Em 20: spacing glyphs 12 pixels wide.
TEST_F(MeasureRunTest, FittedUnitsBecomeCodes) {
    ArticleView* view = MakeView({0, 0, 200, 100}, 20);
    // In the case of the cut pair, a ends at 12 and the pair's letter would end at 24, past the
    // limit of 20, so the result is 12 and 1 code. In base 128 code 0x59 takes 2 * 12 = 24 by
    // itself, and the a after it would need 36 of the 30 allowed.
    const RunCase cases[] = {
        {"plain letters, all fit", 1488, false, "abc", 36, 36, 3},
        {"plain letters, two fit", 1488, false, "abc", 35, 24, 2},
        {"a pair fits whole", 1488, false,
         "\x10"
         "a",
         24, 24, 2},
        {"a pair cut inside is left out", 1488, false, "a\x10", 20, 12, 1},
        {"a base-128 pair is two spacing units", 128, false,
         "\x59"
         "a",
         30, 24, 1},
        {"a shown-nothing point counts with the letter after it", 224, false,
         "a\x16"
         "b",
         24, 24, 3},
        {"a point before a letter that does not fit is left out", 224, false,
         "a\x16"
         "b",
         12, 12, 1},
        {"a point goes with its letter in base 1488 too", 1488, false,
         "a\x16"
         "b",
         12, 12, 1},
        {"reversed: the leading codes are measured at the end", 224, true, "abc", 24, 24, 2},
        {"reversed pairs fit whole", 1488, true,
         "a\x10"
         "b",
         30, 24, 2},
        {"nothing fits", 1488, false, "abc", 5, 0, 0},
    };
    for (const RunCase& c : cases) {
        // Both copies of the code base change together, before the font is selected again, so that
        // the view and the application agree when MeasureRun is called.
        view->Settings.CodeBase = c.codeBase;
        gApp.Font.CodeBase = c.codeBase;
        // Set from DefaultFlags both ways, so a reversed case does not leave its bit on for the
        // next one.
        gApp.Flags = c.reverse ? (DefaultFlags | ReverseBit) : (DefaultFlags & ~ReverseBit);
        SelectArticleFont(view, 1);
        std::int32_t width = c.limit;
        std::int32_t count = static_cast<std::int32_t>(c.codes.size());
        MeasureRun(dc_, reinterpret_cast<const std::uint8_t*>(c.codes.data()), &width, &count);
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

}  // namespace
