// SetSysColors: GetSysColor and the brushes of system colours follow it, every top-level window
// hears WM_SYSCOLORCHANGE and is drawn again (a control's ground and a bordered window's frame
// included), an unknown element fails without stopping the others, and ResetPlatform puts the
// starting colours back.
#include "platform/surface.h"
#include "tests/platform/platform_fixture.h"

namespace {

using SysColorsTest = PlatformTest;

TEST_F(SysColorsTest, NewColoursReachTheBrushesAndEveryWindow) {
    const COLORREF ground = RGB(10, 20, 30);
    const COLORREF frame = RGB(200, 100, 50);
    HBRUSH before = GetSysColorBrush(COLOR_WINDOW);  // handed out before the change
    HWND top = MakeTop(WS_VISIBLE | WS_BORDER);
    HWND label = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 20, 20, 50, 20, top,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    Pump();
    ASSERT_NE(ScreenPixel(30, 30), PixelFromColorRef(ground));
    MessageLog().clear();

    const int elements[] = {COLOR_WINDOW, COLOR_WINDOWFRAME};
    const COLORREF values[] = {ground, frame};
    ASSERT_TRUE(SetSysColors(2, elements, values));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), ground);
    LOGBRUSH described{};
    ASSERT_EQ(GetObjectW(before, sizeof described, &described), static_cast<int>(sizeof described));
    EXPECT_EQ(described.lbColor, ground) << "a system-colour brush follows its colour";
    const std::vector<UINT> heard = MessagesTo(top);
    EXPECT_NE(std::find(heard.begin(), heard.end(), WM_SYSCOLORCHANGE), heard.end());

    Pump();
    EXPECT_EQ(ScreenPixel(30, 30), PixelFromColorRef(ground)) << "the static's ground";
    EXPECT_EQ(ScreenPixel(0, 100), PixelFromColorRef(frame)) << "the window's border";

    ResetPlatform();
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
}

TEST_F(SysColorsTest, AnUnknownElementFailsAndTheKnownOnesAreStillSet) {
    const int elements[] = {COLOR_MENU, 99, -1};
    const COLORREF values[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    EXPECT_FALSE(SetSysColors(3, elements, values));
    EXPECT_EQ(GetSysColor(COLOR_MENU), RGB(1, 2, 3));
    EXPECT_FALSE(SetSysColors(1, nullptr, values));
    EXPECT_TRUE(SetSysColors(0, nullptr, nullptr));
}

}  // namespace
