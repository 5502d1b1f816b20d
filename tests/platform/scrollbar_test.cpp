// The vertical scroll bar: range and position rules, and the WM_VSCROLL codes the mouse
// produces on the arrows, the track and the thumb.
#include "tests/platform/platform_fixture.h"

namespace {

using ScrollBarTest = PlatformTest;

// One WM_VSCROLL reduced to its code and position, with equality so that whole sequences can be
// compared as vectors.
struct Code {
    WORD code;
    int pos;
    bool operator==(const Code& o) const { return code == o.code && pos == o.pos; }
};

// Lets a failed comparison print the codes and positions instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Code& c) {
    return os << "{" << c.code << "," << c.pos << "}";
}

std::vector<Code> ScrollCodes() {
    std::vector<Code> out;
    for (const Logged& l : MessageLog()) {
        if (l.msg == WM_VSCROLL) {
            // The position travels in the upper 16 bits, and the cast to short keeps its sign, so
            // 0xFFFF reads as -1 and not as 65535.
            out.push_back(Code{LOWORD(l.wParam), static_cast<short>(HIWORD(l.wParam))});
        }
    }
    return out;
}

TEST_F(ScrollBarTest, MouseProducesWin32Codes) {
    // A 100 x 200 window: the bar is x 87..99, arrows 13 px, the track y 13..186. With range
    // 0..100 at position 50 the 13-px thumb sits at y 93..105.
    struct Case {
        const char* name;
        POINT down;
        POINT moveTo;  // {-1,-1}: no drag
        std::vector<Code> codes;
    };
    // For the drag, the thumb can travel 174 - 13 = 161 px. Position 50 puts it 80 px down the
    // track, and 32 px more make 112, so 112 * 100 / 161 = 69.6 is reported as 70. Past the top
    // the result is held at 0. A press without movement sends no SB_THUMBTRACK, only the final
    // position.
    const Case cases[] = {
        {"up arrow", {93, 5}, {-1, -1}, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"down arrow", {93, 195}, {-1, -1}, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"track above the thumb", {93, 40}, {-1, -1}, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
        {"track below the thumb", {93, 150}, {-1, -1}, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
        {"thumb dragged down",
         {93, 99},
         {93, 131},
         {{SB_THUMBTRACK, 70}, {SB_THUMBPOSITION, 70}, {SB_ENDSCROLL, 0}}},
        {"thumb dragged past the top",
         {93, 99},
         {93, -50},
         {{SB_THUMBTRACK, 0}, {SB_THUMBPOSITION, 0}, {SB_ENDSCROLL, 0}}},
        {"thumb pressed without moving",
         {93, 99},
         {-1, -1},
         {{SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}},
        {"client area", {40, 40}, {-1, -1}, {}},
    };
    for (const Case& c : cases) {
        // A new window for each case keeps the position and any scroll in progress from reaching
        // the next one.
        HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 100, 0, 50, 0};
        SetScrollInfo(w, SB_VERT, &si, TRUE);
        Pump();
        // Creating the window and setting the bar may log messages too; only those caused by the
        // mouse are to be compared.
        MessageLog().clear();
        InjectMouseButton(true, c.down.x, c.down.y);
        Pump();
        // Only x marks a case without a drag, because y is negative on purpose in the drag past
        // the top.
        if (c.moveTo.x >= 0) InjectMouseMove(c.moveTo.x, c.moveTo.y);
        InjectMouseButton(false, c.moveTo.x >= 0 ? c.moveTo.x : c.down.x,
                          c.moveTo.x >= 0 ? c.moveTo.y : c.down.y);
        Pump();
        EXPECT_EQ(ScrollCodes(), c.codes) << c.name;
        DestroyWindow(w);
    }
}

TEST_F(ScrollBarTest, PressAndReleaseBeforeDispatchStillEndTheScroll) {
    MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
    Pump();
    MessageLog().clear();
    // Both events are queued before either is dispatched, so the button is already up when the
    // press is handled. The scroll must still end, with no window left recorded as scrolling.
    InjectMouseButton(true, 93, 5);
    InjectMouseButton(false, 93, 5);
    Pump();
    EXPECT_EQ(ScrollCodes(), (std::vector<Code>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
    EXPECT_EQ(Wm().scrollWindow, nullptr);
}

TEST_F(ScrollBarTest, PositionStaysWithinRangeLessPage) {
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int expected;
    };
    // With a page the highest position is max - page + 1, so 0..100 with page 10 stops at 100 - 10
    // + 1 = 91. With page 0 it is max itself. A position below the range is raised to min, as 5
    // becomes 10 in 10..20.
    const Case cases[] = {
        {0, 100, 0, 50, 50},   {0, 100, 0, 150, 100}, {0, 100, 0, -5, 0},
        {0, 100, 10, 100, 91}, {10, 20, 0, 5, 10},    {0, 0, 0, 7, 0},
    };
    HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
    // One window serves all the cases because each sets range, page and position together, so the
    // page of 10 does not carry over into the next case.
    for (const Case& c : cases) {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), c.expected);
        SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
        EXPECT_EQ(got.nPos, c.expected);
        EXPECT_EQ(got.nMin, c.min);
        EXPECT_EQ(got.nMax, c.max);
    }
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 1, 0};
    // The window has no horizontal bar, so the answer is 0 and not the position 1 that was asked
    // for.
    EXPECT_EQ(SetScrollInfo(w, SB_HORZ, &si, TRUE), 0);
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionSays) {
    HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
    Pump();
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 100, 0, 100, 0};
    // The pixels are read without another Pump, so the bar has to be redrawn by this call itself.
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    // At the end of the range the thumb's frame touches the down arrow.
    EXPECT_EQ(ScreenPixel(93, 186), 0x00000000u);
    // The thumb's top row: 13 + 161 = 174, and 13 rows from there end at 186. Column 93 is the
    // middle of the bar, and row 100 is bare track.
    EXPECT_EQ(ScreenPixel(93, 174), 0x00000000u);
    EXPECT_NE(ScreenPixel(93, 100), 0x00000000u);
}

}  // namespace

