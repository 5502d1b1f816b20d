// Outline layout on the synthetic face: the stored index, breaks from the end at spaces, cut
// words, the forced one-character row, deep levels, growing rows, MaxTopRow and refusals.
#include "index/layout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "glyphs/reader_code.h"
#include "state/results.h"
#include "tests/index/index_fixture.h"

namespace {

using index_test::IndexTest;
using index_test::MakeDocument;
using index_test::Rec;

struct Row {
    int offset;
    int length;
    int x;
    int width;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << "{off " << r.offset << ", len " << r.length << ", x " << r.x << ", w " << r.width
              << "}";
}

std::vector<Row> Rows(const IndexView* view) {
    std::vector<Row> out;
    for (int i = 0; i < view->RowCount; ++i) {
        const IndexRow& r = view->Rows[i];
        out.push_back({r.TextOffset, r.TextLength, r.X, r.Width});
    }
    return out;
}

TEST_F(IndexTest, StoredIndexGivesEighteenArticleRows) {
    std::uint8_t* doc = LoadArticle(kIndexArticleNumber, nullptr);
    ASSERT_NE(doc, nullptr);
    IndexView* view = MakeView({5, 0, 395, 400});
    ASSERT_EQ(LayoutIndex(view, doc), 0);
    ASSERT_EQ(view->RowCount, 18);
    EXPECT_EQ(view->VisibleRows, 18);
    EXPECT_EQ(view->Document, doc);
    for (int i = 0; i < 18; ++i) {
        const IndexRow& r = view->Rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(r.Id, 0x4001 + i);
        EXPECT_EQ(r.Style, 0x81);
        EXPECT_EQ(r.Height, 16);
        EXPECT_GT(r.Width, 0);
        EXPECT_EQ(RowIndent(view, &r), 13);
        EXPECT_EQ(r.X, 5 + 390 - 13 - r.Width);
    }
    EXPECT_EQ(view->Rows[18].Style, 0);  // the end row
}

struct BreakCase {
    const char* name;
    std::string text;  // stored order
    int level;
    int width;              // of the view; letters and spaces are 10 pixels
    std::vector<Row> rows;  // offsets from the document start (text at 4)
};

class IndexBreakTest : public IndexTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(IndexBreakTest, RowsFromTheEnd) {
    const BreakCase& c = GetParam();
    IndexView* view =
        LaidOut({0, 0, c.width, 300}, {{0x4001, 0x81, std::uint8_t(c.level), c.text}});
    EXPECT_EQ(Rows(view), c.rows);
    EXPECT_EQ(view->VisibleRows, static_cast<int>(c.rows.size()));
}

// Width 100 with Level 1 leaves 87 pixels: eight characters.
INSTANTIATE_TEST_SUITE_P(
    Breaks, IndexBreakTest,
    ::testing::Values(
        BreakCase{"FitsWhole", "abc defg", 1, 100, {{4, 8, 100 - 13 - 80, 80}}},
        // The reversed copy "jih gfed cba" fits 8 exactly before a space.
        BreakCase{"BreakAtSpaceAfterFit", "abc defg hij", 1, 100, {{8, 8, 7, 80}, {4, 3, 57, 30}}},
        // "jihgf edcba": 8 fit ("jihgf ed"), cut back to the space: the tail "fghij" first.
        BreakCase{"BreakBackToSpace", "abcde fghij", 1, 100, {{10, 5, 37, 50}, {4, 5, 37, 50}}},
        // The break is the last space that fits: the spaces before it stay in the row (at its
        // left end), the one at the break and those after it belong to no row.
        BreakCase{"RunOfSpacesAtBreak", "abcde   fghij", 1, 100, {{10, 7, 17, 70}, {4, 5, 37, 50}}},
        BreakCase{"WordWiderThanRowIsCut", "abcdefghijkl", 1, 100, {{8, 8, 7, 80}, {4, 4, 47, 40}}},
        // Level 8: 104 is not less than the width, so the indent is 0 and ten characters fit.
        BreakCase{"DeepLevelLaidOutAtIndentZero",
                  "abcdefghijkl",
                  8,
                  100,
                  {{6, 10, 0, 100}, {4, 2, 80, 20}}},
        // Not even one character fits in 5 pixels: every row takes one and starts left of the
        // view.
        BreakCase{"NothingFitsTakesOneCharacter",
                  "abc",
                  0,
                  5,
                  {{6, 1, -5, 10}, {5, 1, -5, 10}, {4, 1, -5, 10}}},
        BreakCase{"OnlySpacesMakeNoRow", "a   ", 1, 100, {{4, 1, 77, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexTest, CutWordKeepsPointsWithTheirLetter) {
    // Stored order puts a point before its letter: "ab" + hiriq + "cdefghij", the hiriq on 'c'.
    // Eight letters fit, counted from the end: "cdefghij". The cut falls between 'c' and its
    // point, which goes with 'c' into the first row (it takes no width).
    const std::string text = "ab" + std::string(1, char(RcHiriq)) + "cdefghij";
    IndexView* view = LaidOut({0, 0, 100, 300}, {{0x4001, 0x81, 1, text}});
    const std::vector<Row> expected = {{6, 9, 7, 80}, {4, 2, 67, 20}};
    EXPECT_EQ(Rows(view), expected);
}

TEST_F(IndexTest, EveryLayoutEndsAndCoversEachCharacterOnce) {
    std::mt19937 random(13);
    const char alphabet[] = "abcdefg    \x15\x16";
    for (int round = 0; round < 200; ++round) {
        std::vector<Rec> records;
        const int n = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < n; ++k) {
            std::string t;
            const int len = 1 + static_cast<int>(random() % 30);
            for (int i = 0; i < len; ++i) t += alphabet[random() % (sizeof(alphabet) - 1)];
            t[0] = 'a';  // no empty first text
            records.push_back({std::uint16_t(0x4001 + k), 0x81, std::uint8_t(random() % 4), t});
        }
        const int width = 1 + static_cast<int>(random() % 120);
        IndexView* view = LaidOut({0, 0, width, 100}, records);
        const std::vector<std::uint8_t> bytes = index_test::DocumentBytes(records);
        std::vector<int> covered(bytes.size(), 0);
        for (int i = 0; i < view->RowCount; ++i) {
            const IndexRow& r = view->Rows[i];
            ASSERT_GT(r.TextLength, 0);
            for (int k = 0; k < r.TextLength; ++k) {
                ASSERT_EQ(++covered[r.TextOffset + k], 1)
                    << "round " << round << ", width " << width;
            }
        }
        int total = 0;
        for (const Rec& r : records) {
            for (char ch : r.text) total += ch != ' ' ? 1 : 0;
        }
        int inRows = 0;
        for (int i = 0; i < view->RowCount; ++i) {
            for (int k = 0; k < view->Rows[i].TextLength; ++k) {
                inRows += view->Document[view->Rows[i].TextOffset + k] != ' ' ? 1 : 0;
            }
        }
        ASSERT_EQ(inRows, total) << "round " << round << ", width " << width;
    }
}

TEST_F(IndexTest, HundredAndFirstRowGrowsCapacityTo228) {
    std::vector<Rec> records;
    for (int i = 0; i < 101; ++i) records.push_back({std::uint16_t(0x4001), 0x81, 1, "ab"});
    IndexView* view = MakeView({0, 0, 200, 300});
    ASSERT_EQ(view->Capacity, 100);
    ASSERT_EQ(LayoutIndex(view, MakeDocument(records)), 0);
    EXPECT_EQ(view->RowCount, 101);
    EXPECT_EQ(view->Capacity, 228);
    EXPECT_EQ(view->Rows[100].TextOffset, 100 * 7 + 4);
    EXPECT_EQ(view->Rows[101].Style, 0);
}

TEST_F(IndexTest, ViewWithoutRowsGetsTheFirst128) {
    IndexView* view = MakeView({0, 0, 200, 300}, 16, 0);
    ASSERT_EQ(view->Rows, nullptr);
    ASSERT_EQ(LayoutIndex(view, MakeDocument({{0x4001, 0x81, 1, "ab"}})), 0);
    EXPECT_EQ(view->Capacity, 128);
}

TEST_F(IndexTest, MaxTopRowCountsTheRowsThatFitFromTheBottom) {
    std::vector<Rec> records;
    for (int i = 0; i < 18; ++i) records.push_back({std::uint16_t(0x4001 + i), 0x81, 1, "abc"});
    struct {
        int height;
        int max;
    } cases[] = {{160, 8}, {300, 0}, {175, 8}, {176, 7}, {15, 17}};  // 15: rows bounded to 15
    for (const auto& c : cases) {
        IndexView* view = LaidOut({0, 0, 200, c.height}, records);
        EXPECT_EQ(view->MaxTopRow, c.max) << "height " << c.height;
    }
    // Hidden rows take no room, but a hidden row too high for what is left ends the count.
    std::vector<Rec> mixed = records;
    mixed[17].style = 0x01;
    IndexView* view = LaidOut({0, 0, 200, 160}, mixed);
    EXPECT_EQ(view->VisibleRows, 17);
    EXPECT_EQ(view->MaxTopRow, 7);  // the last ten rows fit, nine of them visible
}

TEST_F(IndexTest, ComputeMaxTopRowWithoutVisibleRowsChangesNothing) {
    IndexView* view = LaidOut({0, 0, 200, 20}, {{0x4001, 0x01, 1, "ab"}, {0x4002, 0x81, 1, "cd"}});
    view->MaxTopRow = 7;
    view->VisibleRows = 0;
    EXPECT_EQ(ComputeMaxTopRow(view), -1);
    EXPECT_EQ(view->MaxTopRow, 7);
    EXPECT_EQ(ComputeMaxTopRow(nullptr), -1);
}

TEST_F(IndexTest, RefusedDocumentsStayWithTheCaller) {
    IndexView* view = LaidOut({0, 0, 200, 300}, {{0x4001, 0x81, 1, "ab"}});
    std::uint8_t* held = view->Document;
    struct {
        const char* name;
        std::vector<Rec> records;
        int result;
    } cases[] = {
        {"first Style 0", {{0x4001, 0x00, 1, "ab"}}, kLayoutIndexRefused},
        {"first text empty", {{0x4001, 0x81, 1, ""}, {0x4002, 0x81, 1, "ab"}}, kLayoutIndexRefused},
    };
    for (const auto& c : cases) {
        std::uint8_t* doc = MakeDocument(c.records);
        EXPECT_EQ(LayoutIndex(view, doc), c.result) << c.name;
        EXPECT_EQ(view->Document, held) << c.name;
        EXPECT_EQ(view->VisibleRows, 0) << c.name;
        std::free(doc);
    }
    EXPECT_EQ(LayoutIndex(view, nullptr), ResultNoDocument);
    EXPECT_EQ(view->Document, held);
    std::uint8_t* doc = MakeDocument({{0x4001, 0x81, 1, "ab"}});
    EXPECT_EQ(LayoutIndex(nullptr, doc), -1);
    std::free(doc);
}

TEST_F(IndexTest, ResizeLaysTheSameDocumentOutAgain) {
    IndexView* view = LaidOut({0, 0, 200, 300}, {{0x4001, 0x81, 1, "abcde fghij"}});
    std::uint8_t* held = view->Document;
    ASSERT_EQ(view->RowCount, 1);
    EXPECT_EQ(ResizeIndexView(view, 100, 300), 0);
    EXPECT_EQ(view->Document, held);
    EXPECT_EQ(view->RowCount, 2);
    EXPECT_EQ(view->Rows[0].X, 100 - 13 - 50);
}

TEST_F(IndexTest, FontsPerStyleKeyKeepTheSizeRules) {
    // Key 1 at size 16, 0x04 large (20), 0x02 small (12), 0x06 large wins; one font per key.
    IndexView* view = LaidOut({0, 0, 300, 300}, {{0x4001, 0x81, 1, "ab"},
                                                 {0x4002, 0x84, 1, "ab"},
                                                 {0x4003, 0x82, 1, "ab"},
                                                 {0x4004, 0x86, 1, "ab"},
                                                 {0x4005, 0x81, 1, "ab"},
                                                 {0x4006, 0x91, 1, "ab"}});
    const int heights[] = {16, 20, 12, 20, 16, 16};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(view->Rows[i].Height, heights[i]) << "row " << i;
    int fonts = 0;
    for (IndexFont* f = view->Fonts; f; f = f->Next) ++fonts;
    EXPECT_EQ(fonts, 5);                     // keys 1, 4, 2, 6 and 0x11
    EXPECT_EQ(view->Fonts->StyleKey, 0x11);  // newest first
}

TEST_F(IndexTest, LayoutPutsBackTheFontItFound) {
    LOGFONTW lf{};
    lf.lfHeight = 30;
    HFONT mine = CreateFontIndirectW(&lf);
    HGDIOBJ before = SelectObject(dc_, mine);
    LaidOut({0, 0, 200, 300}, {{0x4001, 0x84, 1, "ab"}, {0x4002, 0x88, 1, "cd"}});
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), mine);
    SelectObject(dc_, before);
    DeleteObject(mine);
}

}  // namespace
