// The static control: aligned text in its font, bitmaps named by the window text or set with
// STM_SETIMAGE (the control takes the bitmap's size), and transparency to the mouse.
#include <cstring>

#include "tests/platform/controls/controls_fixture.h"

namespace {

using StaticTest = ControlTest;

// Each control spans columns 10 to 70, 60 pixels, around 12 pixels of text. Left alignment starts
// the ink at 10, centring at 10 + (60 - 12) / 2 = 34, and right alignment at 70 - 12 = 58.
TEST_F(StaticTest, TextStandsWhereItsAlignmentSays) {
    struct Case {
        DWORD style;
        int firstInk;  // screen column of the first ink; the text "ab" is 12 pixels wide
    };
    for (const Case& c : {Case{SS_LEFT, 10}, Case{SS_CENTER, 34}, Case{SS_RIGHT, 58}}) {
        HWND s = Make(kStaticClass, u"ab", c.style, RECT{10, 10, 70, 30}, 5);
        ASSERT_NE(s, nullptr);
        Pump();
        const auto span = InkSpan(12, 0, 240);
        EXPECT_EQ(span.first, c.firstInk) << "style " << c.style;
        // The second column is inclusive, so 12 pixels of text end 11 after the first one.
        EXPECT_EQ(span.second, c.firstInk + 11) << "style " << c.style;
        // The next case puts a control with the same id in the same place, so this one has to be
        // gone first.
        DestroyWindow(s);
        Pump();
    }
}

TEST_F(StaticTest, NewTextAndFontAreDrawnAndTheFontIsGivenBack) {
    HWND s = Make(kStaticClass, u"a", SS_LEFT, RECT{0, 0, 100, 20}, 5, false);
    EXPECT_EQ(SendMessageW(s, WM_GETFONT, 0, 0), 0) << "no font of its own: the dialog font";
    SendMessageW(s, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont_), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(s, WM_GETFONT, 0, 0)), boxFont_);
    SetWindowTextW(s, u"abcd");
    Pump();
    // Four letters at 6 pixels each fill columns 0 to 23.
    EXPECT_EQ(InkSpan(3, 0, 100), (std::pair<int, int>{0, 23}));
    EXPECT_EQ(TextOf(s), u"abcd");
}

// A 24-bit bottom-up .bmp of w x h pixels, every pixel the colour (0x00RRGGBB).
std::vector<BYTE> SolidBmp(int w, int h, std::uint32_t rgb) {
    // Rows of a .bmp are padded to a multiple of 4 bytes: 7 pixels take 21 bytes, so the stride is
    // 24.
    const int stride = (w * 3 + 3) / 4 * 4;
    // The pixels start after a 14-byte file header and a 40-byte info header. A 7 x 5 bitmap takes
    // 54 + 24 * 5 = 174 bytes, and header fields not set below stay zero.
    std::vector<BYTE> b(54 + static_cast<std::size_t>(stride * h), 0);
    // Copies bytewise because offsets such as 2 and 10 are not aligned for a 32-bit store.
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    // A positive height is what marks the rows as bottom-up.
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            BYTE* p = &b[54 + static_cast<std::size_t>(y * stride + x * 3)];
            // The file stores blue first, so 0x0000FF becomes the bytes FF 00 00.
            p[0] = rgb & 0xFF;
            p[1] = (rgb >> 8) & 0xFF;
            p[2] = (rgb >> 16) & 0xFF;
        }
    }
    return b;
}

TEST_F(StaticTest, BitmapNamedByTheTemplateOrdinalIsLoadedAndSizesTheControl) {
    // The resource entry points into this buffer instead of holding a copy, so the buffer has to
    // live as long as the entry does.
    static const std::vector<BYTE> bmp = SolidBmp(7, 5, 0x0000FF);
    static const ResourceEntry entry{2 /* RT_BITMAP */, 931, bmp.data(), bmp.size()};
    RegisterResources(&entry, 1);
    // How a dialog template names a resource: 0xFFFF, then the id.
    const WCHAR ordinal[] = {0xFFFF, 931, 0};
    HWND s = Make(kStaticClass, ordinal, SS_BITMAP, RECT{20, 30, 120, 130}, 5);
    ASSERT_NE(s, nullptr);
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 7);
    EXPECT_EQ(r.bottom, 5);
    Pump();
    EXPECT_EQ(ScreenPixel(20, 30), 0x0000FFu);
    EXPECT_EQ(ScreenPixel(26, 34), 0x0000FFu);
    // The bitmap covers columns 20 to 26, so column 27 is the first one outside it and shows the
    // background, although the control was created 100 pixels wide.
    EXPECT_EQ(ScreenPixel(27, 34), 0xFFFFFFu);
    EXPECT_NE(SendMessageW(s, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);

    // "#n" names it too.
    HWND t = Make(kStaticClass, u"#931", SS_BITMAP, RECT{150, 30, 200, 80}, 6);
    GetClientRect(t, &r);
    EXPECT_EQ(r.right, 7);
    DestroyWindow(s);
    DestroyWindow(t);
    // Removed only after both controls are destroyed, and so that id 931 does not stay registered
    // for later tests.
    UnregisterResource(2, 931);
}

TEST_F(StaticTest, SetImageShowsTheNewBitmapAndGivesTheOldOneBack) {
    const std::uint32_t green[4 * 3] = {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00,
                                        0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00};
    HBITMAP first = CreateBitmap(4, 3, 1, 32, green);
    // Created without pixel data, since only its handle and its size are checked.
    HBITMAP second = CreateBitmap(9, 2, 1, 32, nullptr);
    HWND s = Make(kStaticClass, u"", SS_BITMAP, RECT{50, 50, 60, 60}, 5);
    // The control was created with empty text and so has no earlier image to return.
    EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(first)), 0);
    Pump();
    // The last pixel of the 4 x 3 bitmap placed at (50, 50).
    EXPECT_EQ(ScreenPixel(53, 52), 0x00FF00u);
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(SendMessageW(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(second)),
              reinterpret_cast<LRESULT>(first));
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 9);
    EXPECT_EQ(r.bottom, 2);
    DestroyWindow(s);
    // Both stay the caller's: the control frees neither.
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

// The tap at (40, 20) lies at (30, 10) within the plain control, so seeing 40 and 20 at the host
// shows that the message was sent in the parent's coordinates.
TEST_F(StaticTest, ATapGoesThroughToTheParentUnlessItNotifies) {
    HWND plain = Make(kStaticClass, u"plain", SS_LEFT, RECT{10, 10, 110, 30}, 5);
    HWND notify = Make(kStaticClass, u"notify", SS_LEFT | SS_NOTIFY, RECT{10, 50, 110, 70}, 6);
    ASSERT_TRUE(plain && notify);
    Pump();
    Tap(40, 20);
    ASSERT_EQ(HostEvents().size(), 1u);
    EXPECT_EQ(HostEvents()[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(HostEvents()[0].lParam), 40) << "in the parent's coordinates";
    EXPECT_EQ(GET_Y_LPARAM(HostEvents()[0].lParam), 20);
    // The first tap's button message would otherwise fail the loop at the end, which allows none
    // for the notifying control.
    HostEvents().clear();
    Tap(40, 60);
    EXPECT_EQ(Notifications(6), (std::vector<WORD>{STN_CLICKED}));
    for (const HostEvent& e : HostEvents()) EXPECT_NE(e.msg, WM_LBUTTONDOWN);
}

}  // namespace
