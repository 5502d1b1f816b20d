// A drop-down with more items than the screen is tall: it stays on the screen and scrolls, by
// the arrow strips at its top and bottom (resting on one, or pressing it), by the wheel, and by
// the keys, which bring the selection into view. Timers run on a clock the test moves.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/menus/scripted_menu.h"
#include "tests/platform/platform_fixture.h"

namespace {

constexpr int kItems = 60;  // "Item 1" .. "Item 60", commands 1 .. 60
long long gNowMs = 0;

class LongMenu : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gNowMs = 1000;
        SetTimerClock([] { return gNowMs; });
        owner_ = MakeTop();
        menu_ = CreatePopupMenu();
        for (int i = 1; i <= kItems; ++i) {
            const std::string label = "Item " + std::to_string(i);
            const std::u16string text(label.begin(), label.end());
            AppendMenuW(menu_, MF_STRING, static_cast<UINT_PTR>(i), text.c_str());
        }
    }
    void TearDown() override {
        DestroyMenu(menu_);
        PlatformTest::TearDown();
        SetTimerClock(nullptr);
    }
    int Track(const std::string& script, int x = 20, int y = 30,
              const TPMPARAMS* params = nullptr) {
        ScriptedScreen s(script);
        return TrackPopupMenuEx(menu_, TPM_RETURNCMD, x, y, owner_, params);
    }
    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
};

HWND Open() {
    return OpenDropDowns().empty() ? nullptr : OpenDropDowns().back();
}

RECT Frame() {
    RECT r{};
    GetWindowRect(Open(), &r);
    return r;
}

bool Shown(int index) {
    const RECT r = PopupItemScreenRect(Open(), index);
    return !IsRectEmpty(&r);
}

// The middle of the strip above (up) or below the items.
POINT StripMiddle(bool up) {
    const RECT f = Frame();
    const RECT first = PopupItemScreenRect(Open(), PopupFirstShown(Open()));
    int last = PopupFirstShown(Open());
    while (last + 1 < kItems && Shown(last + 1)) ++last;
    const RECT end = PopupItemScreenRect(Open(), last);
    return POINT{(f.left + f.right) / 2,
                 up ? (f.top + first.top) / 2 : (end.bottom + f.bottom) / 2};
}

TEST_F(LongMenu, FitsTheScreenAndTheKeysBringTheSelectionIntoView) {
    PendingActions().push_back([] {
        const RECT f = Frame();
        EXPECT_GE(f.top, 0);
        EXPECT_LE(f.bottom, 320);
        EXPECT_TRUE(PopupScrolls(Open()));
        EXPECT_EQ(PopupFirstShown(Open()), 0);
        EXPECT_TRUE(Shown(0));
        EXPECT_FALSE(Shown(kItems - 1));
        // An item out of sight cannot be hit where it would be.
        EXPECT_EQ(PopupItemAt(Open(), POINT{f.left + 20, f.bottom + 40}), -1);
    });
    // Up from nothing selects the last item: it comes into view whole, at the bottom.
    PendingActions().push_back([] {
        EXPECT_EQ(PopupSelection(Open()), kItems - 1);
        EXPECT_GT(PopupFirstShown(Open()), 0);
        const RECT last = PopupItemScreenRect(Open(), kItems - 1);
        const RECT top = PopupItemScreenRect(Open(), 0);  // out of sight now
        EXPECT_TRUE(IsRectEmpty(&top));
        EXPECT_LT(last.bottom, Frame().bottom);
        EXPECT_FALSE(Shown(PopupFirstShown(Open()) - 1));
    });
    // Down wraps to the first item, and the menu scrolls back to the top.
    PendingActions().push_back([] {
        EXPECT_EQ(PopupSelection(Open()), 0);
        EXPECT_EQ(PopupFirstShown(Open()), 0);
    });
    EXPECT_EQ(Track("do\nkey UP\ndo\nkey DOWN\ndo\nkey UP\nkey UP\nkey RETURN"), kItems - 1);
    EXPECT_TRUE(PendingActions().empty());
}

