// Drawing without text, against a memory bitmap: Rectangle's edges, FillRect, pens, the
// selection rules of SelectObject/DeleteObject, GetObjectW and the context's colour state.
#include <climits>

#include "platform/gdi/internal/gdi_objects.h"
#include "tests/platform/platform_fixture.h"

namespace {

// Draws through the public GDI calls into a 12 by 10 memory bitmap and compares the result as rows
// of characters, so a failure shows the picture itself. Most tests share the fixture's context and
// have to leave dc_, bitmap_ and old_ in a state that TearDown can undo. Other tests check the
// bookkeeping around drawing: which object a selection returns, when a deletion is refused and
// what a stale handle does. One test builds a DeviceContext by hand, to set an origin directly.
class GdiTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(nullptr, 12, 10);
        // A memory context draws into whatever bitmap is selected. The one it had before is kept
        // so that TearDown can put it back.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, 12, 10};
        // The expected pictures use '.' for untouched pixels, so the bitmap has to start out
        // white.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void TearDown() override {
        // The order matters: a bitmap that is still selected can't be deleted, so the old one goes
        // back in first, and the context goes after that.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        PlatformTest::TearDown();
    }
    // The bitmap as rows of characters: '#' black, '.' white, 'r' red, '?' anything else.
    std::vector<std::string> Picture() {
        std::vector<std::string> rows;
        for (int y = 0; y < 10; ++y) {
            std::string row;
            for (int x = 0; x < 12; ++x) {
                // GetPixel reads back through the same context, so the picture shows what was
                // stored in the bitmap. An unexpected colour appears as '?' instead of passing for
                // a known one.
                const COLORREF c = GetPixel(dc_, x, y);
                row += c == RGB(0, 0, 0)         ? '#'
                       : c == RGB(255, 255, 255) ? '.'
                       : c == RGB(255, 0, 0)     ? 'r'
                                                 : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

TEST_F(GdiTest, RectangleOutlinesInThePenAndFillsInTheBrush) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc_, red);
    // Right and bottom are exclusive, so the shape covers columns 1 to 5 and rows 1 to 4. The
    // default black pen takes the outer ring and leaves the brush columns 2 to 4 of rows 2 and 3.
    Rectangle(dc_, 1, 1, 6, 5);
    // The brush has to leave the context before it is deleted, because deleting a selected object
    // is refused.
    SelectObject(dc_, oldBrush);
    DeleteObject(red);
    const std::vector<std::string> expected = {"............",  //
                                               ".#####......",  //
                                               ".#rrr#......",  //
                                               ".#rrr#......",  //
                                               ".#####......",  //
                                               "............", "............", "............",
                                               "............", "............"};
    EXPECT_EQ(Picture(), expected);
}

TEST_F(GdiTest, RectangleShapesByPen) {
    struct Case {
        const char* name;
        HPEN pen;
        std::vector<std::string> rows;  // the first five rows
    };
    HPEN wide = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    // With the null pen, the 5 by 4 shape shrinks to 4 by 3 pixels. The wide pen gets a 5 by 5
    // shape, where a border two pixels thick on each side leaves just the centre pixel at column
    // 3, row 3 for the brush.
    const Case cases[] = {
        {"null pen leaves the right column and bottom row",
         static_cast<HPEN>(GetStockObject(NULL_PEN)),
         {"............", ".rrrr.......", ".rrrr.......", ".rrrr.......", "............"}},
        {"width 2 draws inside",
         wide,
         {"............", ".#####......", ".#####......", ".##r##......", ".#####......"}},
    };
    for (const Case& c : cases) {
        RECT all{0, 0, 12, 10};
        // Both cases draw into the same bitmap, so the previous picture is wiped first.
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ ob = SelectObject(dc_, red);
        HGDIOBJ op = SelectObject(dc_, c.pen);
        Rectangle(dc_, 1, 1, 6, c.pen == wide ? 6 : 5);
        SelectObject(dc_, ob);
        SelectObject(dc_, op);
        DeleteObject(red);
        std::vector<std::string> got = Picture();
        // The wide shape also covers row 5, which is dropped here. The table compares rows 0 to 4.
        got.resize(5);
        EXPECT_EQ(got, c.rows) << c.name;
    }
    // The loop has put the earlier pen back by now, so the wide pen is free to be deleted.
    DeleteObject(wide);
}

TEST_F(GdiTest, FillRectIsRightAndBottomExclusiveAndClipped) {
    // The rectangle reaches beyond the 12 by 10 bitmap on both sides, so just columns 10 and 11 of
    // rows 8 and 9 are painted.
    RECT r{10, 8, 20, 20};
    FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const std::vector<std::string> rows = Picture();
    EXPECT_EQ(rows[7], "............");
    EXPECT_EQ(rows[8], "..........##");
    EXPECT_EQ(rows[9], "..........##");
    // Column 12 is the first one past the right edge, and reading it gives CLR_INVALID, not a
    // colour.
    EXPECT_EQ(GetPixel(dc_, 12, 9), CLR_INVALID);
}

// A context whose origin is moved (as a child window's is) takes rectangles anywhere in the
// int range; moving them by the origin never wraps them round.
TEST(GdiFar, RectanglesAtTheEndsOfTheIntRangeKeepTheirArea) {
    struct Case {
        const char* name;
        RECT rect;
        POINT origin;
        int filled;
    };
    // In the second case the right edge would overflow when 1 is added, while the bottom moves
    // from 4 to 5, which gives 5 full rows of 12. In the third, INT_MIN + INT_MAX is -1 and the
    // right edge becomes 3, so columns 0 to 2 of two rows remain.
    const Case cases[] = {
        {"everything", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {5, 3}, 12 * 10},
        {"to the far right", {-10, -10, INT_MAX, 4}, {1, 1}, 12 * 5},
        {"far left, brought back", {INT_MIN, 0, INT_MIN + 4, 2}, {INT_MAX, 0}, 3 * 2},
    };
    for (const Case& c : cases) {
        Surface surface;
        surface.Resize(12, 10);
        // The context is put together by hand, without CreateCompatibleDC, so that the origin can
        // be set. The surface is declared before it and outlives it.
        DeviceContext dc;
        dc.surface = &surface;
        dc.clip = RECT{0, 0, 12, 10};
        dc.origin = c.origin;
        FillRect(&dc, &c.rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        int filled = 0;
        // Black is stored as 0, so this counts painted pixels. It depends on Resize leaving the
        // new pixels at some other value.
        for (std::uint32_t p : surface.pixels) filled += p == 0;
        EXPECT_EQ(filled, c.filled) << c.name;
    }
}

TEST_F(GdiTest, LineToStopsBeforeItsEnd) {
    MoveToEx(dc_, 0, 0, nullptr);
    // The first line covers columns 0 to 3 and moves the current position to (4, 0). The second
    // starts there and covers rows 0 to 2, so (4, 3) stays white.
    LineTo(dc_, 4, 0);
    LineTo(dc_, 4, 3);
    const std::vector<std::string> rows = Picture();
    EXPECT_EQ(rows[0], "#####.......");  // the corner comes from the second segment
    EXPECT_EQ(rows[1], "....#.......");
    EXPECT_EQ(rows[2], "....#.......");
    EXPECT_EQ(rows[3], "............");
}

TEST_F(GdiTest, SelectObjectGivesThePreviousOfEachKind) {
    HBRUSH a = CreateSolidBrush(RGB(1, 2, 3));
    HPEN p = CreatePen(PS_SOLID, 0, RGB(4, 5, 6));
    HGDIOBJ stockBrush = GetStockObject(WHITE_BRUSH);
    // Brush and pen have separate places in the context, so selecting a pen gives back the
    // previous pen even though a brush was selected in between. The stock brush and pen show what
    // a new context starts with.
    EXPECT_EQ(SelectObject(dc_, a), stockBrush);
    EXPECT_EQ(SelectObject(dc_, p), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc_, stockBrush), a);
    EXPECT_EQ(SelectObject(dc_, GetStockObject(BLACK_PEN)), p);
    // Both deletions succeed because the stock objects have taken their places again.
    EXPECT_TRUE(DeleteObject(a));
    EXPECT_TRUE(DeleteObject(p));
}

// A font of the text code's kind, as far as selection is concerned.
struct FakeFont : GdiObject {
    FakeFont() : GdiObject(GdiKind::Font) {}
    // Reports no data for GetObjectW. The selection test does not need any.
    int Describe(int, void*) const override { return 0; }
};

TEST_F(GdiTest, FontsSwapAndTheDefaultFontComesBack) {
    // The handle is the one thing kept from the new object. DeleteObject on that handle ends its
    // life, so the test deletes both fonts through their handles.
    HGDIOBJ f = (new FakeFont)->handle;
    HGDIOBJ first = SelectObject(dc_, f);
    EXPECT_EQ(first, PlatformDefaultFont()) << "selecting it back must restore the default";
    EXPECT_FALSE(DeleteObject(f)) << "a selected font must not be deleted";
    // Selecting the font that is already in place returns that same font. The later successful
    // delete shows that it did not leave an extra hold behind.
    EXPECT_EQ(SelectObject(dc_, f), f);
    HGDIOBJ g = (new FakeFont)->handle;
    EXPECT_EQ(SelectObject(dc_, g), f);
    EXPECT_TRUE(DeleteObject(f));
    EXPECT_EQ(SelectObject(dc_, nullptr), nullptr);  // a null object is refused
    // Getting g back here shows that the refused null selection changed nothing.
    EXPECT_EQ(SelectObject(dc_, first), g);
    SelectObject(dc_, g);
    DeleteDC(dc_);  // deleting the context releases its font
    EXPECT_TRUE(DeleteObject(g));
    // TearDown still expects a live context holding the bitmap, so both are set up again. The
    // bitmap can be selected anew because deleting the old context released it too, and old_ now
    // belongs to the new context.
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
}

TEST_F(GdiTest, DeleteObjectRefusesSelectedObjectsAndIgnoresStock) {
    HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
    SelectObject(dc_, b);
    HDC second = CreateCompatibleDC(nullptr);
    // Unlike a bitmap, a brush may be selected into several contexts at once. It can be deleted
    // when the last of them has let go, whether by another selection or by DeleteDC.
    SelectObject(second, b);
    EXPECT_FALSE(DeleteObject(b));
    SelectObject(dc_, GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(b)) << "still selected in the second context";
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(b));
    // Deleting a stock object reports success but has no effect, so the stock brush can still be
    // fetched afterwards. An unknown stock index gives null.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    EXPECT_EQ(GetStockObject(9999), nullptr);
}

