// Windows and messages: creation order, the queue and WM_QUIT, re-entrant SendMessageW,
// geometry and WM_SIZE, destruction of children and owned windows, focus and input routing.
#include <unistd.h>

#include "tests/platform/platform_fixture.h"

namespace {

using WindowTest = PlatformTest;

// Keeps the order and the repeats of the first list, so comparing the result with a literal list
// checks both the sequence and that each message came exactly that often. A message named twice in
// keep would be copied twice.
std::vector<UINT> Only(const std::vector<UINT>& all, std::initializer_list<UINT> keep) {
    std::vector<UINT> out;
    for (UINT m : all) {
        for (UINT k : keep) {
            if (m == k) out.push_back(m);
        }
    }
    return out;
}

TEST_F(WindowTest, LifecycleMessagesComeInWin32Order) {
    HWND w = MakeTop();
    ASSERT_NE(w, nullptr);
    // The paint is only dispatched by running the loop; without this the window would be destroyed
    // before its WM_PAINT.
    Pump();
    DestroyWindow(w);
    const std::vector<UINT> seen =
        Only(MessagesTo(w), {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_PAINT, WM_DESTROY, WM_NCDESTROY});
    EXPECT_EQ(seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_PAINT, WM_DESTROY,
                                       WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, CreateFailsWhenWmCreateRefuses) {
    RecHook() = [](HWND, UINT msg, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = msg == WM_CREATE;
        // The answer is -1 for each message, but only WM_CREATE is marked as handled, where -1
        // refuses the window.
        return -1;
    };
    EXPECT_EQ(MakeTop(), nullptr);
    // The null handle alone isn't enough: the half-made window must also have left the list of
    // live ones.
    EXPECT_TRUE(Wm().live.empty());
}

TEST_F(WindowTest, QuitEndsGetMessageWithTheExitCode) {
    // Style 0 leaves the window hidden, so no WM_PAINT mixes with the posted message and the quit.
    HWND w = MakeTop(0);
    PostMessageW(w, WM_USER + 1, 0, 0);
    PostQuitMessage(42);
    MSG msg;
    // Posted messages come before the quit.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 1);
    // GetMessageW returns zero for WM_QUIT yet still fills in msg, which is where the exit code is
    // found.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 42u);
}

TEST_F(WindowTest, PostedMessagesKeepTheirOrder) {
    HWND w = MakeTop(0);
    // The messages are otherwise alike, so wParam carries the number that shows their order.
    for (UINT i = 0; i < 5; ++i) PostMessageW(w, WM_USER, i, 0);
    MSG msg;
    for (WPARAM i = 0; i < 5; ++i) {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.wParam, i);
    }
}

TEST_F(WindowTest, SendMessageReentersFromInsideAProcedure) {
    // WM_USER n sends WM_USER n-1 to the same window and adds one to its answer.
    RecHook() = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, bool* handled) -> LRESULT {
        if (msg != WM_USER) return 0;
        *handled = true;
        if (wParam == 0) return 100;
        return SendMessageW(hwnd, WM_USER, wParam - 1, 0) + 1;
    };
    HWND w = MakeTop(0);
    // wParam 0 answers 100 and the five calls above it each add one, giving 105. The log then
    // holds six WM_USER messages, for wParam 5 down to 0.
    EXPECT_EQ(SendMessageW(w, WM_USER, 5, 0), 105);
    int depthSeen = 0;
    for (const Logged& l : MessageLog()) depthSeen += l.msg == WM_USER;
    EXPECT_EQ(depthSeen, 6);
}

TEST_F(WindowTest, DefaultTopLevelFillsTheScreenAndFollowsIt) {
    // CW_USEDEFAULT for both place and size is what ties the window to the screen: 240 x 320 here,
    // then 300 x 400 after the resize.
    HWND w = CreateWindowExW(0, u"Rec", u"main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    // Drops the WM_SIZE sent at creation, so only the one caused by the resize can satisfy the
    // check below.
    MessageLog().clear();
    InjectResize(300, 400);
    GetClientRect(w, &r);
    EXPECT_EQ(r.right, 300);
    EXPECT_EQ(r.bottom, 400);
    bool sized = false;
    for (const Logged& l : MessageLog()) {
        // Overwritten by each WM_SIZE, so it is the last one that must carry width 300 in the low
        // word and height 400 in the high word.
        if (l.msg == WM_SIZE) sized = LOWORD(l.lParam) == 300 && HIWORD(l.lParam) == 400;
    }
    EXPECT_TRUE(sized);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 300);
}

