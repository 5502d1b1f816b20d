// Painting the outline on the synthetic face: the white fill, rows and their markers, the blue
// key, the rows that fit, and what a paint puts back.
#include "index/paint.h"

#include <gtest/gtest.h>

#include <string>

#include "content/article_store.h"
#include "tests/index/index_fixture.h"

namespace {

using index_test::IndexTest;
using index_test::Rec;

// The three patterns are in the form Block returns. A pixel neither black nor white would come
// back as '?' and match none of them.
const std::string kPage =
    ".#####.../.#...##../.#.#.###./.#.....#./.#.###.#./.#.....#./.#.###.#./.#.....#./.#######.";
const std::string kPlus =
    "#########/#.......#/#...#...#/#...#...#/#.#####.#/#...#...#/#...#...#/#.......#/#########";
// This differs from kPlus only in the missing upright stroke, so a mix-up of open and closed shows
// in four of the nine rows.
const std::string kMinus =
    "#########/#.......#/#.......#/#.......#/#.#####.#/#.......#/#.......#/#.......#/#########";

TEST_F(IndexTest, StoredIndexRowsEachHaveThePageMarkerCentred) {
    IndexView* view = MakeView({0, 0, 390, 300});  // wide enough for every title
    ASSERT_EQ(LayoutIndex(view, LoadArticle(kIndexArticleNumber, nullptr)), 0);
    // 18 rows of 16 take 288 of the 300 pixels, so every row is drawn and a white strip remains
    // below them.
    ASSERT_EQ(view->RowCount, 18);
    ASSERT_EQ(PaintIndex(view), 0);
    EXPECT_EQ(view->PaintedRows, 18);
    for (int i = 0; i < 18; ++i) {
        const IndexRow& r = view->Rows[i];
        // Level 1: the marker ends exactly at the view's right edge.
        ASSERT_EQ(r.X + r.Width + 4 + 9, 390);
        // The marker is centred in its row: (16 - 9) / 2 = 3 pixels down.
        EXPECT_EQ(Block(r.X + r.Width + 4, 16 * i + 3), kPage) << "row " << i;
        // This is the marker's second column, black in the top line of kPage, so a marker placed
        // one pixel too high would turn this pixel black.
        EXPECT_EQ(GetPixel(dc_, r.X + r.Width + 5, 16 * i + 2), 0x00FFFFFF) << "above, row " << i;
    }
    // White below the rows, grey outside the view.
    EXPECT_EQ(GetPixel(dc_, 100, 299), 0x00FFFFFF);
    // The grey comes from the Clear in SetUp, and the surface is 400 pixels square, so both points
    // lie on it but outside the view.
    EXPECT_EQ(GetPixel(dc_, 391, 10), 0x00808080);
    EXPECT_EQ(GetPixel(dc_, 100, 301), 0x00808080);
}

TEST_F(IndexTest, MarkersTellGroupsAndArticlesApart) {
    IndexView* view = LaidOut({0, 0, 200, 200}, {{0x8001, 0x81, 1, "ab"},
                                                 {0x8002, 0xC1, 1, "ab"},
                                                 {0x4003, 0x81, 1, "ab"},
                                                 {0x0004, 0x81, 1, "ab"}});
    ASSERT_EQ(PaintIndex(view), 0);
    // Bit 0x8000 of the Id makes a group, and the open bit 0x40 of its Style picks minus over
    // plus. An Id with neither 0x8000 nor 0x4000 gets the page marker, as an article does.
    const std::string expected[] = {kPlus, kMinus, kPage, kPage};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Block(200 - 9, 16 * i + 3), expected[i]) << "row " << i;
    }
}

// A bookmarked article's row in the group and its own row in the index below stand one after
// the other with the same Id; each is an item of its own with its marker, as are the two rows of
// a wrapped title, which share one.
TEST_F(IndexTest, EveryRecordHasItsMarkerAlsoBesideOneOfTheSameId) {
    IndexView* view = LaidOut({0, 0, 60, 200}, {{0x8877, 0xC1, 1, "ab"},
                                                {0x4001, 0x81, 2, "ab"},
                                                {0x4001, 0x81, 1, "ab"},
                                                {0x4002, 0x81, 1, "abcd efgh"}});
    ASSERT_EQ(view->RowCount, 5);
    ASSERT_EQ(PaintIndex(view), 0);
    const std::string expected[] = {kMinus, kPage, kPage, kPage, ""};
    for (int i = 0; i < 5; ++i) {
        const IndexRow& r = view->Rows[i];
        const std::string block = Block(r.X + r.Width + 4, 16 * i + 3);
        if (expected[i].empty()) {
            EXPECT_EQ(block.find('#'), std::string::npos)
                << "row " << i << ", a title's second row";
        } else {
            EXPECT_EQ(block, expected[i]) << "row " << i;
        }
    }
}

TEST_F(IndexTest, LowRowsPutTheMarkerAtTheirTop) {
    // Size 10: rows 10 high, (10 - 9) / 2 = 0; size 12: one pixel down.
    for (const auto& [size, offset] : {std::pair{10, 0}, std::pair{12, 1}}) {
        // Both sizes draw on the same surface, so it is made grey again to keep the first pass's
        // marker from passing for the second's.
        Clear(0x00808080);
        IndexView* view =
            LaidOut({0, 0, 200, 200}, {{0x4001, 0x81, 1, "ab"}, {0x4002, 0x81, 1, "ab"}}, size);
        ASSERT_EQ(PaintIndex(view), 0);
        // The second row's marker is checked, so the row height counts too: at size 12 the row
        // starts at 12 and its marker at 13.
        EXPECT_EQ(Block(191, size + offset), kPage) << "size " << size;
    }
}