TEST_F(GdiTest, ABitmapSelectsIntoOneContextAtATime) {
    HDC other = CreateCompatibleDC(nullptr);
    // The fixture's context already holds this bitmap, so the second context is refused. The
    // bitmap stays where it was, which is also why it can't be deleted.
    EXPECT_EQ(SelectObject(other, bitmap_), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap_));
    DeleteDC(other);
}

TEST_F(GdiTest, GetObjectDescribesBrushesPensAndBitmaps) {
    HBRUSH b = CreateSolidBrush(RGB(10, 20, 30));
    LOGBRUSH lb{};
    EXPECT_EQ(GetObjectW(b, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    // A buffer too small for the whole structure gets 0, not a partial copy.
    EXPECT_EQ(GetObjectW(b, 2, &lb), 0);
    DeleteObject(b);
    BITMAP bm{};
    EXPECT_EQ(GetObjectW(bitmap_, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 12);
    EXPECT_EQ(bm.bmHeight, 10);
}

TEST_F(GdiTest, ColourStateGivesPreviousValues) {
    // Each setter returns the value it replaces, so these first calls also pin down the defaults:
    // black text on white, with an opaque background.
    EXPECT_EQ(SetTextColor(dc_, RGB(255, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(dc_), RGB(255, 0, 0));
    EXPECT_EQ(SetBkColor(dc_, RGB(0, 0, 255)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(dc_, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
    EXPECT_EQ(GetDeviceCaps(dc_, LOGPIXELSY), 96);
}

class DpiScreen : public HeadlessScreen {
  public:
    // 192 is twice the 96 that the fixture's own screen reports, so a fixed value in GetDeviceCaps
    // could not pass both tests.
    int Dpi() const override { return 192; }
};

TEST_F(GdiTest, LogPixelsComesFromTheBackend) {
    DpiScreen screen;
    SetScreenBackend(&screen);
    EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSY), 192);
    // The fixture's screen goes back in before the local one is destroyed at the end of the test,
    // so the platform is not left pointing at it.
    SetScreenBackend(&screen_);
}

// A deleted handle names nothing: a second DeleteObject is refused instead of freeing the
// object again, and the old handle never reaches an object made after it (which may well sit
// where the deleted one was).
TEST_F(GdiTest, ADeletedHandleIsRefusedEvenAfterItsMemoryIsReused) {
    // Whether a new brush lands on freed memory is up to the allocator, so the test repeats to
    // give that many chances to happen.
    for (int round = 0; round < 20; ++round) {
        HBRUSH old = CreateSolidBrush(RGB(1, 2, 3));
        ASSERT_TRUE(DeleteObject(old));
        HBRUSH next = CreateSolidBrush(RGB(4, 5, 6));
        ASSERT_NE(next, old) << "round " << round;
        EXPECT_FALSE(DeleteObject(old)) << "a second delete must be refused";
        EXPECT_EQ(GetObjectType(old), 0u);
        // Each call that takes a handle must refuse the stale one in its own way: FALSE from
        // DeleteObject, type 0, a null selection and a size of 0.
        EXPECT_EQ(SelectObject(dc_, old), nullptr);
        LOGBRUSH lb{};
        EXPECT_EQ(GetObjectW(old, sizeof lb, &lb), 0);
        // The new brush is read after all the calls on the old handle, so a stale delete that had
        // hit it would show up here.
        ASSERT_EQ(GetObjectW(next, sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbColor, RGB(4, 5, 6)) << "the new brush survived the stale delete";
        EXPECT_TRUE(DeleteObject(next));
    }
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
}

}  // namespace