// In Win32 it is DefWindowProc that turns WM_WINDOWPOSCHANGED into WM_MOVE and WM_SIZE, so a
// procedure handling it wouldn't get them. This layer sends both regardless, and the test holds it
// to that.
TEST_F(WindowTest, SetWindowPosReportsTheNewPlaceEvenWhenWindowPosChangedIsHandled) {
    static WINDOWPOS seen;
    RecHook() = [](HWND, UINT msg, WPARAM, LPARAM lParam, bool* handled) -> LRESULT {
        if (msg == WM_WINDOWPOSCHANGED) {
            // Copied while the message is being handled, since the structure behind lParam need
            // not outlive the call.
            seen = *reinterpret_cast<WINDOWPOS*>(lParam);
            *handled = true;
        }
        return 0;
    };
    HWND w = MakeTop(WS_VISIBLE, {0, 0, 100, 100});
    MessageLog().clear();
    SetWindowPos(w, nullptr, 10, 20, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(seen.x, 10);
    EXPECT_EQ(seen.y, 20);
    EXPECT_EQ(seen.cx, 50);
    EXPECT_EQ(seen.cy, 60);
    EXPECT_EQ(seen.flags, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Only(MessagesTo(w), {WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 10);
    // The top at 20 plus the height of 60.
    EXPECT_EQ(r.bottom, 80);
}

TEST_F(WindowTest, ClientAreaLeavesRoomForBorderAndScrollBar) {
    struct Case {
        DWORD style;
        RECT client;
    };
    // Asked for rather than written as a number, so the table holds whatever width the layer gives
    // its scroll bars.
    const int sb = GetSystemMetrics(SM_CXVSCROLL);
    const Case cases[] = {
        {0, {0, 0, 100, 80}},
        {WS_BORDER, {0, 0, 98, 78}},
        {WS_VSCROLL, {0, 0, 100 - sb, 80}},
        {WS_VSCROLL | WS_BORDER, {0, 0, 98 - sb, 78}},
    };
    for (const Case& c : cases) {
        // The window is 100 x 80 at 5,5. A border takes one pixel from each side, leaving 98 x 78,
        // and a scroll bar takes its width from the right only.
        HWND w = MakeTop(c.style, {5, 5, 105, 85});
        RECT r;
        GetClientRect(w, &r);
        EXPECT_TRUE(EqualRect(&r, &c.client)) << "style " << std::hex << c.style << ": got "
                                              << std::dec << r.right << "x" << r.bottom;
        POINT p{0, 0};
        ClientToScreen(w, &p);
        // The client area's origin on the screen moves in by the one pixel of the border, from 5
        // to 6.
        const int edge = (c.style & WS_BORDER) ? 6 : 5;
        EXPECT_EQ(p.x, edge);
        DestroyWindow(w);
    }
}

TEST_F(WindowTest, DestroyTakesOwnedWindowsFirstAndChildrenAfterTheParent) {
    HWND main = MakeTop();
    HWND child = MakeChild(main, {0, 0, 10, 10}, 5);
    HWND owned = MakeTop(WS_VISIBLE, {10, 10, 50, 50}, main);
    MessageLog().clear();
    DestroyWindow(main);
    std::vector<HWND> order;
    // The log is shared by all windows, so it shows how their messages interleave, which a list
    // for one window could not.
    for (const Logged& l : MessageLog()) {
        if (l.msg == WM_DESTROY) order.push_back(l.hwnd);
    }
    EXPECT_EQ(order, (std::vector<HWND>{owned, main, child}));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    // Dead handles fail quietly.
    EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 0);
    // Posting reports the dead handle by returning false, while sending can only answer 0.
    EXPECT_FALSE(PostMessageW(owned, WM_USER, 0, 0));
}

TEST_F(WindowTest, CloseDestroysThroughDefWindowProc) {
    HWND w = MakeTop();
    // Sending is synchronous, so the window is gone on return and no pump is needed.
    SendMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowTest, RelationsAndLookup) {
    HWND main = CreateWindowExW(0, u"Rec", u"Title One", WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
    HWND child = MakeChild(main, {0, 0, 10, 10}, 77);
    HWND owned = MakeTop(WS_VISIBLE, {0, 0, 10, 10}, child);  // the owner is the top-level
    EXPECT_EQ(GetDlgItem(main, 77), child);
    EXPECT_EQ(GetDlgItem(main, 78), nullptr);
    EXPECT_EQ(GetParent(child), main);
    EXPECT_EQ(GetParent(owned), main);
    EXPECT_EQ(GetDlgCtrlID(child), 77);
    EXPECT_EQ(FindWindowW(u"rec", u"Title One"), main);  // class names ignore case
    EXPECT_EQ(FindWindowW(nullptr, u"Title Two"), nullptr);
    EXPECT_EQ(GetMainWindow(), main);
    WCHAR text[6];
    // Six units hold five characters and the terminator, so "Title One" is cut to "Title"; the
    // returned 5 leaves the terminator out.
    EXPECT_EQ(GetWindowTextW(main, text, 6), 5);
    EXPECT_EQ(std::u16string(text), u"Title");
}

TEST_F(WindowTest, FocusAndActivation) {
    HWND main = MakeTop();
    HWND edit = MakeChild(main, {0, 0, 10, 10}, 1);
    // Nothing was activated by hand: showing a top-level window makes it active and gives it the
    // focus.
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    // The new window takes over activation and focus although a child of its owner had the focus.
    HWND dialog = MakeTop(WS_VISIBLE, {10, 10, 100, 100}, main);
    EXPECT_EQ(GetForegroundWindow(), dialog);
    EXPECT_EQ(GetFocus(), dialog);
    DestroyWindow(dialog);
    // Closing the dialog gives activation back to its owner.
    EXPECT_EQ(GetActiveWindow(), main);
}

// WM_ACTIVATE and the focus messages name the window on the other side of the change.
TEST_F(WindowTest, ActivationAndFocusMessagesNameTheOtherWindow) {
    // The second window is made last and so is the active one; activating the first then changes
    // both sides.
    HWND first = MakeTop();
    HWND second = MakeTop();
    MessageLog().clear();
    SetActiveWindow(first);
    // Returns the last match in the log. Without one it returns a zeroed record, whose null window
    // fails the comparisons below.
    auto lastOf = [](HWND to, UINT msg) {
        Logged found{};
        for (const Logged& l : MessageLog()) {
            if (l.hwnd == to && l.msg == msg) found = l;
        }
        return found;
    };
    // WM_ACTIVATE carries the other window in lParam, the focus messages carry it in wParam.
    EXPECT_EQ(reinterpret_cast<HWND>(lastOf(second, WM_ACTIVATE).lParam), first);
    EXPECT_EQ(reinterpret_cast<HWND>(lastOf(first, WM_ACTIVATE).lParam), second);
    EXPECT_EQ(reinterpret_cast<HWND>(lastOf(second, WM_KILLFOCUS).wParam), first);
    EXPECT_EQ(reinterpret_cast<HWND>(lastOf(first, WM_SETFOCUS).wParam), second);
}

TEST_F(WindowTest, KeysGoToTheFocusAndNotToADisabledOwner) {
    HWND main = MakeTop();
    HWND dialog = MakeTop(WS_VISIBLE, {0, 0, 100, 100}, main);
    EnableWindow(main, FALSE);
    MessageLog().clear();
    // No window is named: the key goes to the focus, which the dialog took when it was shown.
    InjectKey(VK_NEXT, true);
    InjectMouseButton(true, 200, 200);  // on the disabled owner only
    InjectMouseButton(false, 200, 200);
    Pump();
    // Equality also rules out a second delivery of the same key.
    EXPECT_EQ(Only(MessagesTo(dialog), {WM_KEYDOWN}), (std::vector<UINT>{WM_KEYDOWN}));
    EXPECT_TRUE(Only(MessagesTo(main), {WM_KEYDOWN, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

TEST_F(WindowTest, MouseGoesToTheWindowUnderThePointerInClientCoordinates) {
    HWND main = MakeTop();
    HWND child = MakeChild(main, {50, 60, 100, 100}, 3);
    MessageLog().clear();
    // The child starts at 50,60, so screen point 55,70 is 5,10 in its client area.
    InjectMouseButton(true, 55, 70);
    // Let go outside the child. Nothing has captured the mouse, so the release goes to the parent
    // under the pointer.
    InjectMouseButton(false, 10, 10);
    Pump();
    std::vector<Logged> downs;
    for (const Logged& l : MessageLog()) {
        if (l.msg == WM_LBUTTONDOWN || l.msg == WM_LBUTTONUP) downs.push_back(l);
    }
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 10);
    EXPECT_EQ(downs[1].hwnd, main);
}

TEST_F(WindowTest, TranslateMessageGivesCharactersForEnterAndBackspace) {
    HWND w = MakeTop();
    MessageLog().clear();
    InjectKey(VK_RETURN, true);
    InjectKey(VK_BACK, true);
    // Page Down has no character, so it must leave no WM_CHAR between the others.
    InjectKey(VK_NEXT, true);
    InjectChar(u'\u05D0');
    Pump();
    std::vector<WPARAM> chars;
    for (const Logged& l : MessageLog()) {
        if (l.hwnd == w && l.msg == WM_CHAR) chars.push_back(l.wParam);
    }
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x0D, 0x08, 0x05D0}));
}

TEST_F(WindowTest, WheelOverAScrollingWindowBecomesLineSteps) {
    struct Case {
        int delta;
        WORD code;
        int count;
    };
    // One notch of 120 is three lines, so -240 gives six steps down. A delta of 30 is a quarter of
    // a notch, less than one line, and still gives one step.
    const Case cases[] = {
        {120, SB_LINEUP, 3}, {-120, SB_LINEDOWN, 3}, {-240, SB_LINEDOWN, 6}, {30, SB_LINEUP, 1}};
    for (const Case& c : cases) {
        HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL);
        MessageLog().clear();
        InjectWheel(c.delta, 20, 20);
        Pump();
        int n = 0;
        for (const Logged& l : MessageLog()) {
            if (l.msg == WM_VSCROLL) {
                // Checked for each WM_VSCROLL in the log, so a message with some other code fails
                // even if the count is right.
                EXPECT_EQ(LOWORD(l.wParam), c.code);
                ++n;
            }
        }
        EXPECT_EQ(n, c.count) << "delta " << c.delta;
        DestroyWindow(w);
    }
}

TEST_F(WindowTest, WindowLongsKeepUserDataAndExtraBytes) {
    HWND w = MakeTop(0);
    // The return value is the previous one, 0 in a new window, so here it doesn't tell success
    // from failure; the read below does.
    EXPECT_EQ(SetWindowLongW(w, GWL_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongW(w, GWL_USERDATA), 1234);
    // No extra bytes in its class: an offset has nowhere to go.
    EXPECT_EQ(SetWindowLongW(w, 8, 99), 0);
    EXPECT_EQ(GetWindowLongW(w, 8), 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)) & WS_VISIBLE, 0u);
}

TEST_F(WindowTest, ForeignHooksAnswerForUnknownHandles) {
    // A made-up value that the layer never handed out. It is static so that the hooks, which
    // capture nothing, can reach it.
    static HWND foreign = reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x5000));
    ForeignWindowHooks hooks{};
    hooks.find = [](LPCWSTR, LPCWSTR name) -> HWND {
        return name && std::u16string(name) == u"elsewhere" ? foreign : nullptr;
    };
    // The return value tells the layer whether the handle was the hook's own; the answer to the
    // message travels through r.
    hooks.send = [](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        *r = msg + 1;
        return h == foreign;
    };
    hooks.getForeground = [](HWND* out) {
        *out = foreign;
        return true;
    };
    SetForeignWindowHooks(&hooks);
    // The foreign window is only the foreground while none of the layer's own is active. Once a
    // local window is shown, it wins although the hook still answers.
    EXPECT_EQ(GetForegroundWindow(), foreign) << "no window of ours is active";
    EXPECT_EQ(FindWindowW(nullptr, u"elsewhere"), foreign);
    EXPECT_EQ(SendMessageW(foreign, WM_USER, 0, 0), static_cast<LRESULT>(WM_USER + 1));
    HWND local = MakeTop();
    EXPECT_EQ(GetForegroundWindow(), local);
    // Null takes the hooks away, after which the same name is no longer found.
    SetForeignWindowHooks(nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"elsewhere"), nullptr);
}

}  // namespace

