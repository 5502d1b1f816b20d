// The command bar on the headless screen: its place and height at 1x and 2x, the images of its
// buttons, pressing (looks pressed while held, WM_COMMAND on release over it), the close box,
// tooltips after a hover with a timer only while hovering, and the menu bar by tap and key.
#include <gtest/gtest.h>

#include "platform/commctrl.h"
#include "tests/platform/menus/scripted_menu.h"
#include "tests/platform/platform_fixture.h"

namespace {

constexpr WORD kMenuId = 600;
constexpr int kBitmapId = 610;
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

long long gFakeNowMs = 0;
long long FakeNow() {
    return gFakeNowMs;
}

class CommandBarTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gFakeNowMs = 1000;
        SetTimerClock(FakeNow);
    }
    void TearDown() override {
        SetTimerClock(nullptr);
        PlatformTest::TearDown();
        SetScreenSize(240, 320);
    }

    // The program's own sequence: bar, menu bar, tips, bitmap, buttons (with a separator
    // before the last), close box, shown.
    void Build(int width = 240, int height = 320) {
        SetScreenSize(width, height);
        parent_ = MakeTop(WS_VISIBLE, RECT{0, 0, width, height});
        InitCommonControls();
        bar_ = CommandBar_Create(nullptr, parent_, 1);
        ASSERT_NE(bar_, nullptr);
        ASSERT_TRUE(CommandBar_InsertMenubar(bar_, nullptr, kMenuId, 0));
        static LPCWSTR tips[] = {u"", u"Previous", u"Choose", u"", u"Next"};
        SendMessageW(bar_, TB_SETTOOLTIPS, 5, reinterpret_cast<LPARAM>(tips));
        ASSERT_EQ(CommandBar_AddBitmap(bar_, nullptr, kBitmapId, 3, 16, 16), 0);
        const TBBUTTON buttons[] = {
            {0, 110, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1},
            {1, 119, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1},
            {0, 0, 0, TBSTYLE_SEP, {}, 0, -1},
            {2, 109, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1},
        };
        SendMessageW(bar_, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
        ASSERT_TRUE(CommandBar_AddAdornments(bar_, 0, 0));
        EXPECT_EQ(CommandBar_Height(bar_), 0);  // hidden until shown
        ASSERT_TRUE(CommandBar_Show(bar_, TRUE));
        Pump();
    }

    std::vector<RECT> Buttons(std::vector<int>* commands = nullptr) {
        int ids[8];
        RECT rects[8];
        const int n = CommandBar_ButtonRects(bar_, ids, rects, 8);
        if (commands) commands->assign(ids, ids + n);
        return std::vector<RECT>(rects, rects + n);
    }

    static POINT Middle(const RECT& r) {
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    int CommandsTo(HWND hwnd, WPARAM id) {
        int n = 0;
        for (const Logged& l : MessageLog())
            n += l.hwnd == hwnd && l.msg == WM_COMMAND && LOWORD(l.wParam) == id;
        return n;
    }

    HWND TipWindow() {
        for (WindowRecord* w : Wm().topLevels) {
            if (w->alive && w->cls->name == u"tooltips_class32") return w->handle;
        }
        return nullptr;
    }

    HWND parent_ = nullptr;
    HWND bar_ = nullptr;
};

TEST_F(CommandBarTest, StripAcrossTheTopWithImagesInOrderAt1xAnd2x) {
    struct Case {
        int width, height, scale;
    };
    for (const Case c : {Case{240, 320, 1}, Case{1080, 1920, 2}}) {
        Build(c.width, c.height);
        RECT r;
        GetWindowRect(bar_, &r);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.right, c.width);
        EXPECT_EQ(CommandBar_Height(bar_), 26 * c.scale);
        std::vector<int> commands;
        const std::vector<RECT> buttons = Buttons(&commands);
        EXPECT_EQ(commands, (std::vector<int>{110, 119, 109}));
        ASSERT_EQ(buttons.size(), 3u);
        EXPECT_EQ(buttons[0].right - buttons[0].left, 22 * c.scale);
        EXPECT_GE(buttons[2].left - buttons[1].right, 6 * c.scale);  // the separator's gap
        const std::uint32_t colours[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            const POINT m = Middle(buttons[static_cast<std::size_t>(i)]);
            EXPECT_EQ(ComposedPixel(m.x, m.y), colours[i]) << "button " << i << " at " << c.scale;
        }
        // The images are scaled whole: the frame around each colour is 1 px at 1x, 2 at 2x.
        const RECT& b = buttons[0];
        const int imageLeft = (b.left + b.right - 16 * c.scale) / 2;
        const int frameX = imageLeft + 2 * c.scale;
        for (int dx = 0; dx < c.scale; ++dx) {
            EXPECT_EQ(ComposedPixel(frameX + dx, Middle(b).y), 0u) << c.scale;
        }
        EXPECT_EQ(ComposedPixel(frameX + 1, Middle(b).y), c.scale == 1 ? kRed : 0u);
        DestroyWindow(parent_);
    }
}