TEST_F(IndexTest, TextIsBlueForLargeBoldKeysAndTheColourIsPutBack) {
    IndexView* view = LaidOut({0, 0, 200, 200}, {{0x4001, 0x81, 1, "ab"}, {0x4002, 0x8C, 1, "ab"}});
    // A COLORREF holds red in its low byte, so this is red, a colour the paint uses for neither
    // row. Finding it again afterwards shows that it was put back.
    SetTextColor(dc_, 0x000000FF);
    const HGDIOBJ font = GetCurrentObject(dc_, OBJ_FONT);
    ASSERT_EQ(PaintIndex(view), 0);
    const IndexRow& plain = view->Rows[0];
    const IndexRow& blue = view->Rows[1];
    EXPECT_EQ(GetPixel(dc_, plain.X + 2, 8), 0x00000000);
    // The second row starts at 16 and is 20 high, so 16 + 10 is its middle. 0x00FF0000 is blue.
    EXPECT_EQ(GetPixel(dc_, blue.X + 2, 16 + 10), 0x00FF0000);
    EXPECT_EQ(blue.Height, 20);
    EXPECT_EQ(GetTextColor(dc_), 0x000000FFu);
    EXPECT_EQ(GetCurrentObject(dc_, OBJ_FONT), font);
}

TEST_F(IndexTest, OnlyRowsThatFitWholeAreDrawnAndCounted) {
    // One title in three rows and one more item; 40 pixels take two rows of 16.
    IndexView* view =
        LaidOut({0, 0, 100, 40}, {{0x4001, 0x81, 1, "abcd efgh ijkl"}, {0x4002, 0x81, 1, "ab"}});
    // 87 pixels hold eight characters, and two of the words with their space need nine, so each
    // word gets a row of its own.
    ASSERT_EQ(view->RowCount, 4);
    ASSERT_EQ(PaintIndex(view), 0);
    EXPECT_EQ(view->PaintedRows, 2);
    // Y 36 is inside the view, where the third row would begin at 32. It would end at 48, past the
    // 40 pixels, and a row is never drawn in part.
    EXPECT_EQ(GetPixel(dc_, view->Rows[2].X + 2, 36), 0x00FFFFFF) << "third row not drawn";
    // The marker stands beside the first row only.
    EXPECT_EQ(Block(100 - 9, 3), kPage);
    EXPECT_EQ(Block(100 - 9, 16 + 3).find('#'), std::string::npos);
}

TEST_F(IndexTest, ScrolledIntoAWrappedItemTheMarkerGoesBesideTheFirstRowShown) {
    IndexView* view =
        LaidOut({0, 0, 100, 200}, {{0x4001, 0x81, 1, "abcd efgh ijkl"}, {0x4002, 0x81, 1, "ab"}});
    // This skips the title's first row, which normally carries the marker. The paint must give it
    // to the first row it draws of each item, not to the item's first row.
    view->TopRow = 1;
    ASSERT_EQ(PaintIndex(view), 0);
    EXPECT_EQ(view->PaintedRows, 3);
    EXPECT_EQ(Block(100 - 9, 3), kPage);
    EXPECT_EQ(Block(100 - 9, 16 + 3).find('#'), std::string::npos);
    EXPECT_EQ(Block(100 - 9, 32 + 3), kPage);
}

TEST_F(IndexTest, HiddenRowsAreSkippedAndTopRowPastTheEndComesBack) {
    IndexView* view = LaidOut({0, 0, 100, 32}, {{0x4001, 0x81, 1, "ab"},
                                                {0x4002, 0x01, 1, "ab"},
                                                {0x4003, 0x81, 1, "ab"},
                                                {0x4004, 0x81, 1, "ab"}});
    ASSERT_EQ(view->VisibleRows, 3);
    ASSERT_EQ(view->MaxTopRow, 1);
    // Two of the three visible rows fit, so 1 is the last useful TopRow. The paint itself corrects
    // a larger value, and rows 2 and 3 are drawn.
    view->TopRow = 9;
    ASSERT_EQ(PaintIndex(view), 0);
    EXPECT_EQ(view->TopRow, 1);
    EXPECT_EQ(view->PaintedRows, 2);
}

TEST_F(IndexTest, ViewWithoutDocumentDrawsNothing) {
    IndexView* view = MakeView({0, 0, 100, 100});
    EXPECT_EQ(PaintIndex(view), -1);
    // The refusal comes before the white fill, so the surface keeps its grey.
    EXPECT_EQ(GetPixel(dc_, 50, 50), 0x00808080);
    EXPECT_EQ(PaintIndex(nullptr), -1);
}

TEST_F(IndexTest, MissingMarkerBitmapLeavesTheRowWithoutOne) {
    IndexView* view = LaidOut({0, 0, 100, 100}, {{0x4001, 0x81, 1, "ab"}});
    DeleteObject(gApp.MarkerBitmaps[2]);
    // Slot 2 is the page marker in the order SetUp loads them. TearDown deletes whatever the slots
    // hold, so the deleted handle must not stay here.
    gApp.MarkerBitmaps[2] = nullptr;
    ASSERT_EQ(PaintIndex(view), 0);
    EXPECT_EQ(Block(91, 3).find('#'), std::string::npos);
    EXPECT_EQ(GetPixel(dc_, view->Rows[0].X + 2, 8), 0x00000000) << "the text is drawn";
}

}  // namespace
