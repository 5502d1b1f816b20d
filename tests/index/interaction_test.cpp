// Taps, group toggles and scrolling of the outline on the synthetic face.
#include "index/interaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/index/index_fixture.h"

namespace {

using index_test::IndexTest;
using index_test::Rec;

// In a view (0, 0, 200, 200), rows 16 high: the open bookmark group "ab" (X 167), article 5
// at level 2 (X 154), article 7 "abc" at level 1 (X 157).
const std::vector<Rec> kThreeRows = {
    {0x8877, 0xC1, 1, "ab"}, {0x4005, 0x81, 2, "ab"}, {0x4007, 0x81, 1, "abc"}};

TEST_F(IndexTest, TapsOnArticleRows) {
    // At these widths each level indents the text by 13 pixels from the right edge, 4 of gap and 9
    // of marker for the innermost level. So "abc" at level 1 ends at 187 with its marker from 191
    // up to 200, and "ab" at level 2 ends at 174 with its marker from 178 up to 187. A tap counts
    // for an article from the text's left edge to the marker's end, both included.
    IndexView* view = LaidOut({0, 0, 200, 200}, kThreeRows);
    struct {
        const char* name;
        int x, y;
        std::int32_t result;
    } cases[] = {
        {"on the text's left edge", 157, 40, 7},
        {"left of the text", 156, 40, 0},
        {"on the marker, at the view's right edge", 200, 40, 7},
        {"marker end of a level-2 row", 187, 20, 5},
        {"indent right of an article's marker", 188, 20, 0},
        {"boundary pixel belongs to the upper row", 170, 32, 5},
        {"first pixel of the lower row", 170, 33, 7},
        {"below the last row", 170, 100, kHitBelowRows},
        {"right of the view", 201, 40, 0},
        {"below the view", 170, 201, 0},
        {"left of the view", -1, 40, 0},
    };
    // Row 1 answers y 17 to 32 and row 2 starts at 33. An article answers with the low bits of its
    // Id, 0x4007 giving 7. Y 100 is under the rows but inside the view and gives kHitBelowRows,
    // while 201 is outside it and gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(HitTestIndex(view, c.x, c.y), c.result) << c.name;
    }
    // The cases share one view, and a toggled group would move the rows under the later ones.
    EXPECT_EQ(view->Rows[0].Style & OpenBit, OpenBit) << "no tap reached the group";
}

TEST_F(IndexTest, TapRightOfAGroupsTextTogglesIt) {
    IndexView* view = LaidOut({0, 0, 200, 200}, kThreeRows);
    // Anywhere right of the text's left edge, the indent beyond the marker included.
    EXPECT_EQ(HitTestIndex(view, 199, 5), -2167);
    // A group answers with its number negated: 0x8877 without its top bit is 0x877, or 2167. The
    // first tap found it open and closed it, hiding the level-2 article.
    EXPECT_EQ(Shown(view), "V  -  V ");
    EXPECT_EQ(view->VisibleRows, 2);
    EXPECT_EQ(view->PaintedRows, 2) << "repainted";
    // This is the corner of the group's tap area: x 167 is its text's left edge, and y 16 still
    // belongs to row 0. One pixel further left, the tap gives 0.
    EXPECT_EQ(HitTestIndex(view, 167, 16), -2167);
    EXPECT_EQ(Shown(view), "V+ V  V ");
    EXPECT_EQ(HitTestIndex(view, 166, 5), 0);
}

TEST_F(IndexTest, OnlyRowsThatFitAreTapped) {
    // Two rows take 32 of the 40 pixels and a third would end at 48, so y 38 lies inside the view
    // but on no drawn row.
    IndexView* view = LaidOut({0, 0, 200, 40}, kThreeRows);
    EXPECT_EQ(HitTestIndex(view, 170, 30), 5);
    EXPECT_EQ(HitTestIndex(view, 170, 38), kHitBelowRows) << "the third row is not drawn";
    // Hit testing counts rows from TopRow, so article 5 now answers at the top of the view.
    view->TopRow = 1;
    EXPECT_EQ(HitTestIndex(view, 170, 5), 5);
    // Without a document the answer is 0, not kHitBelowRows.
    IndexView* empty = MakeView({0, 0, 200, 200});
    EXPECT_EQ(HitTestIndex(empty, 170, 5), 0);
}

// The groups' numbers 1 and 2 are also articles' numbers inside them: a group is known by its
// rows, not by its number.
TEST_F(IndexTest, NestedGroupsCloseWholeSubtreesAndOpenOneLevel) {
    IndexView* view = LaidOut({0, 0, 200, 200}, {{0x8001, 0xC1, 1, "ga"},
                                                 {0x4001, 0x81, 2, "aa"},
                                                 {0x8002, 0xC1, 2, "gb"},
                                                 {0x4002, 0x81, 3, "ab"},
                                                 {0x4003, 0x81, 2, "ac"},
                                                 {0x4004, 0x81, 1, "ad"}});
    ASSERT_EQ(Shown(view), "V+ V  V+ V  V  V ");
    // Closing hides every following row deeper than the group, rows 1 to 4, and stops at row 5,
    // which is back at level 1.
    EXPECT_EQ(ToggleGroup(view, 0), -1);
    EXPECT_EQ(Shown(view), "V  -  -+ -  -  V ") << "the inner group keeps its open bit";
    EXPECT_EQ(view->VisibleRows, 2);
    EXPECT_EQ(ToggleGroup(view, 0), -1);
    EXPECT_EQ(Shown(view), "V+ V  V+ -  V  V ") << "only the child depth comes back";
    EXPECT_EQ(view->VisibleRows, 5);
    // Row 2 still has its open bit although its article is hidden, so this toggle only clears the
    // bit. It takes the next one to show row 3.
    EXPECT_EQ(ToggleGroup(view, 2), -2);
    EXPECT_EQ(Shown(view), "V+ V  V  -  V  V ");
    EXPECT_EQ(ToggleGroup(view, 2), -2);
    EXPECT_EQ(Shown(view), "V+ V  V+ V  V  V ");
    EXPECT_EQ(view->VisibleRows, 6);
}

