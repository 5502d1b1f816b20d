// Painting and composition: WM_ERASEBKGND and WM_PAINT from invalid regions, GetDC drawing
// outside WM_PAINT reaching the screenshot, children clipped to their rectangle, and
// top-level windows composed in z-order.
#include <filesystem>

#include "tests/platform/platform_fixture.h"

namespace {

using PaintTest = PlatformTest;

// RGB() puts red in the low byte, so RGB(255, 0, 0) is 0x000000FF as a COLORREF and has to reach
// the surface as 0x00FF0000, which is kRed.
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kRed = 0x00FF0000;  // surface pixels are 0x00RRGGBB
constexpr std::uint32_t kBlue = 0x000000FF;
constexpr std::uint32_t kBlack = 0x00000000;

// FillRect leaves out the right and bottom edges, so a fill of {5, 5, 15, 25} colours columns 5 to
// 14 and rows 5 to 24.
void Fill(HDC dc, RECT r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

TEST_F(PaintTest, EraseComesBeforePaintAndPaintValidates) {
    HWND w = MakeTop();
    Pump();
    const std::vector<UINT> seen = MessagesTo(w);
    const auto erase = std::find(seen.begin(), seen.end(), WM_ERASEBKGND);
    const auto paint = std::find(seen.begin(), seen.end(), WM_PAINT);
    ASSERT_NE(erase, seen.end());
    ASSERT_NE(paint, seen.end());
    // The log holds WM_PAINT first because the erase arrives nested, while the paint is still
    // being handled.
    EXPECT_LT(paint - seen.begin(), erase - seen.begin()) << "erase is sent from BeginPaint";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), WM_PAINT), 1);
    RECT u;
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    MessageLog().clear();
    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, FALSE);
    Pump();
    // The invalidation passed FALSE for erase, so BeginPaint has no reason to send WM_ERASEBKGND
    // and a single WM_PAINT is the whole log for w.
    EXPECT_EQ(MessagesTo(w), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(PaintTest, BeginPaintClipsToTheUpdateBox) {
    // Paints everything red; only the invalid box should change.
    RecHook() = [](HWND hwnd, UINT msg, WPARAM, LPARAM, bool* handled) -> LRESULT {
        if (msg != WM_PAINT) return 0;
        *handled = true;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Fill(dc, RECT{0, 0, 240, 320}, RGB(255, 0, 0));
        EndPaint(hwnd, &ps);
        return 0;
    };
    HWND w = MakeTop(0);
    ShowWindow(w, SW_SHOW);
    // Showing the window invalidates its whole client area; without this the update box would be
    // the full window and the red would spread past the small box.
    ValidateRect(w, nullptr);
    RECT box{10, 20, 30, 40};
    InvalidateRect(w, &box, FALSE);
    Pump();
    EXPECT_EQ(ScreenPixel(10, 20), kRed);
    EXPECT_EQ(ScreenPixel(29, 39), kRed);
    // The box {10, 20, 30, 40} ends before column 30 and row 40, so (29, 39) is its last pixel,
    // while (30, 39) and (9, 20) lie one column outside.
    EXPECT_EQ(ScreenPixel(30, 39), kWhite);
    EXPECT_EQ(ScreenPixel(9, 20), kWhite);
}

TEST_F(PaintTest, GetDcDrawingOutsidePaintAppearsInTheScreenshot) {
    HWND w = MakeTop();
    Pump();
    HDC dc = GetDC(w);
    Fill(dc, RECT{5, 5, 15, 25}, RGB(0, 0, 255));
    ReleaseDC(w, dc);
    const auto path = std::filesystem::path(testing::TempDir()) / "getdc.png";
    ASSERT_TRUE(SaveScreenshot(path.c_str()));
    Surface shot;
    ASSERT_TRUE(ReadPng(path.c_str(), &shot));
    EXPECT_EQ(shot.width, 240);
    EXPECT_EQ(shot.height, 320);
    EXPECT_EQ(shot.Row(5)[5], kBlue);
    EXPECT_EQ(shot.Row(24)[14], kBlue);
    EXPECT_EQ(shot.Row(25)[14], kWhite);
    EXPECT_EQ(shot.Row(24)[15], kWhite);
    // The same context stays usable for the window's whole life.
    EXPECT_EQ(GetDC(w), dc);
}

TEST_F(PaintTest, ChildDrawingIsClippedToTheChild) {
    HWND main = MakeTop();
    HWND child = MakeChild(main, {40, 50, 60, 70}, 1);
    Pump();
    HDC dc = GetDC(child);
    Fill(dc, RECT{-100, -100, 500, 500}, RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(40, 50), kRed);
    EXPECT_EQ(ScreenPixel(59, 69), kRed);
    EXPECT_EQ(ScreenPixel(39, 50), kWhite);
    EXPECT_EQ(ScreenPixel(60, 69), kWhite);
    EXPECT_EQ(ScreenPixel(59, 70), kWhite);
    // A grandchild is clipped by its parent too.
    HWND grand = MakeChild(child, {10, 10, 100, 100}, 2);
    Pump();
    Fill(GetDC(grand), RECT{0, 0, 100, 100}, RGB(0, 0, 255));
    // The grandchild starts at screen (50, 60) and would reach (140, 150) by its own size, but the
    // child ends at (60, 70), so (59, 69) is the last pixel it can colour.
    EXPECT_EQ(ScreenPixel(59, 69), kBlue);
    EXPECT_EQ(ScreenPixel(60, 69), kWhite);
}

TEST_F(PaintTest, AWindowUnderAnotherDoesNotShowThrough) {
    HWND main = MakeTop();
    HWND dialog = MakeTop(WS_VISIBLE, {20, 20, 120, 120}, main);
    Pump();
    Fill(GetDC(dialog), RECT{0, 0, 100, 100}, RGB(0, 0, 255));
    // The main window paints over its whole client area while the dialog is open.
    Fill(GetDC(main), RECT{0, 0, 240, 320}, RGB(255, 0, 0));
    // The dialog was drawn first and main later over the same area, so blue here shows that
    // stacking order decides, not drawing order.
    EXPECT_EQ(ScreenPixel(20, 20), kBlue);
    EXPECT_EQ(ScreenPixel(119, 119), kBlue);
    EXPECT_EQ(ScreenPixel(120, 119), kRed);
    EXPECT_EQ(ScreenPixel(19, 20), kRed);
    DestroyWindow(dialog);
    // What the main window drew under the dialog is its own and shows once the dialog goes.
    EXPECT_EQ(ScreenPixel(50, 50), kRed);
}

TEST_F(PaintTest, HiddenWindowsAndTheDesktop) {
    HWND w = MakeTop(0, {0, 0, 100, 100});
    EXPECT_EQ(ScreenPixel(50, 50), kBlack);
    ShowWindow(w, SW_SHOW);
    Pump();
    EXPECT_EQ(ScreenPixel(50, 50), kWhite);
    EXPECT_EQ(ScreenPixel(150, 150), kBlack);
    ShowWindow(w, SW_HIDE);
    // Read straight after the hide, with no Pump: the window has to leave the picture at once.
    EXPECT_EQ(ScreenPixel(50, 50), kBlack);
}

TEST_F(PaintTest, EraseUsesTheClassBrush) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    // Win32 lets a class name a system colour in place of a brush handle, encoded as the colour
    // index plus one so that index 0 is not mistaken for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNSHADOW + 1));
    wc.lpszClassName = u"GreyClass";
    RegisterClassW(&wc);
    HWND w = CreateWindowExW(0, u"GreyClass", u"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
    Pump();
    EXPECT_EQ(ScreenPixel(25, 25), 0x00808080u);
    DestroyWindow(w);
    UnregisterClassW(u"GreyClass", nullptr);
}

TEST_F(PaintTest, TheLoopPresentsOnlyWhenSomethingChanged) {
    MakeTop();
    Pump();
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    // The peek before this lets the loop present what creation and the first paint changed;
    // counting earlier would charge that to the next peek.
    const int before = screen_.presentCount;
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(screen_.presentCount, before);
    Fill(GetDC(GetMainWindow()), RECT{0, 0, 1, 1}, RGB(1, 2, 3));
    PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(screen_.presentCount, before + 1);
}

}  // namespace