namespace {

TEST_F(ScrollBarTest, ThePageSizesTheThumb) {
    // Track 174 px (y 13..186): half the range in a page gives an 87-px thumb.
    struct Case {
        UINT page;
        int pos;
        int thumbTop, thumbBottom;  // frame rows, inclusive
    };
    // The range 0..99 has 100 units, so a page of 50 gives 174 * 50 / 100 = 87 px. Position 50 is
    // the last one, 99 - 50 + 1, and puts the thumb at 13 + 174 - 87 = 100. Without a page the
    // thumb is 13 px, rows 13..25.
    const Case cases[] = {{50, 0, 13, 99}, {50, 50, 100, 186}, {0, 0, 13, 25}};
    for (const Case& c : cases) {
        HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
        Pump();
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, c.page, c.pos, 0};
        SetScrollInfo(w, SB_VERT, &si, TRUE);
        EXPECT_EQ(ScreenPixel(93, c.thumbTop), 0u) << "page " << c.page << " pos " << c.pos;
        EXPECT_EQ(ScreenPixel(93, c.thumbBottom), 0u) << "page " << c.page << " pos " << c.pos;
        // In the second case this is row 187, the first row of the down arrow, which must not be
        // black in this column either.
        EXPECT_NE(ScreenPixel(93, c.thumbBottom + 1), 0u) << "page " << c.page << " pos " << c.pos;
        DestroyWindow(w);
    }
}

// The bar grows with the layer's drawing scale, through GetSystemMetrics, so every caller
// follows: at 2x (1080 x 1920) the strip, the arrows and the thumb are twice the handheld's.
TEST_F(ScrollBarTest, GrowsWithTheDrawingScale) {
    struct Case {
        int screenW, screenH, k;
    };
    for (const Case& c : {Case{240, 320, 1}, Case{1080, 1920, 2}}) {
        SetScreenSize(c.screenW, c.screenH);
        const int k = c.k;
        EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 13 * k);
        EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), 13 * k);
        EXPECT_EQ(GetSystemMetrics(SM_CYVTHUMB), 13 * k);
        HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100 * k, 200 * k});
        RECT client;
        GetClientRect(w, &client);
        // The strip is taken from the client area: 100 - 13 = 87 at scale 1, and 200 - 26 = 174 at
        // scale 2.
        EXPECT_EQ(client.right, 87 * k) << k;
        Pump();
        const int x = 93 * k;
        // With no page the thumb is as long as an arrow; a tiny page keeps it 8 * k long.
        struct Thumb {
            UINT page;
            int length;
        };
        // A page of 1 in 10000 units would give a thumb of less than one pixel, so this is the
        // case that reaches the minimum length.
        for (const Thumb& t : {Thumb{0, 13 * k}, Thumb{1, 8 * k}}) {
            SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 9999, t.page, 0, 0};
            SetScrollInfo(w, SB_VERT, &si, TRUE);
            EXPECT_EQ(ScreenPixel(x, 13 * k), 0u) << k << " page " << t.page;
            EXPECT_EQ(ScreenPixel(x, 13 * k + t.length - 1), 0u) << k << " page " << t.page;
            EXPECT_NE(ScreenPixel(x, 13 * k + t.length), 0u) << k << " page " << t.page;
        }
        // The lowest row of the up arrow is still the arrow.
        MessageLog().clear();
        // Row 12 at scale 1 and row 25 at scale 2. If the hit test kept the unscaled 13 px, row 25
        // would no longer count as the arrow.
        InjectMouseButton(true, x, 13 * k - 1);
        InjectMouseButton(false, x, 13 * k - 1);
        Pump();
        ASSERT_FALSE(ScrollCodes().empty()) << k;
        EXPECT_EQ(ScrollCodes().front().code, SB_LINEUP) << k;
        DestroyWindow(w);
    }
}

}  // namespace