namespace {

// Passed to the watch callback as its untyped context. It must live until the descriptor is
// unwatched, and reads counts how often a byte arrived.
struct PipeWatch {
    int fds[2];
    int reads = 0;
};

TEST_F(WindowTest, AWatchedDescriptorWakesTheLoop) {
    HWND w = MakeTop(0);
    PipeWatch watch;
    ASSERT_EQ(pipe(watch.fds), 0);
    // The id returned is needed to end the watch later, and a valid one is above 0.
    const int id = PlatformWatchFd(
        watch.fds[0],
        [](void* ctx) {
            auto* pw = static_cast<PipeWatch*>(ctx);
            char c;
            // Takes the byte out of the pipe; left there, it would keep the descriptor readable
            // and wake the loop again.
            if (read(pw->fds[0], &c, 1) == 1) ++pw->reads;
            // The callback itself is not a message, so GetMessageW below has something to return
            // only because this posts one.
            PostMessageW(GetMainWindow(), WM_USER + 7, static_cast<WPARAM>(c), 0);
        },
        &watch);
    ASSERT_GT(id, 0);
    ASSERT_EQ(write(watch.fds[1], "x", 1), 1);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(msg.message, WM_USER + 7);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('x'));
    EXPECT_EQ(watch.reads, 1);
    PlatformUnwatchFd(id);
    // The unread byte makes the descriptor readable again, so a watch that was still in place
    // would be called by the peek below.
    ASSERT_EQ(write(watch.fds[1], "y", 1), 1);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "unwatched: no callback";
    EXPECT_EQ(watch.reads, 1);
    close(watch.fds[0]);
    close(watch.fds[1]);
}

