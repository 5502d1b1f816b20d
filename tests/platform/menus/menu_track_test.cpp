// TrackPopupMenuEx on the headless screen: keys and taps choose, cancel and open nested
// drop-downs; the choice reaches the owner as WM_COMMAND or comes back with TPM_RETURNCMD;
// what a drop-down draws (check marks, highlight, separators) and where it goes.
#include <gtest/gtest.h>

#include "tests/platform/menus/scripted_menu.h"
#include "tests/platform/platform_fixture.h"

namespace {

constexpr COLORREF kHighlight = RGB(0, 0, 128);

// A: 1, separator, B: 2 (checked), C: 3, D: 4 (greyed), More > Inner: 5
HMENU MakeMenu() {
    HMENU inner = CreatePopupMenu();
    AppendMenuW(inner, MF_STRING, 5, u"&Inner");
    HMENU m = CreatePopupMenu();
    AppendMenuW(m, MF_STRING, 1, u"&Alpha");
    AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(m, MF_STRING | MF_CHECKED, 2, u"&Bravo");
    AppendMenuW(m, MF_STRING, 3, u"&Charlie\tF3");
    AppendMenuW(m, MF_STRING | MF_GRAYED, 4, u"&Delta");
    AppendMenuW(m, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"&More");
    return m;
}

class MenuTrack : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        owner_ = MakeTop();
        menu_ = MakeMenu();
    }
    void TearDown() override {
        DestroyMenu(menu_);
        PlatformTest::TearDown();
    }
    // Tracks menu_ at (20, 30) with TPM_RETURNCMD while script plays.
    int Track(const std::string& script, UINT flags = TPM_RETURNCMD) {
        ScriptedScreen s(script);
        return TrackPopupMenuEx(menu_, flags, 20, 30, owner_, nullptr);
    }
    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
};

TEST_F(MenuTrack, KeysChooseAndCancel) {
    struct Case {
        const char* keys;
        int chosen;
    };
    const Case cases[] = {
        {"key DOWN\nkey DOWN\nkey RETURN", 2},  // the separator is stepped over
        {"key UP\nkey RETURN\nkey RETURN", 5},  // up from nothing: the last item, opened
        {"key DOWN\nkey ESCAPE", 0},
        {"key C", 3},  // a mnemonic chooses at once
        {"key DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey DOWN\nkey RETURN", 1},  // wraps
        {"key D\nkey RETURN\nkey ESCAPE", 0},                    // a greyed item cannot be chosen
        {"key M\nkey RETURN", 5},                                // a mnemonic opens a drop-down
        {"key UP\nkey RIGHT\nkey LEFT\nkey UP\nkey RETURN", 0},  // Left closes; D is grey
        {"key UP\nkey RIGHT\nkey ESCAPE\nkey ESCAPE", 0},  // Escape closes one level at a time
        {"key F10", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Track(std::string(c.keys) + "\nkey ESCAPE\nkey ESCAPE"), c.chosen) << c.keys;
        EXPECT_TRUE(OpenDropDowns().empty()) << c.keys;
        EXPECT_EQ(GetCapture(), nullptr) << c.keys;
    }
}

TEST_F(MenuTrack, ChoicePostedToOwnerWithoutReturnCmd) {
    EXPECT_TRUE(Track("key B", 0));
    Pump();
    int commands = 0;
    for (const Logged& l : MessageLog()) {
        if (l.hwnd == owner_ && l.msg == WM_COMMAND) {
            ++commands;
            EXPECT_EQ(l.wParam, 2u);
        }
    }
    EXPECT_EQ(commands, 1);
    // With TPM_NONOTIFY nothing is posted.
    MessageLog().clear();
    EXPECT_TRUE(Track("key B", TPM_NONOTIFY));
    Pump();
    for (UINT m : MessagesTo(owner_)) EXPECT_NE(m, WM_COMMAND);
}

TEST_F(MenuTrack, TapsChooseAndAClickOutsideClosesAndGoesNowhere) {
    PendingActions().push_back([] { TapItem(3); });
    EXPECT_EQ(Track("do"), 3);

    // A tap on the separator or the greyed item does nothing; one outside closes the menu.
    PendingActions().push_back([] { TapItem(1); });
    PendingActions().push_back([] { TapItem(4); });
    PendingActions().push_back([] { EXPECT_EQ(OpenDropDowns().size(), 1u); });
    MessageLog().clear();
    EXPECT_EQ(Track("do\ndo\ndo\ntap 230 310"), 0);
    Pump();
    for (UINT m : MessagesTo(owner_)) EXPECT_NE(m, WM_LBUTTONDOWN) << "the click went through";

    // A tap on a drop-down item opens it beside; a tap in it chooses.
    PendingActions().push_back([] { TapItem(5); });
    PendingActions().push_back([] {
        ASSERT_EQ(OpenDropDowns().size(), 2u);
        RECT outer, inner;
        GetWindowRect(OpenDropDowns()[0], &outer);
        GetWindowRect(OpenDropDowns()[1], &inner);
        EXPECT_GE(inner.left, outer.right - 1);
        TapItem(0);
    });
    EXPECT_EQ(Track("do\ndo"), 5);
}

