// The main window procedure in one process, on a real window of the layer with the stored
// articles: what each message returns, the view's place for each gutter, the dialog size, and
// the window-position and 1023 rules that end the program.
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "platform/api.h"
#include "platform/screen_backend.h"
#include "reader/article_view.h"
#include "reader/banner.h"
#include "state/app_state.h"
#include "tests/support/user_folder_fixture.h"

namespace {

constexpr WCHAR kTestClass[] = u"Reader Main Window Test";

class MainWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = MainWindowProc;
        wc.lpszClassName = kTestClass;
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() { UnregisterClassW(kTestClass, nullptr); }

    void SetUp() override {
        ASSERT_FALSE(config_.Path().empty());
        ResetApp();
    }

    // A fresh global record, as at the start of a run.
    static void ResetApp() {
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        gApp.Lesson = 1;
        const char16_t face[] = u"DejaVu Sans";
        std::memcpy(gApp.Font.FaceName, face, sizeof(face));
        gApp.Font.Size = 16;
        gApp.Font.CodeBase = 1488;
    }
    void TearDown() override {
        if (window_ && IsWindow(window_)) DestroyWindow(window_);
        // Drain the quit message the shut-down posted.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        gApp = AppState{};
        SetScreenSize(240, 320);  // the size the layer starts with
    }

    HWND Open(int gutter, int width = 240, int height = 320) {
        gApp.SurroundingGutter = gutter;
        window_ = CreateWindowExW(0, kTestClass, kTestClass, WS_POPUP | WS_VISIBLE, 0, 0, width,
                                  height, nullptr, nullptr, nullptr, nullptr);
        return window_;
    }

    testsupport::TemporaryUserFolder config_{"XDG_CONFIG_HOME", "pelmora-main-window"};
    HWND window_ = nullptr;
};

TEST_F(MainWindowTest, CreationShowsTheArticle) {
    HWND window = Open(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(gApp.MainWindow, window);
    ArticleView* view = gApp.View;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Document, nullptr) << "article 1 loaded";
    EXPECT_GT(view->LineCount, 10);
    EXPECT_EQ(view->Lines[0].Attributes, 0xDC) << "the title first";
}

TEST_F(MainWindowTest, MessageResults) {
    HWND window = Open(0);
    ASSERT_NE(gApp.View, nullptr);
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT result;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_RETURN, 0},
        {WM_KEYDOWN, VK_PRIOR, 0},
        {WM_KEYDOWN, VK_NEXT, 0},
        {WM_KEYDOWN, VK_UP, 0},
        {WM_KEYDOWN, VK_DOWN, 0},
        {WM_KEYDOWN, VK_LEFT, 0},
        {WM_KEYDOWN, VK_RIGHT, 0},
        {WM_KEYDOWN, 'A', 1},
        {WM_KEYDOWN, VK_HOME, 0},
        {WM_KEYDOWN, VK_END, 0},
        {WM_KEYDOWN, VK_SPACE, 0},
        {WM_KEYDOWN, VK_ESCAPE, 1},
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, 8, 1},
        {WM_PAINT, 0, 0},
        {WM_HELP, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessageW(window, c.message, c.wParam, 0), c.result)
            << "message 0x" << std::hex << c.message << " wParam 0x" << c.wParam;
    }
}

struct GutterCase {
    int gutter;
    int left, top, right, bottom;  // of the view, with cx the client width
};

std::ostream& operator<<(std::ostream& os, const GutterCase& c) {
    return os << "gutter " << c.gutter;
}

class GutterTest : public MainWindowTest, public ::testing::WithParamInterface<GutterCase> {};