TEST_F(IndexTest, BookmarkGroupClosesAndOpensAllItsRows) {
    IndexView* view = LaidOut({0, 0, 200, 48}, {{0x8877, 0xC1, 1, "jiyu"},
                                                {0x4003, 0x81, 2, "ab"},
                                                {0x4009, 0x81, 2, "abcd efgh ijkl mnop qrst"},
                                                {0x4001, 0x81, 1, "ab"},
                                                {0x4002, 0x81, 1, "ab"}});
    // Level 2 leaves 174 pixels, 17 characters, so the 24-character title wraps and five records
    // make six rows. Three rows fit in 48 pixels, hence the MaxTopRow of 3.
    ASSERT_EQ(view->RowCount, 6);
    ASSERT_EQ(view->MaxTopRow, 3);
    EXPECT_EQ(ToggleGroup(view, 0), -2167);
    EXPECT_EQ(Shown(view), "V  -  -  -  V  V ");
    // Three rows are left visible and all fit, so a toggle has to recompute MaxTopRow as well as
    // the visible bits.
    EXPECT_EQ(view->MaxTopRow, 0);
    EXPECT_EQ(ToggleGroup(view, 0), -2167);
    EXPECT_EQ(Shown(view), "V+ V  V  V  V  V ");
    EXPECT_EQ(view->MaxTopRow, 3);
}

// A bookmark group whose bookmarks name no article of the index has no rows of its own: the
// rows below it (as deep as the group, or less) stay as they are either way it is toggled.
TEST_F(IndexTest, AGroupWithoutRowsFoldsNothing) {
    IndexView* view = LaidOut({0, 0, 200, 200}, {{0x8877, 0xC1, 1, "jiyu"},
                                                 {0x4001, 0x81, 1, "ab"},
                                                 {0x8002, 0xC1, 1, "gb"},
                                                 {0x4002, 0x81, 2, "ab"}});
    ASSERT_EQ(Shown(view), "V+ V  V+ V ");
    EXPECT_EQ(ToggleGroup(view, 0), -2167);
    EXPECT_EQ(Shown(view), "V  V  V+ V ");
    EXPECT_EQ(view->VisibleRows, 4);
    EXPECT_EQ(ToggleGroup(view, 0), -2167);
    EXPECT_EQ(Shown(view), "V+ V  V+ V ");
    EXPECT_EQ(view->VisibleRows, 4);
}

TEST_F(IndexTest, WrappedGroupTitleStaysWholeWhenToggled) {
    // Room for four characters: the group's title takes two rows.
    IndexView* view =
        LaidOut({0, 0, 60, 200},
                {{0x8001, 0xC1, 1, "abcd efgh"}, {0x4001, 0x81, 2, "ab"}, {0x4002, 0x81, 2, "ab"}});
    // Both title rows carry the open bit, and a toggle must change them together, whichever of the
    // two it is given.
    ASSERT_EQ(Shown(view), "V+ V+ V  V ");
    EXPECT_EQ(ToggleGroup(view, 0), -1);
    EXPECT_EQ(Shown(view), "V  V  -  - ");
    EXPECT_EQ(ToggleGroup(view, 1), -1) << "a tap on the title's second row";
    EXPECT_EQ(Shown(view), "V+ V+ V  V ");
}

TEST_F(IndexTest, ScrollingStopsAtBothEnds) {
    std::vector<Rec> records;
    for (int i = 0; i < 18; ++i) records.push_back({std::uint16_t(0x4001 + i), 0x81, 1, "ab"});
    IndexView* view = LaidOut({0, 0, 200, 160}, records);
    ASSERT_EQ(view->MaxTopRow, 8);
    // A paint stores the number of rows it drew, so a negative value survives only if no paint
    // ran.
    view->PaintedRows = -7;
    EXPECT_EQ(ScrollIndex(view, -1), 1);
    EXPECT_EQ(view->TopRow, 0);
    EXPECT_EQ(view->PaintedRows, -7) << "not repainted";
    view->TopRow = 6;
    // 6 + 5 is 11, which is cut to MaxTopRow, 18 - 10 = 8. The view still moved, so the result is
    // 0 and the ten rows from 8 on are painted; 1 means that nothing moved.
    EXPECT_EQ(ScrollIndex(view, 5), 0);
    EXPECT_EQ(view->TopRow, 8);
    EXPECT_EQ(view->PaintedRows, 10);
    EXPECT_EQ(ScrollIndex(view, -100), 0);
    EXPECT_EQ(view->TopRow, 0);
}

}  // namespace