TEST_F(MenuTrack, PointerMovesHighlightAndOpenNestedDropDowns) {
    PendingActions().push_back([] {
        const RECT r = PopupItemScreenRect(OpenDropDowns().back(), 3);
        InjectMouseMove(r.left + 4, (r.top + r.bottom) / 2);
    });
    PendingActions().push_back([] { EXPECT_EQ(PopupSelection(OpenDropDowns().back()), 3); });
    PendingActions().push_back([] {
        const RECT r = PopupItemScreenRect(OpenDropDowns().back(), 5);
        InjectMouseMove(r.left + 4, (r.top + r.bottom) / 2);
    });
    PendingActions().push_back([] {
        EXPECT_EQ(OpenDropDowns().size(), 2u);
        const RECT r = PopupItemScreenRect(OpenDropDowns().front(), 0);
        InjectMouseMove(r.left + 4, (r.top + r.bottom) / 2);  // back on the outer menu
    });
    PendingActions().push_back([] { EXPECT_EQ(OpenDropDowns().size(), 1u); });
    EXPECT_EQ(Track("do\ndo\ndo\ndo\ndo\nkey ESCAPE"), 0);
}

TEST_F(MenuTrack, DrawsCheckMarkHighlightAndSeparator) {
    PendingActions().push_back([] {
        HWND w = OpenDropDowns().back();
        SetPopupSelection(w, 3);
        UpdateWindow(w);
        const RECT checked = PopupItemScreenRect(w, 2);
        const RECT plain = PopupItemScreenRect(w, 0);
        const RECT selected = PopupItemScreenRect(w, 3);
        auto inkIn = [](const RECT& r, int right) {
            int ink = 0;
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < right; ++x) ink += ComposedPixel(x, y) == 0;
            }
            return ink;
        };
        // The check column (16 pixels at 1x) has the tick only where the item is checked.
        EXPECT_GT(inkIn(checked, checked.left + 16), 10);
        EXPECT_EQ(inkIn(plain, plain.left + 16), 0);
        EXPECT_EQ(ComposedPixel(selected.left + 2, selected.top + 2),
                  PixelFromColorRef(kHighlight));
        RECT sep = PopupItemScreenRect(w, 0);
        const int sepY = sep.bottom + 3;  // the separator row's middle line
        EXPECT_NE(ComposedPixel(sep.left + 10, sepY), 0xFFFFFFu);
    });
    EXPECT_EQ(Track("do\nkey ESCAPE"), 0);
}

TEST_F(MenuTrack, KeptOnTheScreenNearItsCorner) {
    ScriptedScreen s("do\nkey ESCAPE");
    PendingActions().push_back([] {
        RECT r;
        GetWindowRect(OpenDropDowns().back(), &r);
        EXPECT_LE(r.right, 240);
        EXPECT_LE(r.bottom, 320);
        EXPECT_EQ(r.right, 235);  // right-aligned on x
        EXPECT_GE(r.left, 0);
    });
    EXPECT_EQ(TrackPopupMenuEx(menu_, TPM_RETURNCMD | TPM_RIGHTALIGN, 235, 310, owner_, nullptr),
              0);
    EXPECT_TRUE(PendingActions().empty());
}

// A dialog opening from inside the loop (a posted command) disables the owner: the menu must
// be gone at once, capture and all, not when the dialog's own loop ends.
TEST_F(MenuTrack, DisablingTheOwnerClosesTheMenuAtOnce) {
    PendingActions().push_back([this] {
        ASSERT_EQ(OpenDropDowns().size(), 1u);
        EnableWindow(owner_, FALSE);
        EXPECT_TRUE(OpenDropDowns().empty());
        EXPECT_EQ(GetCapture(), nullptr);
        EnableWindow(owner_, TRUE);
    });
    EXPECT_EQ(Track("do\nkey DOWN\nkey RETURN"), 0);
}

TEST_F(MenuTrack, RefusedWithoutOwnerOrMenuAndEndMenuCancels) {
    EXPECT_FALSE(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(TrackPopupMenuEx(nullptr, TPM_RETURNCMD, 0, 0, owner_, nullptr));
    PendingActions().push_back([] { EXPECT_TRUE(EndMenu()); });
    EXPECT_EQ(Track("key DOWN\ndo"), 0);
    EXPECT_FALSE(EndMenu());
}

}  // namespace