namespace {

TEST_F(PaintTest, AParentPaintsBeforeTheChildrenItCovers) {
    HWND main = MakeTop();
    HWND child = MakeChild(main, {10, 10, 50, 50}, 1);
    HWND clipped = CreateWindowExW(0, u"Rec", u"", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
    HWND inner = MakeChild(clipped, {10, 10, 20, 20}, 2);
    Pump();
    MessageLog().clear();
    // Just the two parents are invalidated, so a WM_PAINT for child has to come from main having
    // painted over it.
    InvalidateRect(main, nullptr, TRUE);
    InvalidateRect(clipped, nullptr, TRUE);
    Pump();
    std::vector<HWND> painted;
    for (const Logged& l : MessageLog()) {
        if (l.msg == WM_PAINT) painted.push_back(l.hwnd);
    }
    // WS_CLIPCHILDREN keeps the parent off its children, so they need no repaint.
    EXPECT_EQ(std::count(painted.begin(), painted.end(), inner), 0);
    const auto parentAt = std::find(painted.begin(), painted.end(), main);
    const auto childAt = std::find(painted.begin(), painted.end(), child);
    ASSERT_NE(parentAt, painted.end());
    ASSERT_NE(childAt, painted.end());
    EXPECT_LT(parentAt, childAt);
}

TEST_F(PaintTest, ObjectsSelectedIntoADeadWindowsContextCanBeDeleted) {
    HWND w = MakeTop();
    HBRUSH b = CreateSolidBrush(RGB(1, 1, 1));
    SelectObject(GetDC(w), b);
    // The brush is still selected into the window's context, so the delete is refused; destroying
    // the window ends that selection, and the same call then succeeds.
    EXPECT_FALSE(DeleteObject(b));
    DestroyWindow(w);
    EXPECT_TRUE(DeleteObject(b));
}

}  // namespace

namespace {

TEST_F(PaintTest, TheWindowContextReachesTheNonClientArea) {
    // A frame of its own: a 20-px caption strip above the client area, painted in WM_NCPAINT.
    RecHook() = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) -> LRESULT {
        if (msg == WM_NCCALCSIZE) {
            // DefWindowProcW first turns the window rectangle behind lParam into the default
            // client rectangle; the 20 rows come off that result, so the order matters.
            DefWindowProcW(hwnd, msg, wParam, lParam);
            reinterpret_cast<RECT*>(lParam)->top += 20;
            *handled = true;
        } else if (msg == WM_NCPAINT) {
            RECT caption{0, 0, 80, 20};
            HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
            FillRect(GetWindowDC(hwnd), &caption, b);
            DeleteObject(b);
            *handled = true;
        }
        return 0;
    };
    HWND w = MakeTop(WS_VISIBLE, {30, 40, 110, 140});
    Pump();
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.bottom, 80);
    EXPECT_EQ(ScreenPixel(30, 40), kBlue);
    // The window context starts at the window's corner (30, 40), so the 80 by 20 strip covers
    // screen columns 30 to 109 and rows 40 to 59.
    EXPECT_EQ(ScreenPixel(109, 59), kBlue);
    EXPECT_EQ(ScreenPixel(109, 60), kWhite) << "the client area starts below the caption";
    // The client context cannot reach the caption.
    Fill(GetDC(w), RECT{0, -20, 80, 0}, RGB(255, 0, 0));
    // Client rows -20 to -1 are exactly the caption, so the red fill would land there if the clip
    // let it through.
    EXPECT_EQ(ScreenPixel(50, 50), kBlue);
}

}  // namespace

namespace {

TEST_F(PaintTest, ClipBoxesInClientCoordinates) {
    HWND main = MakeTop();
    HWND child = MakeChild(main, {200, 300, 260, 340}, 1);  // hangs off the screen's corner
    RECT box;
    // Of the child's 60 by 40 pixels the 240 by 320 screen shows 40 columns (240 - 200) and 20
    // rows (320 - 300), which is the box expected in the child's own coordinates.
    EXPECT_EQ(GetClipBox(GetDC(child), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 20);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(GetClipBox(GetDC(child), &box), NULLREGION);
}

}  // namespace
