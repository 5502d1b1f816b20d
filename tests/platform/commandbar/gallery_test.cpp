// The command bar with its File menu open (a check mark, a separator, the mnemonics) and a
// tooltip shown, at 240 x 320 and 1080 x 1920, saved as PNGs under the build folder for a
// person to look at; the test checks the drop-down hangs under its title at each scale.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctrl.h"
#include "tests/platform/menus/scripted_menu.h"
#include "tests/platform/platform_fixture.h"

namespace {

class CommandBarGallery : public PlatformTest {
  protected:
    void TearDown() override {
        PlatformTest::TearDown();
        SetScreenSize(240, 320);
    }
};

TEST_F(CommandBarGallery, OpenMenuAndTooltipAtBothSizes) {
    for (const auto& size : {std::pair{240, 320}, std::pair{1080, 1920}}) {
        SetScreenSize(size.first, size.second);
        HWND parent = MakeTop(WS_VISIBLE, RECT{0, 0, size.first, size.second});
        HWND bar = CommandBar_Create(nullptr, parent, 1);
        ASSERT_TRUE(CommandBar_InsertMenubar(bar, nullptr, 600, 0));
        static LPCWSTR tips[] = {u"", u"Previous Article", u"Choose Article", u"Next Article"};
        SendMessageW(bar, TB_SETTOOLTIPS, 4, reinterpret_cast<LPARAM>(tips));
        CommandBar_AddBitmap(bar, nullptr, 610, 3, 16, 16);
        TBBUTTON buttons[3];
        for (int i = 0; i < 3; ++i) {
            buttons[i] = TBBUTTON{i, 100 + i, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1};
        }
        SendMessageW(bar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
        CommandBar_AddAdornments(bar, 0, 0);
        CommandBar_Show(bar, TRUE);
        CheckMenuItem(CommandBar_GetMenu(bar, 0), 122, MF_BYCOMMAND | MF_CHECKED);
        const std::string name = std::string(PELMORA_BINARY_DIR) + "/commandbar-" +
                                 std::to_string(size.first) + "x" + std::to_string(size.second);
        // A tooltip first, from a real hover: the pointer rests on the second button.
        int ids[3];
        RECT rects[3];
        ASSERT_EQ(CommandBar_ButtonRects(bar, ids, rects, 3), 3);
        InjectMouseMove((rects[1].left + rects[1].right) / 2, (rects[1].top + rects[1].bottom) / 2);
        {
            ScriptedScreen s("sleep 700\ndo");
            PendingActions().push_back([&] {
                EXPECT_TRUE(SaveScreenshot((name + "-tooltip.png").c_str()));
                PostQuitMessage(0);
            });
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
        }
        InjectMouseMove(size.first / 2, size.second / 2);
        // Then the File menu, opened by F10, with Reverse highlighted.
        ScriptedScreen s("key DOWN\ndo\nkey ESCAPE");
        PendingActions().push_back([&] {
            ASSERT_EQ(OpenDropDowns().size(), 1u);
            RECT r;
            GetWindowRect(OpenDropDowns()[0], &r);
            EXPECT_EQ(r.top, CommandBar_Height(bar));
            EXPECT_TRUE(SaveScreenshot((name + "-menu.png").c_str()));
        });
        SetFocus(parent);
        InjectKey(VK_F10, true);
        InjectKey(VK_F10, false);
        Pump();
        EXPECT_TRUE(PendingActions().empty());
        DestroyWindow(parent);
    }
}

}  // namespace