namespace {

// Kept outside the fixture so that the clock function can read it without a capture.
long long gFakeNowMs = 0;

class ScrollRepeatTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Every test starts from the same time, whatever an earlier one added.
        gFakeNowMs = 1000;
        SetTimerClock([] { return gFakeNowMs; });
    }
    void TearDown() override {
        PlatformTest::TearDown();
        // The fake clock is removed only after the base class has cleaned up, and later tests do
        // not run on a clock that stands still.
        SetTimerClock(nullptr);
    }
    // Moves the fake time on by ms, pumps once and counts the given code. The log is cleared
    // first, so the result covers this step alone and the caller must count earlier messages
    // before calling.
    int CountAfter(int ms, WORD code) {
        MessageLog().clear();
        gFakeNowMs += ms;
        Pump();
        int n = 0;
        for (const Code& c : ScrollCodes()) n += c.code == code;
        return n;
    }
};

TEST_F(ScrollRepeatTest, HoldingAnArrowRepeatsAfterAPause) {
    MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
    Pump();
    MessageLog().clear();
    InjectMouseButton(true, 93, 195);
    Pump();
    EXPECT_EQ(ScrollCodes(), (std::vector<Code>{{SB_LINEDOWN, 0}}));
    // The press itself gave the first step. The next is due 400 ms later, so 399 ms bring nothing
    // and 1 ms more brings one; after that a step comes every 50 ms.
    EXPECT_EQ(CountAfter(399, SB_LINEDOWN), 0);
    EXPECT_EQ(CountAfter(1, SB_LINEDOWN), 1);
    EXPECT_EQ(CountAfter(50, SB_LINEDOWN), 1);
    InjectMouseMove(40, 40);  // off the arrow: held, but no steps
    EXPECT_EQ(CountAfter(50, SB_LINEDOWN), 0);
    InjectMouseButton(false, 40, 40);
    // A long wait after the release would show a repeat timer that was left running.
    EXPECT_EQ(CountAfter(1000, SB_LINEDOWN), 0);
}

TEST_F(ScrollRepeatTest, HoldingTheTrackStopsWhenTheThumbReachesThePointer) {
    // The bar only reports SB_PAGEDOWN; moving the position is the program's part, so the hook
    // plays the program and adds 10 for each page. Without it the thumb would never reach the
    // pointer.
    RecHook() = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, bool*) -> LRESULT {
        if (msg == WM_VSCROLL && LOWORD(wParam) == SB_PAGEDOWN) {
            SetScrollPos(hwnd, SB_VERT, GetScrollPos(hwnd, SB_VERT) + 10, TRUE);
        }
        return 0;
    };
    HWND w = MakeTop(WS_VISIBLE | WS_VSCROLL, {0, 0, 100, 200});
    SetScrollPos(w, SB_VERT, 50, TRUE);
    Pump();
    MessageLog().clear();
    InjectMouseButton(true, 93, 150);
    Pump();
    // Counts the page sent by the press itself, before CountAfter clears the log.
    int pages = static_cast<int>(ScrollCodes().size());
    pages += CountAfter(400, SB_PAGEDOWN);
    // The press moves to 60, the 400 ms pause to 70 and the first of these ticks to 80. At 70 the
    // thumb covers y 125..137, still above the pointer; from 80 on, the other four ticks must add
    // nothing.
    for (int i = 0; i < 5; ++i) pages += CountAfter(50, SB_PAGEDOWN);
    // Positions 60, 70 and 80: at 80 the thumb (y 141..153) covers the pointer at y 150.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 80);
    InjectMouseButton(false, 93, 150);
}

}  // namespace
