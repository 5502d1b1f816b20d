// The program's tool strip on its command bar at 1x and 2x: every button shows its own image of
// bitmap 114, pixel for pixel (doubled at 2x). The screenshots are left in the build folder to
// be looked at.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctrl.h"
#include "platform/screen.h"
#include "resources/ids.h"
#include "tests/platform/platform_fixture.h"

namespace {

using ToolStripTest = PlatformTest;

// Builds a command bar with six buttons at each of two screen sizes, then compares the composed
// screen with the source bitmap, which stays selected in a memory DC through both passes. The
// index in the command list ties everything together: entry b is the button's command, its place
// on the bar and its 16-pixel cell in the strip.
TEST_F(ToolStripTest, EveryButtonShowsItsImage) {
    HBITMAP strip = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TOOLBAR));
    ASSERT_NE(strip, nullptr);
    HDC stripDc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(stripDc, strip);
    const int commands[] = {IDM_PREVIOUS_ARTICLE, IDM_CHOOSE_ARTICLE, IDM_NEXT_ARTICLE, IDM_FONT,
                            IDM_SEARCH,           IDM_SEARCH_AGAIN};
    // The scale is only what the test expects: it is never passed to the bar, which gets just the
    // screen size.
    for (const auto& [width, height, scale] : {std::tuple{240, 320, 1}, {1080, 1920, 2}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        SetScreenSize(width, height);
        HWND parent = MakeTop(WS_VISIBLE, RECT{0, 0, width, height});
        InitCommonControls();
        HWND bar = CommandBar_Create(nullptr, parent, IDC_COMMAND_BAR);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(CommandBar_InsertMenubar(bar, nullptr, IDR_MENUBAR, 0));
        // A result of 0 means the strip's first cell is image 0, so the loop below can use i
        // directly as the image index.
        ASSERT_EQ(CommandBar_AddBitmap(bar, nullptr, IDB_TOOLBAR, 6, 16, 16), 0);
        TBBUTTON buttons[6] = {};
        for (int i = 0; i < 6; ++i) {
            buttons[i] = {i, commands[i], TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1};
        }
        SendMessageW(bar, TB_ADDBUTTONSW, 6, reinterpret_cast<LPARAM>(buttons));
        ASSERT_TRUE(CommandBar_AddAdornments(bar, 0, 0));
        ASSERT_TRUE(CommandBar_Show(bar, TRUE));
        Pump();
        const std::string shot = std::string(PELMORA_BINARY_DIR) + "/tool_strip_" +
                                 std::to_string(width) + "x" + std::to_string(height) + ".png";
        EXPECT_TRUE(SaveScreenshot(shot.c_str()));

        int ids[8];
        // Room for eight lets a count above six show up as a failure.
        RECT rects[8];
        ASSERT_EQ(CommandBar_ButtonRects(bar, ids, rects, 8), 6);
        const Surface& screen = ComposeScreen();
        for (int b = 0; b < 6; ++b) {
            EXPECT_EQ(ids[b], commands[b]);
            // The image is centred in its button; find it from the button's middle.
            const int left = (rects[b].left + rects[b].right - 16 * scale) / 2;
            const int top = (rects[b].top + rects[b].bottom - 16 * scale) / 2;
            int differing = 0;
            for (int y = 0; y < 16 * scale; ++y) {
                for (int x = 0; x < 16 * scale; ++x) {
                    // At 2x, x = 0 and 1 both read source column 0, and x = 31 reads column 15;
                    // button 3 starts at column 48.
                    const COLORREF want = GetPixel(stripDc, 16 * b + x / scale, y / scale);
                    const std::uint32_t rgb = screen.Row(top + y)[left + x] & 0xFFFFFF;
                    // Screen pixels hold red in the high byte, COLORREF in the low one: 0x112233
                    // becomes 0x332211.
                    const COLORREF got = RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
                    differing += got != want;
                }
            }
            EXPECT_EQ(differing, 0) << "button " << b;
        }
        // The bar is a child window and goes with its parent.
        DestroyWindow(parent);
        Pump();
    }
    // A bitmap must be out of the DC before it can be deleted.
    SelectObject(stripDc, old);
    DeleteDC(stripDc);
    DeleteObject(strip);
}

}  // namespace