TEST_F(WindowTest, ALoopWithNothingToWaitForEndsInsteadOfHanging) {
    // A hidden window gives the loop nothing to paint, and no timer, posted message or watched
    // descriptor is there to wake it.
    MakeTop(0);
    testing::internal::CaptureStderr();
    MSG msg;
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    // The -1 marks this end as a failure, unlike the exit code of a PostQuitMessage such as 42.
    EXPECT_EQ(static_cast<int>(msg.wParam), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no input source"), std::string::npos);
}

// Nothing repaints a top-level that keeps its size, so its surface must keep what it shows: a
// real screen telling its size again (a window shrunk to fit, then shown) blanked the reader.
TEST_F(WindowTest, AMoveOrTheSameSizeAgainKeepsATopLevelsPicture) {
    struct Case {
        const char* name;
        RECT to;
    };
    const Case cases[] = {{"the same size again", {0, 0, 100, 100}}, {"moved", {20, 10, 120, 110}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = MakeTop(WS_VISIBLE, {0, 0, 100, 100});
        Pump();
        // Drawn outside WM_PAINT, so the window's procedure knows nothing of the red and a repaint
        // could not bring it back. If it is still there, the surface itself was kept.
        HDC dc = GetDC(w);
        const RECT ink{0, 0, 100, 100};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &ink, red);
        DeleteObject(red);
        ReleaseDC(w, dc);
        // Without a redraw asked for, nothing paints it again.
        MoveWindow(w, c.to.left, c.to.top, c.to.right - c.to.left, c.to.bottom - c.to.top, FALSE);
        Pump();
        // The middle of the window at its new place: for the move to 20,10 this is screen point
        // 70,60.
        EXPECT_EQ(ScreenPixel(c.to.left + 50, c.to.top + 50), 0xFF0000u);
        DestroyWindow(w);
    }
}

TEST_F(WindowTest, AResizedTopLevelRepaintsEvenWithoutRedraw) {
    HWND w = MakeTop(WS_VISIBLE, {0, 0, 100, 100});
    Pump();
    // FALSE asks for no redraw, but the old picture doesn't fit the new size, so the whole client
    // area must become invalid anyway.
    MoveWindow(w, 0, 0, 120, 90, FALSE);
    RECT u;
    EXPECT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ(u.right, 120);
    EXPECT_EQ(u.bottom, 90);
}

}  // namespace

