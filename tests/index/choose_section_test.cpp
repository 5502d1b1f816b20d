// The Choose Section procedure in this process, on the headless screen at 240 x 160 with the
// synthetic face: every scroll-bar code, the scroll bar following TopRow, keys it ignores, and
// the result of each ending.
#include "index/choose_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen_backend.h"
#include "resources/ids.h"

namespace {

// Plays one step each time the dialog's loop waits; out of steps, it cancels the dialog.
class StepScreen : public ScreenBackend {
  public:
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    void Present(const Surface&, const RECT&) override {}
    // The dialog's own loop calls this, so the steps run while RunChooseSection is still on the
    // stack. The index moves on before the step runs, so a step that itself waits would go on to
    // the following one instead of repeating.
    void WaitForInput(int, const int*, int) override {
        if (next < steps.size()) {
            steps[next++]();
        } else if (const ChooseSectionState* s = RunningChooseSection()) {
            // Posted, not sent, so the loop takes the cancel once this wait has returned.
            PostMessageW(s->Dialog, WM_COMMAND, IDCANCEL, 0);
        } else {
            PostQuitMessage(99);
        }
    }
    void Announce(const char*) override {}
};

class ChooseSectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreenSize(240, 160);
        SetScreenBackend(&screen_);
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        std::memcpy(gApp.Font.FaceName, kSyntheticFaceName, sizeof(kSyntheticFaceName));
        gApp.Font.Size = 16;
        gApp.Font.CodeBase = 1488;
        gApp.DialogWidth = 240;
        gApp.DialogHeight = 160;
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"IndexTestOwner";
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, u"IndexTestOwner", u"owner", WS_VISIBLE, 0, 0, 240, 160,
                                 nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    // The window goes before its class, which cannot be unregistered while a window uses it, and
    // the platform is reset while screen_, which it was given by pointer, still exists.
    void TearDown() override {
        DestroyWindow(owner_);
        UnregisterClassW(u"IndexTestOwner", nullptr);
        ResetPlatform();  // the window records freed, the screen back to its start
        gApp = AppState{};
    }

    static HWND Dialog() {
        return RunningChooseSection() ? RunningChooseSection()->Dialog : nullptr;
    }
    static const IndexView* Outline() {
        return RunningChooseSection() ? RunningChooseSection()->Outline : nullptr;
    }
    // Sent, so the scroll is done on return and TopRow can be read at once. The position travels
    // in 16 bits.
    static void Scroll(WORD code, int pos = 0) {
        SendMessageW(Dialog(), WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
    }
    static void Key(UINT vk) { SendMessageW(Dialog(), WM_KEYDOWN, vk, 0); }

    std::uint16_t Run(int current) {
        return RunChooseSection(nullptr, owner_, current, &gApp.Font);
    }

    StepScreen screen_;
    HWND owner_ = nullptr;
};

TEST_F(ChooseSectionTest, ScrollBarCodesMoveTopRowAndTheBarFollows) {
    // Filled by the first step, since the outline can be reached just while the dialog runs, and
    // used for the expected rows after it has ended.
    int page = 0;
    int max = 0;
    struct Seen {
        int top;
        int barPos;
    };
    std::vector<Seen> seen;
    auto record = [&] { seen.push_back({Outline()->TopRow, GetScrollPos(Dialog(), SB_VERT)}); };
    screen_.steps = {
        [&] {
            ASSERT_NE(Outline(), nullptr);
            page = Outline()->PaintedRows;
            max = Outline()->MaxTopRow;
            record();
        },
        [&] { Scroll(SB_PAGEDOWN), record(); },
        [&] { Scroll(SB_THUMBTRACK, 5), record(); },
        [&] { Scroll(SB_THUMBPOSITION, 999), record(); },
        [&] { Scroll(SB_PAGEUP), record(); },
        [&] { Scroll(SB_TOP), record(); },
        [&] { Scroll(SB_BOTTOM), record(); },
        [&] { Scroll(SB_ENDSCROLL), record(); },
        [&] { Scroll(SB_LINEDOWN), record(); },
        [&] { Scroll(SB_LINEUP), record(); },
        [&] { Scroll(SB_THUMBTRACK, 0xFFFF), record(); },  // -1 as a signed position
        [&] { Key(VK_NEXT), record(); },
        [&] { Key(VK_LEFT), record(); },
    };
    EXPECT_EQ(Run(4), 0) << "Cancel gives 0";
    ASSERT_EQ(seen.size(), 13u);
    // With this much room a page down from 0 and a page up from max both stay clear of the ends,
    // and row 5 lies short of max.
    ASSERT_GT(max, page + 5) << "the outline needs scrolling at this size";
    // Position 999 is held to max and the signed -1 to 0. From row 0 SB_BOTTOM gives 1, and
    // SB_ENDSCROLL and the left arrow change nothing.
    const int expected[] = {0, page, 5, max, max - page, 0, 1, 1, 2, 1, 0, 1, 1};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].top, expected[i]) << "step " << i;
        EXPECT_EQ(seen[i].barPos, expected[i]) << "scroll bar, step " << i;
    }
    EXPECT_EQ(RunningChooseSection(), nullptr) << "ended";
}