// The client is 240 x 320 less the scroll bar (cx 0 below stands for its width) and the command
// bar at the top. A gutter whose double is not less than an extent leaves that extent whole.
TEST_P(GutterTest, ViewPlace) {
    const GutterCase c = GetParam();
    const int cx = 240 - GetSystemMetrics(SM_CXVSCROLL);
    gApp.SurroundingGutter = c.gutter;
    window_ = CreateWindowExW(0, kTestClass, kTestClass, WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0,
                              240, 320, nullptr, nullptr, nullptr, nullptr);
    ArticleView* view = gApp.View;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Left, c.left);
    EXPECT_EQ(view->Top, CommandBar_Height(gApp.CommandBar) + c.top) << "below the command bar";
    EXPECT_EQ(view->Left + view->Width, cx + c.right);
    EXPECT_EQ(view->Top + view->Height, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(Gutters, GutterTest,
                         ::testing::Values(GutterCase{0, 0, 0, 0, 320},
                                           GutterCase{10, 10, 10, -10, 310},
                                           GutterCase{200, 0, 0, 0, 320}));

TEST_F(MainWindowTest, ResizeSetsDialogSizeAndLaysOutAgain) {
    HWND window = Open(10);
    ASSERT_NE(gApp.View, nullptr);
    MoveWindow(window, 0, 0, 200, 300, TRUE);
    EXPECT_EQ(gApp.DialogHeight, 300 - 30);
    EXPECT_EQ(gApp.DialogWidth, 200 - 20);
    EXPECT_EQ(gApp.View->Width, 200 - 20);
    EXPECT_EQ(gApp.View->Height, 300 - 20 - CommandBar_Height(gApp.CommandBar))
        << "the command bar takes its height off the view";
    EXPECT_EQ(gApp.View->Left, 10) << "the view keeps its place";
    // The dialog width is the window's right edge, not its width, less the gutters.
    MoveWindow(window, 6, 0, 210, 300, TRUE);
    EXPECT_EQ(gApp.DialogWidth, 216 - 20);
}

// The bar is twice as tall on a screen whose short side passes 800 pixels: the view's top
// follows it both ways, so the bar never covers the title and no strip is left between them.
TEST_F(MainWindowTest, ViewTopFollowsTheBarAcrossAScaleStep) {
    HWND window = Open(10);
    ASSERT_NE(gApp.View, nullptr);
    const int smallBar = CommandBar_Height(gApp.CommandBar);
    struct Step {
        int width;
        int height;
    };
    for (const Step step : {Step{1080, 1920}, Step{240, 320}}) {
        SetScreenSize(step.width, step.height);
        MoveWindow(window, 0, 0, step.width, step.height, TRUE);
        const int bar = CommandBar_Height(gApp.CommandBar);
        EXPECT_EQ(gApp.View->Top, bar + 10) << step.width;
        EXPECT_EQ(gApp.View->Height, step.height - 20 - bar) << step.width;
        if (step.width == 1080) EXPECT_EQ(bar, 2 * smallBar) << "the scale did step";
    }
}

struct EndCase {
    const char* name;
    UINT message;
    UINT positionFlags;
    bool ends;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << c.name;
}

class EndTest : public MainWindowTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, Rule) {
    const EndCase c = GetParam();
    HWND window = Open(0);
    ASSERT_NE(gApp.View, nullptr);
    WINDOWPOS pos{};
    pos.hwnd = window;
    pos.flags = c.positionFlags;
    EXPECT_EQ(SendMessageW(window, c.message, 0, reinterpret_cast<LPARAM>(&pos)), 0);
    EXPECT_EQ(!IsWindow(window), c.ends);
    EXPECT_EQ(gApp.View == nullptr, c.ends) << "the shut-down destroyed the view";
}

INSTANTIATE_TEST_SUITE_P(
    Messages, EndTest,
    ::testing::Values(EndCase{"upper flag bits with SWP_NOACTIVATE", WM_WINDOWPOSCHANGED,
                              0x00010010, true},
                      EndCase{"upper flag bits alone", WM_WINDOWPOSCHANGED, 0x00010000, false},
                      EndCase{"SWP_NOACTIVATE alone", WM_WINDOWPOSCHANGED, 0x00000010, false},
                      EndCase{"message 1023", kCloseProgramMessage, 0, true}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::to_string(info.index); });