namespace {

TEST_F(WindowTest, KeyStateFollowsTheScreen) {
    MakeTop();
    // The state is a signed 16-bit value whose top bit means down, so a held key reads as
    // negative. Pressing the left shift must show under the general VK_SHIFT as well.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    InjectKey(VK_LSHIFT, true);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    InjectKey(VK_LSHIFT, false);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    InjectMouseButton(true, 5, 5);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
    InjectMouseButton(false, 5, 5);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
}

}  // namespace

namespace {

TEST_F(WindowTest, MouseMovesCoalesceAndKeyRepeatsAreMarked) {
    HWND w = MakeTop();
    // Gets the first paint out of the way before the log is cleared and the input starts.
    Pump();
    MessageLog().clear();
    InjectMouseMove(1, 1);
    InjectMouseMove(2, 3);
    InjectMouseMove(4, 5);
    InjectKey(VK_DOWN, true);
    InjectKey(VK_DOWN, true);
    InjectKey(VK_DOWN, false);
    Pump();
    std::vector<Logged> got;
    for (const Logged& l : MessageLog()) {
        if (l.hwnd == w && (l.msg == WM_MOUSEMOVE || l.msg == WM_KEYDOWN || l.msg == WM_KEYUP)) {
            got.push_back(l);
        }
    }
    // One move is left of the three, the last one at 4,5, followed by two key downs and one key
    // up.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].msg, WM_MOUSEMOVE);
    EXPECT_EQ(GET_X_LPARAM(got[0].lParam), 4);
    EXPECT_EQ(GET_Y_LPARAM(got[0].lParam), 5);
    // Bit 30 of lParam tells whether the key was already down, so it is clear for the first press.
    EXPECT_EQ(got[1].lParam & 0x40000000, 0);
    EXPECT_NE(got[2].lParam & 0x40000000, 0) << "an auto-repeat has its previous state set";
    EXPECT_EQ(got[3].msg, WM_KEYUP);
}

TEST_F(WindowTest, MaximizedFillsTheScreen) {
    HWND w = MakeTop(0, {10, 10, 50, 50});
    // The window was hidden and 40 x 40; this one call must both show it and stretch it over the
    // 240 x 320 screen.
    ShowWindow(w, SW_SHOWMAXIMIZED);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    EXPECT_TRUE(IsWindowVisible(w));
}

}  // namespace