TEST_F(LongMenu, TheWheelScrollsAndStopsAtTheEnds) {
    PendingActions().push_back([] {
        const RECT f = Frame();
        InjectWheel(-WHEEL_DELTA, (f.left + f.right) / 2, (f.top + f.bottom) / 2);
    });
    PendingActions().push_back([] {
        EXPECT_EQ(PopupFirstShown(Open()), 3);
        EXPECT_FALSE(Shown(2));
        InjectWheel(-100 * WHEEL_DELTA, 230, 10);  // off the menu: the open one scrolls
    });
    PendingActions().push_back([] {
        EXPECT_TRUE(Shown(kItems - 1));
        const int end = PopupFirstShown(Open());
        const RECT f = Frame();
        InjectWheel(-WHEEL_DELTA, f.left + 5, f.top + 30);
        PendingActions().push_front([end] {
            EXPECT_EQ(PopupFirstShown(Open()), end);
            InjectWheel(100 * WHEEL_DELTA, 230, 10);
        });
    });
    PendingActions().push_back([] { EXPECT_EQ(PopupFirstShown(Open()), 0); });
    EXPECT_EQ(Track("do\ndo\ndo\ndo\ndo\nkey ESCAPE"), 0);
    EXPECT_TRUE(PendingActions().empty());
}

TEST_F(LongMenu, ArrowStripsScrollWhileThePointerRestsAndAPressStepsAtOnce) {
    int shownAfterRest = 0;
    PendingActions().push_back([] {
        const POINT p = StripMiddle(false);
        InjectMouseMove(p.x, p.y);
    });
    PendingActions().push_back([] { gNowMs += 1000; });  // many steps' worth, one WM_TIMER
    PendingActions().push_back([] { gNowMs += 1000; });
    PendingActions().push_back([&shownAfterRest] {
        shownAfterRest = PopupFirstShown(Open());
        EXPECT_EQ(shownAfterRest, 2);
        // Off the strip, onto an item: the scrolling stops.
        const RECT r = PopupItemScreenRect(Open(), shownAfterRest + 1);
        InjectMouseMove(r.left + 4, (r.top + r.bottom) / 2);
    });
    PendingActions().push_back([] { gNowMs += 1000; });
    PendingActions().push_back([&shownAfterRest] {
        EXPECT_EQ(PopupFirstShown(Open()), shownAfterRest);
        EXPECT_EQ(PopupSelection(Open()), shownAfterRest + 1);
        const POINT p = StripMiddle(true);
        InjectMouseButton(true, p.x, p.y);  // a press on the up strip: one item at once
    });
    PendingActions().push_back([&shownAfterRest] {
        EXPECT_EQ(PopupFirstShown(Open()), shownAfterRest - 1);
        const POINT p = StripMiddle(true);
        InjectMouseButton(false, p.x, p.y);  // released there: nothing is chosen
    });
    PendingActions().push_back([] {
        EXPECT_EQ(OpenDropDowns().size(), 1u);
        TapItem(PopupFirstShown(Open()) + 2);  // the item shown there is the one chosen
    });
    EXPECT_EQ(Track("do\ndo\ndo\ndo\ndo\ndo\ndo\ndo\nkey ESCAPE"), 1 + 1 + 2);
    EXPECT_TRUE(PendingActions().empty());
}

// Below a strip it must keep clear of (a menu bar's title) the drop-down gets the room below
// it; it neither covers the strip nor leaves the screen. Pictures at 1x and 2x go to the build
// folder.
TEST_F(LongMenu, KeepsClearOfTheTitleItOpensFrom) {
    for (const auto& size : {std::pair{240, 320}, std::pair{1080, 1920}}) {
        SetScreenSize(size.first, size.second);
        const int barBottom = size.second / 12;
        const TPMPARAMS params{sizeof(TPMPARAMS), RECT{0, 0, size.first, barBottom}};
        const std::string path = std::string(PELMORA_BINARY_DIR) + "/menu-long-" +
                                 std::to_string(size.first) + "x" + std::to_string(size.second) +
                                 ".png";
        PendingActions().push_back([&] {
            const RECT f = Frame();
            EXPECT_EQ(f.top, barBottom) << size.first;
            EXPECT_LE(f.bottom, size.second) << size.first;
            EXPECT_TRUE(PopupScrolls(Open())) << size.first;
            SetPopupSelection(Open(), 4);
            UpdateWindow(Open());
            EXPECT_TRUE(SaveScreenshot(path.c_str())) << path;
        });
        EXPECT_EQ(Track("do\nkey ESCAPE", 10, barBottom, &params), 0);
    }
}

}  // namespace