// A second call while one runs opens no second dialog: it gives the current article at once and
// the first one goes on with its own record, its tap still choosing.
TEST_F(ChooseSectionTest, ASecondCallWhileOneRunsOpensNothing) {
    std::uint16_t inner = 0;
    HWND first = nullptr;
    screen_.steps = {
        [&] {
            first = Dialog();
            inner = RunChooseSection(nullptr, owner_, 9, &gApp.Font);
        },
        [&] {
            EXPECT_EQ(Dialog(), first);
            EXPECT_EQ(GetActiveWindow(), first);
            ASSERT_NE(Outline(), nullptr);
            EXPECT_EQ(Outline()->CurrentArticle, 4) << "the first dialog's own record";
            PostMessageW(Dialog(), WM_COMMAND, IDOK, 0);
        },
    };
    EXPECT_EQ(Run(4), 4);
    EXPECT_EQ(inner, 9);
    EXPECT_EQ(RunningChooseSection(), nullptr);
}

TEST_F(ChooseSectionTest, EndingsGiveTheirResults) {
    struct {
        const char* what;
        std::function<void()> step;
        // A negative result means the number is read from the outline while the dialog is open.
        int result;
    } cases[] = {
        {"OK keeps the current article", [] { PostMessageW(Dialog(), WM_COMMAND, IDOK, 0); }, 4},
        {"Cancel gives 0", [] { PostMessageW(Dialog(), WM_COMMAND, IDCANCEL, 0); }, 0},
        {"a tap on article 2's row",
         [] {
             // The second row of the view: article 1's title takes one row at this width.
             const IndexRow& row = Outline()->Rows[1];
             // A y of one row height plus 2 lands in the second row: 18 when rows are 16 high.
             SendMessageW(Dialog(), WM_LBUTTONDOWN, 0, MAKELPARAM(row.X + 1, row.Height + 2));
         },
         -1},
    };
    for (auto& c : cases) {
        // The run before left the index past its one step; without this the dialog would be
        // cancelled before the new step was played.
        screen_.next = 0;
        int expected = c.result;
        screen_.steps = {[&] {
            if (expected < 0) expected = Outline()->Rows[1].Id & IdNumberMask;
            c.step();
        }};
        // EXPECT_EQ takes expected by reference, so it compares with the value the step stored
        // during Run.
        EXPECT_EQ(Run(4), expected) << c.what;
    }
    // The template's only outline is the one record: a call while one runs leaves it alone.
    std::uint16_t nested = 0;
    screen_.next = 0;
    // The inner call gives back its own current article, 9; then no step is left and the outer
    // dialog is cancelled, giving 0.
    screen_.steps = {[&] { nested = Run(9); }};
    EXPECT_EQ(Run(4), 0);
    EXPECT_EQ(nested, 9);
}

}  // namespace
