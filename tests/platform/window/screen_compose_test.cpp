// Composing the screen: into a picture the backend lends (of its own size and row stride), the
// only window drawn straight into it, and the memory a huge screen took coming back when the
// screen shrinks again.
#include <malloc.h>

#include <cstdint>
#include <vector>

#include "tests/platform/platform_fixture.h"
#include "tests/support/sanitizers.h"

namespace {

constexpr std::uint32_t kUntouched = 0xDEADBEEF;
constexpr std::uint32_t kRed = 0x00FF0000;
constexpr std::uint32_t kWhite = 0x00FFFFFF;
constexpr std::uint32_t kDesktop = 0x00000000;

// Lends a picture with padding at the end of every row, which the layer must never write.
class LendingScreen : public HeadlessScreen {
  public:
    LendingScreen(int width, int height, int pad)
        : width_(width),
          height_(height),
          stride_(width + pad),
          pixels_(static_cast<std::size_t>(stride_) * height, kUntouched) {}
    bool LendPicture(PixelTarget* target) override {
        *target = PixelTarget{pixels_.data(), width_, height_, stride_};
        return true;
    }
    void PresentLent(const RECT& dirty) override {
        ++lentPresents;
        lastDirty = dirty;
    }
    void Present(const Surface& composed, const RECT& dirty) override {
        ++ownPresents;
        HeadlessScreen::Present(composed, dirty);
    }
    std::uint32_t At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * stride_ + x];
    }
    bool PaddingUntouched() const {
        for (int y = 0; y < height_; ++y) {
            for (int x = width_; x < stride_; ++x) {
                if (At(x, y) != kUntouched) return false;
            }
        }
        return true;
    }

    int lentPresents = 0;
    int ownPresents = 0;
    RECT lastDirty{};

  private:
    int width_;
    int height_;
    int stride_;
    std::vector<std::uint32_t> pixels_;
};

LRESULT PaintRedSquare(HWND hwnd, UINT msg, WPARAM, LPARAM, bool* handled) {
    if (msg != WM_PAINT) return 0;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r{10, 10, 50, 50};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    *handled = true;
    return 0;
}