TEST_F(CommandBarTest, FollowsItsParentsWidthBeforeTheParentHearsWmSize) {
    Build();
    int barWidthSeen = -1;
    static int* seen;
    static HWND bar;
    seen = &barWidthSeen;
    bar = bar_;
    RecHook() = [](HWND, UINT msg, WPARAM, LPARAM, bool*) -> LRESULT {
        if (msg == WM_SIZE && bar) {
            RECT r;
            GetWindowRect(bar, &r);
            *seen = r.right - r.left;
        }
        return 0;
    };
    SetWindowPos(parent_, nullptr, 0, 0, 200, 300, SWP_NOZORDER);
    EXPECT_EQ(barWidthSeen, 200);
    bar = nullptr;
}

TEST_F(CommandBarTest, ButtonLooksPressedWhileHeldAndCommandsOnReleaseOverIt) {
    Build();
    const RECT b = Buttons()[1];
    const POINT m = Middle(b);
    InjectMouseButton(true, m.x, m.y);
    Pump();
    // Pressed: a dark edge at the top-left and the image moved one pixel down and right.
    EXPECT_EQ(ComposedPixel(b.left, b.top), PixelFromColorRef(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(CommandsTo(parent_, 119), 0);
    InjectMouseButton(false, m.x, m.y);
    Pump();
    EXPECT_EQ(CommandsTo(parent_, 119), 1);
    EXPECT_NE(ComposedPixel(b.left, b.top), PixelFromColorRef(GetSysColor(COLOR_BTNSHADOW)));

    // Held, moved off, released: no command; moving back on looks pressed again.
    MessageLog().clear();
    InjectMouseButton(true, m.x, m.y);
    Pump();
    InjectMouseMove(m.x, 200);
    Pump();
    EXPECT_NE(ComposedPixel(b.left, b.top), PixelFromColorRef(GetSysColor(COLOR_BTNSHADOW)));
    InjectMouseButton(false, m.x, 200);
    Pump();
    EXPECT_EQ(CommandsTo(parent_, 119), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CommandBarTest, CloseBoxSendsWmCloseToTheParent) {
    Build();
    RECT r;
    GetWindowRect(bar_, &r);
    const int x = r.right - 8, y = 12;
    InjectMouseButton(true, x, y);
    Pump();
    EXPECT_TRUE(IsWindow(parent_));
    InjectMouseButton(false, x, y);
    Pump();
    const std::vector<UINT> got = MessagesTo(parent_);
    EXPECT_NE(std::find(got.begin(), got.end(), WM_CLOSE), got.end());
    EXPECT_FALSE(IsWindow(parent_));  // the default handling destroys it
}

TEST_F(CommandBarTest, TooltipAfterAHoverAndATimerOnlyWhileHovering) {
    Build();
    const std::vector<RECT> buttons = Buttons();
    const POINT first = Middle(buttons[0]);
    InjectMouseMove(first.x, first.y);
    Pump();
    gFakeNowMs += 200;
    Pump();
    EXPECT_TRUE(TipWindow() == nullptr || !IsWindowVisible(TipWindow()));
    gFakeNowMs += 400;
    Pump();
    HWND tip = TipWindow();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsWindowVisible(tip));
    WCHAR text[32];
    GetWindowTextW(tip, text, 32);
    EXPECT_EQ(std::u16string(text), u"Previous");  // the first tip stands for the menu bar
    RECT tr;
    GetWindowRect(tip, &tr);
    EXPECT_GE(tr.top, CommandBar_Height(bar_));

    // The pointer leaves (to another window): the tip goes and so does the timer.
    InjectMouseMove(100, 200);
    gFakeNowMs += 100;
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(KillTimer(bar_, 1)) << "a timer runs with nothing hovered";

    // The separator has a slot of its own in the list, so the last button's tip is "Next".
    const POINT third = Middle(buttons[2]);
    InjectMouseMove(third.x, third.y);
    Pump();
    gFakeNowMs += 600;
    Pump();
    ASSERT_TRUE(IsWindowVisible(tip));
    GetWindowTextW(tip, text, 32);
    EXPECT_EQ(std::u16string(text), u"Next");
    // A press hides it, and no timer is left behind.
    InjectMouseButton(true, third.x, third.y);
    Pump();
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_FALSE(KillTimer(bar_, 1));
    InjectMouseButton(false, third.x, third.y);
    Pump();
}

TEST_F(CommandBarTest, TitleTapOpensTheDropDownBelowAndAnItemTapCommands) {
    Build();
    ScriptedScreen s("tap 10 12\ndo\ndo");
    PendingActions().push_back([this] {
        ASSERT_EQ(OpenDropDowns().size(), 1u);
        RECT r;
        GetWindowRect(OpenDropDowns()[0], &r);
        EXPECT_EQ(r.top, CommandBar_Height(bar_));
        EXPECT_EQ(r.left, 2);
        TapItem(2);  // Reverse
    });
    PendingActions().push_back([] { EXPECT_TRUE(OpenDropDowns().empty()); });
    MSG msg;
    while (IsWindow(parent_) && CommandsTo(parent_, 122) == 0 && GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(CommandsTo(parent_, 122), 1);
}

TEST_F(CommandBarTest, AltLetterAndF10OpenTheBarFromTheKeyboard) {
    Build();
    struct Case {
        std::vector<UINT> keys;  // pressed and released in turn, Alt held for the first pair
        bool alt;
        WPARAM command;
    };
    const Case cases[] = {
        {{'G', VK_DOWN, VK_RETURN}, true, 109},       // Alt+G: Go; Down from Bookmark: Next
        {{VK_F10, VK_RIGHT, VK_RETURN}, false, 123},  // F10: File; Right: Go, Bookmark
        {{VK_F10, 'V'}, false, 122},                  // a mnemonic inside the drop-down
        {{'F', VK_ESCAPE, 'B'}, true, 0},             // Escape closes; B alone is no command
    };
    for (const Case& c : cases) {
        MessageLog().clear();
        std::string script;
        for (std::size_t i = 1; i < c.keys.size(); ++i) script += "do\n";
        for (std::size_t i = 1; i < c.keys.size(); ++i) {
            const UINT vk = c.keys[i];
            PendingActions().push_back([vk] {
                InjectKey(vk, true);
                InjectKey(vk, false);
            });
        }
        ScriptedScreen s(script + "key ESCAPE\nkey ESCAPE");
        SetFocus(parent_);
        if (c.alt) InjectKey(VK_MENU, true);
        InjectKey(c.keys[0], true);
        InjectKey(c.keys[0], false);
        if (c.alt) InjectKey(VK_MENU, false);
        Pump();
        EXPECT_TRUE(OpenDropDowns().empty());
        if (c.command) {
            EXPECT_EQ(CommandsTo(parent_, c.command), 1) << "command " << c.command;
        } else {
            for (UINT m : MessagesTo(parent_)) EXPECT_NE(m, WM_COMMAND);
        }
    }
}

TEST_F(CommandBarTest, GetMenuGivesTheBarsMenuForCheckMarks) {
    Build();
    HMENU menu = CommandBar_GetMenu(bar_, 0);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CheckMenuItem(menu, 122, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 122, FALSE, &info));
    EXPECT_TRUE(info.fState & MFS_CHECKED);
    DestroyWindow(bar_);
    EXPECT_FALSE(IsMenu(menu));  // the bar owned it
    EXPECT_EQ(CommandBar_Height(bar_), 0);
    EXPECT_EQ(CommandBar_GetMenu(bar_, 0), nullptr);
}

}  // namespace
