// Message boxes on the headless screen: answers by key, command and mouse, modality towards the
// owner, the announcement line and what the box draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen.h"
#include "platform/script.h"
#include "platform/window/internal/window_record.h"
#include "tests/platform/dialogs/dialog_fixture.h"

namespace {

// Runs real MessageBoxW calls, which don't return until the box is answered, so each test prepares
// its input beforehand. The fixture's tests load steps into the StepScreen. The box's own loop
// then plays them while it waits, and the steps can look at the open box as well as answer it.
// Results are checked after the call returns, from the return value and from what the steps
// stored. The script test does the same through a HeadlessScreen. This procedure leaves the owner
// window entirely to default handling.
LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Each test gets a new StepScreen, with next at 0 and no lines, and a visible owner that covers
// the 240 by 320 screen. A test that opens more than one box has to set next back itself.
class MessageBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetScreenSize(240, 320);
        SetScreenBackend(&screen);
        // The flag outlives the single test, so the class is registered once per process and has
        // to survive the ResetPlatform in TearDown. A failed registration leaves the flag false,
        // and the next test tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = u"BoxOwner";
            // A class background may be a system colour index plus one in place of a brush handle.
            // The one is added so that colour index 0 is not mistaken for a null brush.
            wc.hbrBackground =
                reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
            registered = RegisterClassW(&wc) != 0;
        }
        owner = CreateWindowExW(0, u"BoxOwner", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
    }
    void TearDown() override { ResetPlatform(); }
    StepScreen screen;
    HWND owner = nullptr;
};

// The active window's rectangle, for clicks on the box.
RECT ActiveRect() {
    // This is meaningful inside a step, while the box is open and active. After the box has
    // closed, the active window is the owner again.
    RECT r{};
    GetWindowRect(GetActiveWindow(), &r);
    return r;
}