// Fills r of the window through GetDC, as drawing outside WM_PAINT does.
void FillThroughGetDc(HWND hwnd, RECT r, COLORREF color) {
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ScreenComposeTest : public PlatformTest {
  protected:
    // Installs the screen and shows a window painting the red square on it, drawn and presented.
    HWND ShowRedSquareOn(LendingScreen* lending) {
        lending->echo = false;
        SetScreenBackend(lending);
        RecHook() = PaintRedSquare;
        HWND top = MakeTop();
        if (top != nullptr) UpdateWindow(top);
        Pump();
        return top;
    }
};

// The only window, filling a picture lent row for row, is drawn straight into it: what it draws
// is there before any present, and the present sends only that part. A second window shown over
// it has the screen composed again, the first keeping every pixel it drew, and once it is gone
// the first is drawn into the picture again. Taking the picture back (the backend's window is
// resized) leaves the window what it drew.
TEST_F(ScreenComposeTest, TheOnlyWindowIsDrawnStraightIntoTheLentPicture) {
    constexpr std::uint32_t kBlue = 0x000000FF;
    LendingScreen lending(240, 320, 0);
    HWND top = ShowRedSquareOn(&lending);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(lending.lentPresents, 1);
    EXPECT_TRUE(SameRect(lending.lastDirty, RECT{0, 0, 240, 320}));
    EXPECT_EQ(lending.At(20, 20), kRed);

    FillThroughGetDc(top, RECT{100, 200, 120, 210}, RGB(0, 0, 255));
    EXPECT_EQ(lending.At(105, 205), kBlue);
    Pump();
    EXPECT_EQ(lending.lentPresents, 2);
    EXPECT_TRUE(SameRect(lending.lastDirty, RECT{100, 200, 120, 210}));

    RecHook() = nullptr;
    HWND over = MakeTop(WS_VISIBLE, RECT{0, 0, 60, 60});
    ASSERT_NE(over, nullptr);
    Pump();
    EXPECT_EQ(lending.At(20, 20), kWhite);  // the second window's own white
    EXPECT_EQ(lending.At(105, 205), kBlue);
    EXPECT_TRUE(SameRect(lending.lastDirty, RECT{0, 0, 240, 320}));
    FillThroughGetDc(top, RECT{150, 250, 160, 260}, RGB(0, 0, 255));
    EXPECT_EQ(lending.At(155, 255), kWhite);  // drawn in the window's own memory meanwhile
    Pump();
    EXPECT_EQ(lending.At(155, 255), kBlue);

    DestroyWindow(over);
    Pump();
    EXPECT_EQ(lending.At(20, 20), kRed);
    FillThroughGetDc(top, RECT{0, 0, 5, 5}, RGB(0, 0, 255));
    EXPECT_EQ(lending.At(2, 2), kBlue);

    ReclaimLentPicture();
    FillThroughGetDc(top, RECT{30, 30, 40, 40}, RGB(0, 0, 255));
    EXPECT_EQ(lending.At(35, 35), kRed);
    const Surface& own = ComposeScreen();
    EXPECT_EQ(own.Row(35)[35], kBlue);
    EXPECT_EQ(own.Row(2)[2], kBlue);
    EXPECT_EQ(own.Row(205)[105], kBlue);
    EXPECT_EQ(own.Row(20)[20], kRed);
    DestroyWindow(top);
    SetScreenBackend(&screen_);
}

// A lent picture larger than the layer's screen (the backend's window grew first), one of the
// same size, and one smaller (it shrank first): windows are clipped to the picture, what no
// window covers is desktop, and the row padding stays as it was.
TEST_F(ScreenComposeTest, ComposesIntoTheLentPictureAtItsOwnSizeAndStride) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{300, 400}, Case{240, 320}, Case{200, 30}}) {
        SCOPED_TRACE(c.width);
        LendingScreen lending(c.width, c.height, 7);
        HWND top = ShowRedSquareOn(&lending);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(lending.lentPresents, 1);
        EXPECT_EQ(lending.ownPresents, 0);
        EXPECT_EQ(lending.lastDirty.right, c.width);
        EXPECT_EQ(lending.lastDirty.bottom, c.height);
        EXPECT_EQ(lending.At(20, 20), kRed);
        EXPECT_EQ(lending.At(5, 5), kWhite);
        EXPECT_EQ(lending.At(c.width - 1, c.height - 1), c.width > 240 ? kDesktop : kWhite);
        EXPECT_TRUE(lending.PaddingUntouched());
        // Screenshots still compose into the layer's own image, at the layer's size.
        const Surface& own = ComposeScreen();
        EXPECT_EQ(own.width, 240);
        EXPECT_EQ(own.Row(20)[20], kRed);
        DestroyWindow(top);
        SetScreenBackend(&screen_);
    }
}

// A 4000 x 4000 screen takes about 128 MB for the window's surface and the composed image; once
// the screen is small again both give it back rather than keeping it for the rest of the run.
TEST_F(ScreenComposeTest, AHugeScreenGivesItsMemoryBackWhenItShrinks) {
#if defined(PELMORA_UNDER_ASAN)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books, which mallinfo2 does not see";
#endif
    // Made with the default size, as the main window is, so it follows the screen.
    HWND top = CreateWindowExW(0, u"Rec", u"main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    Pump();
    const std::size_t before = mallinfo2().hblkhd;
    InjectResize(4000, 4000);
    Pump();
    ASSERT_EQ(ComposeScreen().width, 4000);
    EXPECT_GE(mallinfo2().hblkhd, 2u * 4000 * 4000 * 4);
    InjectResize(240, 320);
    Pump();
    EXPECT_EQ(ComposeScreen().width, 240);
    EXPECT_LT(mallinfo2().hblkhd, before + 4u * 1024 * 1024);
    DestroyWindow(top);
}

}  // namespace