namespace {

TEST_F(WindowTest, TimersComeAfterPostedMessagesAndPaintsAndStopWhenKilled) {
    HWND w = MakeTop();
    // Due at once, so nothing here waits on the clock.
    ASSERT_EQ(SetTimer(w, 9, 0, nullptr), 9u);
    PostMessageW(w, WM_USER, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    // A timer with a period of 0 is soon due again and could keep the loop going, so it stops
    // after three messages.
    for (int i = 0; i < 3 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(msg.message);
        // Dispatching is what satisfies the paint; otherwise WM_PAINT would come up again and the
        // timer would never get its turn.
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    EXPECT_TRUE(KillTimer(w, 9));
    EXPECT_FALSE(KillTimer(w, 9));
    // The timer was due at once, so a WM_TIMER left over after the kill would show up here.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, ATimerProcRunsInsteadOfTheProcedureAndDiesWithItsWindow) {
    static int calls = 0;
    // A static keeps its value when the test is repeated in one process, so it is set back first.
    calls = 0;
    HWND w = MakeTop(0);
    // Adds the id, so the 1 expected below shows both that the callback ran once and that it was
    // given the right timer.
    SetTimer(w, 1, 0, [](HWND, UINT, UINT_PTR id, DWORD) { calls += static_cast<int>(id); });
    MessageLog().clear();
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&msg);
    EXPECT_EQ(calls, 1);
    // The dispatch went to the callback alone: the window's procedure saw no WM_TIMER.
    EXPECT_TRUE(MessagesTo(w).empty());
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 1)) << "destroying the window killed it";
}