TEST_F(MessageBoxTest, Answers) {
    using Step = std::function<void()>;
    const Step enter = [] { PressKey(VK_RETURN); };
    const Step escape = [] { PressKey(VK_ESCAPE); };
    auto command = [](int id) {
        // The id is captured by value because the step runs long after command() has returned.
        // SendMessageW delivers it straight to the box's procedure, without passing through the
        // message queue.
        return Step([id] { SendMessageW(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    };
    // Buttons are centred in a row at the bottom; the middle (or only) one is under the centre.
    const Step clickMiddle = [] {
        // The point lies 14 pixels above the bottom edge, inside the button row. With Yes, No and
        // Cancel it hits No, and with OK alone it hits OK.
        const RECT r = ActiveRect();
        TapAt((r.left + r.right) / 2, r.bottom - 14);
    };
    // The press lands on the middle button, but the release comes 3 pixels inside the box's top
    // left corner. That must not count as a click, so the case using it needs Escape as a second
    // step.
    const Step pressMiddleReleaseOutside = [] {
        const RECT r = ActiveRect();
        InjectMouseButton(true, (r.left + r.right) / 2, r.bottom - 14);
        InjectMouseButton(false, r.left + 3, r.top + 3);
    };
    struct Case {
        const char* name;
        UINT type;
        std::vector<Step> steps;
        int result;
    };
    // Escape answers Cancel where there is such a button and OK where OK stands alone, but does
    // nothing for Yes/No, so that case needs Enter afterwards. An id with no button in the box,
    // such as IDYES for MB_OK, must leave the box open for the next step.
    const Case cases[] = {
        {"OK by Enter", MB_OK, {enter}, IDOK},
        {"OK by Escape", MB_OK | MB_ICONERROR, {escape}, IDOK},
        {"OK by click", MB_OK, {clickMiddle}, IDOK},
        {"Yes by Enter", MB_YESNOCANCEL, {enter}, IDYES},
        {"Cancel by Escape", MB_YESNOCANCEL, {escape}, IDCANCEL},
        {"No by command", MB_YESNOCANCEL, {command(IDNO)}, IDNO},
        {"No by click", MB_YESNOCANCEL | MB_ICONWARNING, {clickMiddle}, IDNO},
        {"a press released elsewhere is no answer",
         MB_YESNOCANCEL,
         {pressMiddleReleaseOutside, escape},
         IDCANCEL},
        {"Yes/No cannot be escaped", MB_YESNO, {escape, enter}, IDYES},
        {"second default", MB_YESNOCANCEL | MB_DEFBUTTON2, {enter}, IDNO},
        {"Cancel by command", MB_OKCANCEL, {command(IDCANCEL)}, IDCANCEL},
        {"IDCANCEL on OK alone", MB_OK, {command(IDCANCEL)}, IDOK},
        {"foreign ids are ignored", MB_OK, {command(IDYES), command(IDOK)}, IDOK},
        {"WM_CLOSE",
         MB_YESNOCANCEL,
         {[] { SendMessageW(GetActiveWindow(), WM_CLOSE, 0, 0); }},
         IDCANCEL},
    };
    for (const Case& c : cases) {
        screen.steps = c.steps;
        // Replacing the steps does not move the index. Left at its old value, it would skip the
        // new steps, and the screen would post WM_QUIT instead.
        screen.next = 0;
        EXPECT_EQ(MessageBoxW(owner, u"Question?", u"Box", c.type), c.result) << c.name;
        // A box that closes too early leaves steps unplayed. This catches it even where the result
        // happens to be right, as when IDYES wrongly closes an OK box that returns IDOK anyway.
        EXPECT_EQ(screen.next, c.steps.size()) << c.name << ": every step was needed";
    }
}

TEST_F(MessageBoxTest, IsModalToItsOwnerAndAnnouncesItself) {
    HWND seenActive = nullptr;
    BOOL ownerEnabled = TRUE;
    // The modal state exists only while MessageBoxW is running, so the step records it in locals
    // for checking afterwards. Capturing by reference works because the call returns before those
    // locals go out of scope.
    screen.steps = {[&] {
        seenActive = GetActiveWindow();
        ownerEnabled = IsWindowEnabled(owner);
        PressKey(VK_RETURN);
    }};
    EXPECT_EQ(MessageBoxW(owner, u"Remove Bookmark?\n\nCancel - Don't ask \"again\"", u"Bookmark",
                          MB_YESNOCANCEL),
              IDYES);
    EXPECT_NE(seenActive, owner);
    EXPECT_NE(seenActive, nullptr);
    EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the box is open";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(seenActive)) << "the box is gone";
    EXPECT_EQ(GetActiveWindow(), owner);
    ASSERT_EQ(screen.lines.size(), 1u);
    // The announcement stays on one line: line feeds come out as a backslash and n, and quotes
    // inside the text are escaped, so the quoted fields can still be told apart.
    EXPECT_EQ(screen.lines[0],
              "messagebox \"Bookmark\" \"Remove Bookmark?\\n\\nCancel - Don't ask \\\"again\\\"\"");

    // Announce appends, so without clearing, the count below would include the first box's line.
    screen.lines.clear();
    screen.steps = {[] { PressKey(VK_RETURN); }};
    screen.next = 0;
    EXPECT_EQ(MessageBoxW(nullptr, u"UnCompress() buffer error!", nullptr, MB_OK), IDOK);
    ASSERT_EQ(screen.lines.size(), 1u);
    EXPECT_EQ(screen.lines[0], "messagebox \"Error\" \"UnCompress() buffer error!\"")
        << "a null caption reads Error";
}

// Windows opened and closed while a box is open, the box itself shown from a procedure (as a
// "Not Found!" box is): each gives its pixels back when it is destroyed, not when the box ends.
TEST_F(MessageBoxTest, WindowsClosedInsideTheBoxGiveTheirPixelsBackAtOnce) {
    // These are static so that the steps can use them without captures. Statics keep their values
    // if the test is repeated in one process, hence the assignments that follow.
    static HWND boxOwner;
    static std::size_t heldBytes;
    boxOwner = owner;
    heldBytes = 0;
    screen.steps = {[] {
                        for (int i = 0; i < 20; ++i) {
                            HWND w =
                                CreateWindowExW(0, u"BoxOwner", u"Inner", WS_POPUP | WS_VISIBLE, 0,
                                                0, 240, 320, boxOwner, nullptr, nullptr, nullptr);
                            // UpdateWindow paints at once. Otherwise the window would be destroyed
                            // before its paint message was ever fetched.
                            UpdateWindow(w);
                            DestroyWindow(w);
                        }
                    },
                    [] {
                        // The second step runs at a later wait of the same box, so destroyed
                        // windows whose records are still listed can be measured here. Capacity is
                        // counted, not size, because a vector that was merely cleared still holds
                        // its memory. At 4 bytes a pixel, 20 full-screen windows would come to 20
                        // * 240 * 320 * 4 = 6,144,000 bytes.
                        for (const WindowRecord* w : Wm().graveyard) {
                            if (w->surface) heldBytes += w->surface->pixels.capacity() * 4;
                        }
                        PressKey(VK_RETURN);
                    }};
    // Having no captures lets this lambda convert to a plain WNDPROC. The box therefore runs
    // nested inside a window procedure call that does not return until the box has closed.
    const WNDPROC showBox = [](HWND hwnd, UINT, WPARAM, LPARAM) -> LRESULT {
        return MessageBoxW(hwnd, u"Not Found!", u"Search", MB_OK);
    };
    EXPECT_EQ(CallWindowProcW(showBox, owner, WM_COMMAND, 0, 0), IDOK);
    EXPECT_EQ(heldBytes, 0u) << "pixels of destroyed windows still held while the box is open";
}

TEST_F(MessageBoxTest, QuitEndsTheBoxAndIsPostedAgain) {
    screen.steps = {};  // the screen posts WM_QUIT at once
    EXPECT_EQ(MessageBoxW(owner, u"x", u"y", MB_YESNOCANCEL), IDCANCEL);
    MSG msg{};
    // The box's loop has already taken the WM_QUIT, so finding it here shows that it was posted
    // again for the outer loop. The exit code 99 from StepScreen must come through unchanged.
    // PM_REMOVE also takes it out of the queue.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 99u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

// The headless screen's own script steps answer boxes as a script writer would.
TEST(MessageBoxScript, ClickAndKeyStepsAnswer) {
    struct Case {
        const char* script;
        UINT type;
        int result;
    };
    // The number after "click" is a button's command id: 7 is IDNO, 6 is IDYES and 1 is IDOK.
    const Case cases[] = {
        {"click 7\n", MB_YESNOCANCEL, IDNO},
        {"click 6\n", MB_YESNOCANCEL, IDYES},
        {"key ESCAPE\n", MB_YESNOCANCEL, IDCANCEL},
        {"key RETURN\n", MB_OK, IDOK},
        {"click 1\n", MB_OK, IDOK},
    };
    for (const Case& c : cases) {
        ScriptSteps steps;
        int errorLine = 0;
        std::string error;
        ASSERT_TRUE(ParseScript(c.script, &steps, &errorLine, &error)) << error;
        // The screen is given the address of the parsed steps, so they are declared before it and
        // outlive it.
        HeadlessScreen screen(&steps);
        screen.echo = false;
        SetScreenSize(240, 320);
        SetScreenBackend(&screen);
        EXPECT_EQ(MessageBoxW(nullptr, u"Not Found!", u"Pelmora (Vowels)", c.type), c.result)
            << c.script;
        ASSERT_EQ(screen.announcements.size(), 1u);
        EXPECT_EQ(screen.announcements[0], "messagebox \"Pelmora (Vowels)\" \"Not Found!\"");
        // The screen is a local of this loop pass, so the platform must let go of its address
        // before it is destroyed.
        SetScreenBackend(nullptr);
    }
}

// Line feeds in the text start new lines: the box grows by a line for each, and the text's
// static holds them as given.
TEST_F(MessageBoxTest, LineFeedsAreLines) {
    // Measures the box from inside its own step, since the window no longer exists once
    // MessageBoxW returns. It is called twice, which is why next is reset on each call.
    auto heightOf = [&](const char16_t* text) {
        RECT box{};
        screen.steps = {[&] {
            box = ActiveRect();
            PressKey(VK_RETURN);
        }};
        screen.next = 0;
        MessageBoxW(owner, text, u"Lines", MB_OK);
        return box.bottom - box.top;
    };
    const int one = heightOf(u"first second");
    const int three = heightOf(u"first\nsecond\nthird");
    const int line = HIWORD(GetDialogBaseUnits());
    // Two line feeds must add two lines of the dialog font, give or take one pixel. With a line
    // height of 16, for example, a difference of 31 to 33 passes.
    EXPECT_GE(three - one, 2 * line - 1) << "one " << one << ", three " << three;
    EXPECT_LE(three - one, 2 * line + 1) << "one " << one << ", three " << three;
}

// What the box draws: a caption bar, the icon's colours, its text, all within the screen.
TEST_F(MessageBoxTest, DrawsCaptionIconTextAndButtons) {
    struct Case {
        UINT type;
        std::uint32_t iconPixel;  // 0x00RRGGBB that only the icon uses
    };
    const Case cases[] = {{MB_OK | MB_ICONERROR, 0x00CC0000},
                          {MB_YESNOCANCEL | MB_ICONWARNING, 0x00FFCC00}};
    for (const Case& c : cases) {
        RECT box{};
        int iconPixels = 0;
        int captionPixels = 0;
        int darkPixels = 0;
        // A COLORREF holds red in its low byte, while the surface's pixels hold it in bits 16 to
        // 23, so the two ends are swapped. For example, 0x00112233 becomes 0x00332211.
        const std::uint32_t caption = [] {
            const COLORREF cr = GetSysColor(COLOR_ACTIVECAPTION);
            return (static_cast<std::uint32_t>(GetRValue(cr)) << 16) |
                   (static_cast<std::uint32_t>(GetGValue(cr)) << 8) | GetBValue(cr);
        }();
        screen.steps = {[&] {
            box = ActiveRect();
            // The screen is composed inside the step, while the box is still there to be drawn,
            // and is scanned before Enter closes it. The box's screen coordinates index the rows
            // directly, so the rectangle has to lie on the screen.
            const Surface& s = ComposeScreen();
            for (int y = box.top; y < box.bottom; ++y) {
                for (int x = box.left; x < box.right; ++x) {
                    const std::uint32_t p = s.Row(y)[x];
                    // Each comparison adds 0 or 1, and just exact matches count, so pixels blended
                    // at an edge add nothing.
                    iconPixels += p == c.iconPixel;
                    captionPixels += p == caption;
                    darkPixels += p == 0;
                }
            }
            PressKey(VK_RETURN);
        }};
        screen.next = 0;
        MessageBoxW(owner, u"There is not enough memory, aborting", u"Error", c.type);
        EXPECT_GE(box.left, 0);
        EXPECT_LE(box.right, 240) << "wrapped to the screen";
        EXPECT_GT(box.bottom - box.top, 40);
        // The pixel counts are lower limits, not exact figures, so small changes to the drawing
        // don't break the test.
        EXPECT_GT(iconPixels, 100) << "type " << c.type;
        EXPECT_GT(captionPixels, 200) << "type " << c.type;
        EXPECT_GT(darkPixels, 100) << "text, frame and buttons";
    }
}

}  // namespace