TEST_F(MainWindowTest, ScrollBarFollowsTheView) {
    struct Case {
        std::uint32_t flags;
        bool follows;
    };
    const Case cases[] = {{DefaultFlags, true},
                          {DefaultFlags & ~ScrollBarBits, false},
                          {(DefaultFlags & ~ScrollBarBits) | 0x80, true}};
    for (const Case& c : cases) {
        ResetApp();
        gApp.Flags = c.flags;
        HWND window = CreateWindowExW(0, kTestClass, kTestClass, WS_POPUP | WS_VISIBLE | WS_VSCROLL,
                                      0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gApp.View, nullptr);
        SendMessageW(window, WM_PAINT, 0, 0);
        SendMessageW(window, WM_KEYDOWN, VK_NEXT, 0);
        SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        info.nPage = 99;
        GetScrollInfo(window, SB_VERT, &info);
        const ArticleView* view = gApp.View;
        ASSERT_GT(view->TopRow, 1);
        if (c.follows) {
            EXPECT_EQ(info.nMax, view->MaxTopRow) << "flags 0x" << std::hex << c.flags;
            EXPECT_EQ(info.nPos, view->TopRow) << "flags 0x" << std::hex << c.flags;
            EXPECT_EQ(info.nMin, 0) << "flags 0x" << std::hex << c.flags;
            EXPECT_EQ(info.nPage, 0u) << "no page: the thumb reaches MaxTopRow itself";
        } else {
            EXPECT_EQ(info.nPos, 0) << "flags 0x" << std::hex << c.flags;
        }
        DestroyWindow(window);
    }
}

// With nothing painted (PaintedRows 0: a view shorter than a line, or a TopRow at the very end)
// a page less one row is -1, and with one row painted (the largest size in a low window) it is
// 0; the keys and page codes still move one row their own way, as taps, so the reader never
// sticks.
TEST_F(MainWindowTest, PageMovesOfAnEmptyOrOneRowPageMoveOneRow) {
    HWND window = Open(0);
    ASSERT_NE(gApp.View, nullptr);
    ArticleView* view = gApp.View;
    ASSERT_GT(view->MaxTopRow, 12);
    struct Case {
        UINT message;
        WPARAM wParam;
        int rows;
    };
    const Case cases[] = {{WM_KEYDOWN, VK_NEXT, 1},     {WM_KEYDOWN, VK_DOWN, 1},
                          {WM_KEYDOWN, VK_PRIOR, -1},   {WM_KEYDOWN, VK_UP, -1},
                          {WM_VSCROLL, SB_PAGEDOWN, 1}, {WM_VSCROLL, SB_PAGEUP, -1}};
    for (const int painted : {0, 1}) {
        for (const Case& c : cases) {
            view->TopRow = 10;
            view->PaintedRows = painted;
            SendMessageW(window, c.message, c.wParam, 0);
            EXPECT_EQ(view->TopRow, 10 + c.rows)
                << "message 0x" << std::hex << c.message << " wParam 0x" << c.wParam << " painted "
                << painted;
        }
    }
}

// Home and End go to the start and to MaxTopRow (also back from beyond it); Space and
// Shift+Space page as Page Down and Page Up.
TEST_F(MainWindowTest, DesktopKeys) {
    HWND window = Open(0);
    ASSERT_NE(gApp.View, nullptr);
    ArticleView* view = gApp.View;
    const int page = 9;  // PaintedRows 10, set before each key: painting changes it
    const int last = view->MaxTopRow;
    ASSERT_GT(page, 1);
    ASSERT_GT(last, page + 5);
    struct Case {
        UINT key;
        bool shift;
        int from;
        int to;
    };
    const Case cases[] = {{VK_HOME, false, 30, 0},         {VK_END, false, 3, last},
                          {VK_END, false, last + 2, last}, {VK_SPACE, false, 5, 5 + page},
                          {VK_SPACE, true, 5 + page, 5},   {VK_SPACE, true, 0, 0},
                          {VK_HOME, true, 30, 0}};
    for (const Case& c : cases) {
        view->TopRow = static_cast<std::uint16_t>(c.from);
        view->PaintedRows = page + 1;
        if (c.shift) InjectKey(VK_SHIFT, true);
        SendMessageW(window, WM_KEYDOWN, c.key, 0);
        if (c.shift) InjectKey(VK_SHIFT, false);
        EXPECT_EQ(view->TopRow, c.to) << "key 0x" << std::hex << c.key << " shift " << c.shift
                                      << std::dec << " from " << c.from;
    }
}