// A destroyed window's handle must stay dead after its record is freed and the memory and
// table slot are used again: a message sent to it reaches nobody.
TEST_F(WindowTest, AStaleHandleNeverNamesANewerWindow) {
    std::vector<HWND> dead;
    for (int round = 0; round < 50; ++round) {
        HWND w = MakeTop(0);
        ASSERT_NE(w, nullptr);
        // Compared with all earlier handles, not just the last, since a slot might come round
        // again only after several windows.
        for (HWND d : dead) ASSERT_NE(d, w) << "round " << round << " reused a dead handle";
        DestroyWindow(w);
        Pump();  // frees the record, so its memory is free for the next window
        dead.push_back(w);
    }
    // Made last, so it is the window most likely to sit where a dead one was. Its log must stay
    // empty whatever is done with the old handles.
    HWND live = MakeTop(0);
    MessageLog().clear();
    for (HWND d : dead) {
        EXPECT_FALSE(IsWindow(d));
        EXPECT_EQ(SendMessageW(d, WM_USER + 7, 0, 0), 0);
        EXPECT_FALSE(PostMessageW(d, WM_USER + 7, 0, 0));
        EXPECT_FALSE(SetWindowTextW(d, u"x"));
    }
    Pump();
    EXPECT_TRUE(MessagesTo(live).empty()) << "a stale handle reached the live window";
    EXPECT_TRUE(IsWindow(live));
}

// Pointers handed out as handles elsewhere (the link's stand-ins) and small integers are never
// taken for windows.
TEST_F(WindowTest, ValuesThatAreNotWindowHandlesAreNotWindows) {
    HWND w = MakeTop(0);
    int someObject = 0;
    // The address of a real object, a small integer, and two near misses of a live handle: one
    // higher, and with a single bit flipped. A lookup that ignored part of the value would find
    // the live window.
    for (HWND h : {reinterpret_cast<HWND>(&someObject), reinterpret_cast<HWND>(std::uintptr_t{1}),
                   reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(w) + 1),
                   reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(w) ^ 0x10000)}) {
        EXPECT_FALSE(IsWindow(h)) << h;
        EXPECT_EQ(GetParent(h), nullptr);
    }
}

// One call returns the layer to its start: no window, message, timer, focus or key state
// survives it, and handles from before it stay dead.
TEST_F(WindowTest, ResetLeavesNothingBehind) {
    HWND top = MakeTop();
    HWND child = MakeChild(top, {0, 0, 10, 10}, 1);
    SetFocus(child);
    SetCapture(child);
    PostMessageW(top, WM_USER, 0, 0);
    PostQuitMessage(3);
    static int fired = 0;
    // Belongs to no window and is due at once, so destroying the windows would not be enough to
    // stop it.
    SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR, DWORD) { ++fired; });
    InjectKey(VK_SHIFT, true);
    ResetPlatform();
    // The window made at the end needs a screen, so the fixture's own is installed again after the
    // reset.
    SetScreenBackend(&screen_);
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    MSG msg;
    // Covers the posted message, the quit and the timer together, as any of them would be returned
    // here.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "message " << msg.message;
    EXPECT_EQ(fired, 0);
    HWND again = MakeTop();
    // The numbering of handles must not start over, or a handle kept from before the reset would
    // name the new window.
    EXPECT_NE(again, top);
    EXPECT_EQ(GetMainWindow(), again);
}

}  // namespace
