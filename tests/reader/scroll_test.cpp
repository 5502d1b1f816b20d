// Scrolling arithmetic, the gutter-widened hit test and tap paging in both zone modes.
#include "reader/scroll.h"

#include <gtest/gtest.h>

#include "reader/layout.h"
#include "tests/reader/view_fixture.h"

namespace {

using reader_test::MakeDocument;
using reader_test::Rec;
using reader_test::ViewTest;

// Each test compares the returned code as well as the resulting TopRow, since a refused move and a
// performed one differ in both.
class ScrollTest : public ViewTest {
  protected:
    // Sets the three row fields by hand and lays out no article, so the numbers are free of any
    // font or text. Such a view has no document to draw, so it suits calls made with painting off.
    ArticleView* Rows(int displayRows, int maxTopRow, int topRow) {
        ArticleView* view = MakeView({0, 0, 100, 100}, 20);
        view->DisplayRows = static_cast<std::uint16_t>(displayRows);
        view->MaxTopRow = static_cast<std::uint16_t>(maxTopRow);
        view->TopRow = static_cast<std::uint16_t>(topRow);
        return view;
    }
};

TEST_F(ScrollTest, ScrollRowsWithoutPainting) {
    // In these rows result 1 means TopRow stayed where it was and 3 means it moved with painting
    // off.
    struct Case {
        int topRow;
        int delta;
        // With 1, a forward move from MaxTopRow or beyond is refused: 99 + 14 stays at 99. With 0,
        // a move that ends within DisplayRows is allowed even there: 95 + 3 gives 98.
        int clamp;
        int result;
        int after;
    };
    // DisplayRows 100, MaxTopRow 90.
    const Case cases[] = {
        {0, -5, 1, 1, 0},    // above the start: stays, nothing painted
        {85, 14, 1, 3, 99},  // may end between MaxTopRow and the end
        {99, 14, 1, 1, 99},  // forward from beyond MaxTopRow does nothing
        {99, -14, 1, 3, 85}, {90, 1, 1, 1, 90},
        {89, 20, 1, 3, 90},  // past the end lands on MaxTopRow
        {50, 0, 1, 1, 50},   // a delta of 0 never moves or repaints
        {95, 3, 0, 3, 98},   // without clamp a move within the rows is free
        {95, 10, 0, 1, 95},  // but past the end the MaxTopRow rule holds
        {10, -30, 0, 3, 0},
    };
    for (const Case& c : cases) {
        ArticleView* view = Rows(100, 90, c.topRow);
        EXPECT_EQ(ScrollRows(view, c.delta, 0, c.clamp), c.result)
            << "from " << c.topRow << " by " << c.delta;
        EXPECT_EQ(view->TopRow, c.after) << "from " << c.topRow << " by " << c.delta;
    }
    EXPECT_EQ(ScrollRows(nullptr, 1, 1, 1), -1);
}

TEST_F(ScrollTest, ScrollRowsPaintsWhenMoved) {
    ArticleView* view = MakeView({0, 0, 100, 100}, 20);
    // Eight 20-pixel lines in a 100-pixel view: five fit, so from row 2 there is still a full page
    // to paint.
    ASSERT_EQ(LayoutArticle(view, MakeDocument(std::vector<Rec>(8, Rec{0x31, 0, "aa"})), 0), 0);
    EXPECT_EQ(ScrollRows(view, 2, 1, 1), 0);
    EXPECT_EQ(view->TopRow, 2);
    EXPECT_EQ(view->PaintedRows, 5);
    // A value no paint of this view could produce, so it survives only if the delta of 0 skips
    // painting.
    view->PaintedRows = 77;
    EXPECT_EQ(ScrollRows(view, 0, 1, 1), 1);
    EXPECT_EQ(view->PaintedRows, 77) << "not painted";
}

TEST_F(ScrollTest, HitTestWidenedByTheGutter) {
    ArticleView* view = MakeView({10, 20, 210, 120}, 20);  // x 10..210, y 20..120
    gApp.SurroundingGutter = 5;
    struct Case {
        int x;
        int y;
        int hit;
    };
    // Both edges count as hits: x runs from 10 - 5 = 5 to 210 + 5 = 215, and y from 20 - 5 = 15 to
    // 120, the view's own bottom without the gutter.
    const Case cases[] = {
        {5, 50, 1},   {4, 50, 0},   {215, 50, 1}, {216, 50, 0},  // left and right gutters
        {50, 15, 1},  {50, 14, 0},                               // the gutter above
        {50, 120, 1}, {50, 121, 0},                              // none below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitArticleView(view, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(ScrollTest, TapPaging) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        int painted;
        int x;
        int y;
        int result;
        int after;  // from TopRow 50
    };
    const std::uint32_t vertical = DefaultFlags;  // zones vertical, page less one
    const std::uint32_t horizontal = DefaultFlags & ~TapZonesVertical;
    // The field is cleared before its new value is put in; otherwise bits left from the default
    // would mix with it.
    const std::uint32_t half = (DefaultFlags & ~TapPageField) | 0x2000000;
    // With 10 rows painted, a page less one is 9 (50 to 41 or 59) and half a page is 5 (50 to 55).
    // With one row painted both formulas give 0, yet the tap still moves by one row.
    const Case cases[] = {
        {"upper half pages back", vertical, 10, 50, 40, 1, 41},
        {"lower half pages forward", vertical, 10, 50, 80, 1, 59},
        {"exactly the middle pages forward", vertical, 10, 50, 70, 1, 59},
        {"left half pages back", horizontal, 10, 109, 40, 1, 41},
        {"right half, from the centre on, forward", horizontal, 10, 110, 40, 1, 59},
        {"half a page", half, 10, 50, 80, 1, 55},
        {"field value 4 is half a page too", (DefaultFlags & ~TapPageField) | 0x4000000, 10, 50, 80,
         1, 55},
        {"field value 3 is a page less one", (DefaultFlags & ~TapPageField) | 0x3000000, 10, 50, 80,
         1, 59},
        {"one painted row: one row", vertical, 1, 50, 80, 1, 51},
        {"one painted row, half a page: one row", half, 1, 50, 80, 1, 51},
        {"nothing painted yet: one row", vertical, 0, 50, 80, 1, 51},
        {"tap paging off", DefaultFlags & ~TapPagingOn, 10, 50, 80, 0, 50},
        {"outside the view", vertical, 10, 50, 200, 0, 50},
    };
    for (const Case& c : cases) {
        ArticleView* view = MakeView({10, 20, 210, 120}, 20);  // middle y 70, centre x 110
        // Starting at 50 with these limits, no step in the table reaches row 0 or MaxTopRow, so
        // the result shows the page step alone.
        view->DisplayRows = 100;
        view->MaxTopRow = 90;
        view->TopRow = 50;
        view->PaintedRows = c.painted;
        gApp.Flags = c.flags;
        EXPECT_EQ(TapPage(nullptr, view, c.x, c.y, 0), c.result) << c.name;
        EXPECT_EQ(view->TopRow, c.after) << c.name;
    }
}

// The second argument is the field's value in place, and the last two are the values that select
// half a page. Half of 11 rounds down to 5; other values give 11 - 1 = 10.
TEST_F(ScrollTest, PageStepByField) {
    EXPECT_EQ(PageStep(11, 0x200000, 0x200000, 0x400000), 5);
    EXPECT_EQ(PageStep(11, 0x400000, 0x200000, 0x400000), 5);
    EXPECT_EQ(PageStep(11, 0x100000, 0x200000, 0x400000), 10);
    EXPECT_EQ(PageStep(11, 0x000000, 0x200000, 0x400000), 10);
}

}  // namespace