// The thumb's position is a signed 16-bit number: 0xFFFF is -1, above the first row, not 65535.
TEST_F(MainWindowTest, ThumbPositionsAreSigned) {
    HWND window = Open(0);
    ASSERT_NE(gApp.View, nullptr);
    ArticleView* view = gApp.View;
    ASSERT_GT(view->MaxTopRow, 12);
    struct Case {
        WPARAM wParam;
        int topRow;
    };
    const Case cases[] = {{(0xFFFFu << 16) | SB_THUMBTRACK, 0},
                          {(0x8000u << 16) | SB_THUMBPOSITION, 0},
                          {(12u << 16) | SB_THUMBTRACK, 12},
                          {(0u << 16) | SB_THUMBPOSITION, 0}};
    for (const Case& c : cases) {
        view->TopRow = 10;
        SendMessageW(window, WM_VSCROLL, c.wParam, 0);
        EXPECT_EQ(view->TopRow, c.topRow) << "wParam 0x" << std::hex << c.wParam;
    }
}

// DejaVu Sans keeps no Hebrew at the 8-bit bases' places, yet every base and Reverse setting
// shows article 1: laid out inside the view (a prefix column included), painted, paged, bannered.
TEST_F(MainWindowTest, EveryCodeBaseShowsArticleOneInsideTheView) {
    for (int codeBase : {1488, 128, 224, 97}) {
        for (bool reverse : {false, true}) {
            ResetApp();
            gApp.Font.CodeBase = codeBase;
            if (reverse) gApp.Flags |= ReverseBit;
            HWND window = Open(0);
            ArticleView* view = gApp.View;
            ASSERT_NE(view, nullptr);
            const std::string name =
                "base " + std::to_string(codeBase) + (reverse ? " reversed" : "");
            ASSERT_NE(view->Document, nullptr) << name;
            EXPECT_GT(view->LineCount, 10) << name;
            for (int i = 0; i < view->LineCount; ++i) {
                const LineEntry& e = view->Lines[i];
                const int prefixRight = (e.Attributes & RightToLeftBit) ? e.PrefixWidth : 0;
                EXPECT_GE(e.X - (e.PrefixWidth - prefixRight), view->Left) << name << " line " << i;
                EXPECT_LE(e.X + e.Width + prefixRight, view->Left + view->Width)
                    << name << " line " << i;
                EXPECT_GT(e.Height, 0) << name << " line " << i;
            }
            SendMessageW(window, WM_PAINT, 0, 0);
            EXPECT_GT(view->PaintedRows, 3) << name;
            SendMessageW(window, WM_KEYDOWN, VK_NEXT, 0);
            EXPECT_GT(view->TopRow, 0) << name;
            ShowTitleBanner(view);
            DestroyWindow(window);
        }
    }
}

// The background erase leaves the view to its own paint, which erases it, and fills only the
// gutters: a view painted over stays as it is until WM_PAINT, the gutters turn white.
TEST_F(MainWindowTest, EraseFillsTheGuttersAndLeavesTheViewToItsPaint) {
    HWND window = Open(6);
    ArticleView* view = gApp.View;
    ASSERT_NE(view, nullptr);
    HDC dc = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FillRect(dc, &client, black);
    EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    const int midY = view->Top + view->Height / 2;
    const int lastX = view->Left + view->Width - 1;
    EXPECT_EQ(GetPixel(dc, view->Left, midY), RGB(0, 0, 0)) << "the view is left alone";
    EXPECT_EQ(GetPixel(dc, lastX, view->Top), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, view->Left - 1, midY), RGB(255, 255, 255)) << "left gutter";
    EXPECT_EQ(GetPixel(dc, lastX + 1, midY), RGB(255, 255, 255)) << "right gutter";
    EXPECT_EQ(GetPixel(dc, view->Left, view->Top - 1), RGB(255, 255, 255)) << "above";
    EXPECT_EQ(GetPixel(dc, view->Left, view->Top + view->Height), RGB(255, 255, 255)) << "below";
    SendMessageW(window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    EXPECT_EQ(GetPixel(dc, lastX, view->Top + view->Height - 1), RGB(255, 255, 255))
        << "the paint erases the view";
}

TEST_F(MainWindowTest, PaintAndRedrawCountRows) {
    HWND window = Open(0);
    ASSERT_NE(gApp.View, nullptr);
    gApp.View->PaintedRows = 0;
    HDC dc = GetDC(window);
    SendMessageW(window, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);  // a context: no BeginPaint
    EXPECT_GT(gApp.View->PaintedRows, 3);
    gApp.View->PaintedRows = 0;
    RedrawView(nullptr);
    EXPECT_GT(gApp.View->PaintedRows, 3);
}

}  // namespace
