// The script driver's command bar lines: Checked= with the bar menu's checked commands in
// ascending order (always printed, empty when none), and Button=COMMAND,X,Y,W,H per tool button
// in screen pixels, for a bar made from the program's own menu and tool bitmap.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/screen.h"
#include "resources/ids.h"
#include "shell/script_verbs.h"
#include "state/app_state.h"

namespace {

// The host window has no behaviour of its own; it is there to be the bar's parent.
LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Searching backwards from position 0 can match at the start of the line alone, so a prefix
// further along does not count. The lines keep their printed order.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

class CommandBarState : public ::testing::Test {
  protected:
    void SetUp() override {
        screen_.echo = false;
        SetScreenBackend(&screen_);
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = u"CommandBarStateHost";
        RegisterClassW(&wc);
    }
    void TearDown() override {
        // host_ is still set here when a test stopped at a failed assertion. Destroying it takes
        // the bar, its child, along, so the global handle is cleared next.
        if (host_) DestroyWindow(host_);
        gApp.CommandBar = nullptr;
        // screen_ is a member of the fixture and goes away with it, so the platform must let go of
        // it first.
        SetScreenBackend(nullptr);
        SetScreenSize(240, 320);
    }
    // The bar as the program builds it: menu 102, bitmap 114, six buttons, the close box.
    void Build(int width, int height) {
        // The size is set before the windows are made, because the layout and the expected pixels
        // depend on it.
        SetScreenSize(width, height);
        host_ = CreateWindowExW(0, u"CommandBarStateHost", u"host", WS_VISIBLE, 0, 0, width, height,
                                nullptr, nullptr, nullptr, nullptr);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        InitCommonControls();
        gApp.CommandBar = CommandBar_Create(instance, host_, 1);
        ASSERT_TRUE(CommandBar_InsertMenubar(gApp.CommandBar, instance, IDR_MENUBAR, 0));
        // The result is the index of the first added image. It has to be 0 for the button images 0
        // to 5 below to be the bitmap's own.
        ASSERT_EQ(CommandBar_AddBitmap(gApp.CommandBar, instance, IDB_TOOLBAR, 6, 16, 16), 0);
        const int commands[] = {IDM_PREVIOUS_ARTICLE, IDM_CHOOSE_ARTICLE,
                                IDM_NEXT_ARTICLE,     IDM_FONT,
                                IDM_SEARCH,           IDM_SEARCH_AGAIN};
        TBBUTTON buttons[6];
        for (int i = 0; i < 6; ++i) {
            // The fields are image index, command, state and style; the final -1 gives the button
            // no text.
            buttons[i] = TBBUTTON{i, commands[i], TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1};
        }
        SendMessageW(gApp.CommandBar, TB_ADDBUTTONSW, 6, reinterpret_cast<LPARAM>(buttons));
        // The close box is added after the menu and the buttons, and the zero flags ask for no
        // Help or OK button beside it.
        CommandBar_AddAdornments(gApp.CommandBar, 0, 0);
        CommandBar_Show(gApp.CommandBar, TRUE);
    }
    HeadlessScreen screen_;
    HWND host_ = nullptr;
};

// Build is not called, so gApp.CommandBar is null and the description has to cope without a bar.
TEST_F(CommandBarState, NoBarStillPrintsAnEmptyCheckedLine) {
    const std::string state = DescribeProgramState();
    EXPECT_EQ(LinesStarting(state, "Checked="), std::vector<std::string>{"Checked="});
    EXPECT_TRUE(LinesStarting(state, "Button=").empty());
}

TEST_F(CommandBarState, CheckedAscendingOnceAndButtonsInScreenPixels) {
    struct Case {
        int width, height, scale;
    };
    for (const Case c : {Case{240, 320, 1}, Case{1080, 1920, 2}}) {
        Build(c.width, c.height);
        HMENU menu = CommandBar_GetMenu(gApp.CommandBar, 0);
        // The checks are set out of order, with 119 last, so the ascending line expected below
        // cannot come from the order of the calls.
        CheckMenuItem(menu, IDM_REVERSE, MF_BYCOMMAND | MF_CHECKED);
        CheckMenuItem(menu, IDM_BOOKMARK, MF_BYCOMMAND | MF_CHECKED);
        // 119 is in both menus; checking it once by position in each prints it once.
        CheckMenuItem(GetSubMenu(menu, 0), 2, MF_BYPOSITION | MF_CHECKED);
        CheckMenuItem(GetSubMenu(menu, 1), 0, MF_BYPOSITION | MF_CHECKED);
        const std::string state = DescribeProgramState();
        EXPECT_EQ(LinesStarting(state, "Checked="),
                  std::vector<std::string>{"Checked=119,122,123"});
        const std::vector<std::string> buttons = LinesStarting(state, "Button=");
        ASSERT_EQ(buttons.size(), 6u) << state;
        // The same six commands as in Build, written as numbers because those are what the script
        // output carries.
        const int commands[] = {110, 119, 109, 40006, 116, 117};
        int lastRight = 0;
        for (int i = 0; i < 6; ++i) {
            int command = 0, x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(
                std::sscanf(buttons[i].c_str(), "Button=%d,%d,%d,%d,%d", &command, &x, &y, &w, &h),
                5)
                << buttons[i];
            EXPECT_EQ(command, commands[i]);
            EXPECT_EQ(w, 22 * c.scale);
            EXPECT_EQ(h, 22 * c.scale);
            EXPECT_EQ(y, 2 * c.scale);
            // Each button must start at or after the right edge of the one before, which rules out
            // overlaps and a changed order.
            EXPECT_GE(x, lastRight);
            lastRight = x + w;
        }
        // At scale 1 the buttons must end by 240 - 24 = 216, at scale 2 by 1080 - 48 = 1032.
        EXPECT_LE(lastRight, c.width - 24 * c.scale) << "the close box keeps its place";
        // The next round builds a new host. Clearing both handles also keeps TearDown from
        // destroying this window a second time.
        DestroyWindow(host_);
        host_ = nullptr;
        gApp.CommandBar = nullptr;
    }
}

}  // namespace
