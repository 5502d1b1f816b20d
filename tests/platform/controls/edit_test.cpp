// The edit control: typing and its limit, selection by message, keys and mouse, replace and
// undo, the clipboard, alignment, scrolling sideways, many lines, and the caret it draws.
#include <string>

#include "tests/platform/controls/controls_fixture.h"

namespace {

class EditTest : public ControlTest {
  protected:
    // With the box font every unit is 6 pixels wide and 10 high; the text starts 2 pixels in.
    HWND MakeEdit(DWORD style, RECT r = RECT{10, 10, 110, 30}, const char16_t* text = u"") {
        return Make(kEditClass, text, style, r, 30);
    }
    static std::pair<DWORD, DWORD> Sel(HWND e) {
        DWORD a = 0, b = 0;
        const LRESULT packed =
            SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        EXPECT_EQ(LOWORD(packed), a);
        EXPECT_EQ(HIWORD(packed), b);
        return {a, b};
    }
    static void SetSel(HWND e, int a, int b) {
        SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(a), static_cast<LPARAM>(b));
    }
    static void Replace(HWND e, const char16_t* t) {
        SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(t));
    }
    using Pair = std::pair<DWORD, DWORD>;
};

TEST_F(EditTest, TypedTextStopsAtTheLimitAndEachChangeIsNotified) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    SendMessageW(e, EM_LIMITTEXT, 33, 0);
    SetFocus(e);
    HostEvents().clear();
    Type(std::u16string(40, u'x'));
    EXPECT_EQ(GetWindowTextLengthW(e), 33);
    int changes = 0, full = 0;
    for (WORD code : Notifications(30)) {
        changes += code == EN_CHANGE;
        full += code == EN_MAXTEXT;
    }
    EXPECT_EQ(changes, 33);
    EXPECT_EQ(full, 7);
    // Text set by the program is not held to the limit, as in Win32.
    SetWindowTextW(e, std::u16string(50, u'y').c_str());
    EXPECT_EQ(GetWindowTextLengthW(e), 50);
}

TEST_F(EditTest, HebrewLettersTypedAreTakenAsTheyCome) {
    HWND e = MakeEdit(ES_RIGHT | ES_AUTOHSCROLL);
    SetFocus(e);
    Type(u"\u05E9\u05DC\u05D5\u05DD");
    EXPECT_EQ(TextOf(e), u"\u05E9\u05DC\u05D5\u05DD");
    EXPECT_EQ(Sel(e), (Pair{4, 4}));
}

TEST_F(EditTest, SetSelAndGetSelFollowWin32) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, u"abcdefgh");
    struct Case {
        int a, b;
        Pair sel;
    };
    for (const Case& c : {Case{0, -1, {0, 8}}, Case{5, 2, {2, 5}}, Case{2, 100, {2, 8}},
                          Case{3, 3, {3, 3}}, Case{-1, 0, {3, 3}} /* drops it, caret stays */}) {
        SetSel(e, c.a, c.b);
        EXPECT_EQ(Sel(e), c.sel) << c.a << ", " << c.b;
    }
    EXPECT_EQ(SendMessageW(e, EM_GETSEL, 0, 0), MAKELONG(3, 3)) << "null pointers are allowed";
}

TEST_F(EditTest, ReplaceSelIsUndoneAndAnUndoIsUndoneAgain) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, u"abc");
    EXPECT_FALSE(SendMessageW(e, EM_CANUNDO, 0, 0));
    SetSel(e, 1, 2);
    Replace(e, u"XY");
    EXPECT_EQ(TextOf(e), u"aXYc");
    EXPECT_EQ(Sel(e), (Pair{3, 3}));
    EXPECT_TRUE(SendMessageW(e, EM_CANUNDO, 0, 0));
    EXPECT_TRUE(SendMessageW(e, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(e), u"abc");
    EXPECT_EQ(Sel(e), (Pair{1, 2}));
    SetFocus(e);
    ChordKey(VK_CONTROL, 'Z');
    EXPECT_EQ(TextOf(e), u"aXYc");
    // Characters typed one after another are one step.
    SetSel(e, 4, 4);
    Type(u"123");
    ChordKey(VK_CONTROL, 'Z');
    EXPECT_EQ(TextOf(e), u"aXYc");
    // New text from the program forgets the step.
    SetWindowTextW(e, u"new");
    EXPECT_FALSE(SendMessageW(e, EM_UNDO, 0, 0));
    EXPECT_EQ(TextOf(e), u"new");
}

TEST_F(EditTest, LettersPlacedBeforeTheCaretBuildTheTextBackwards) {
    // What the search keyboard does per tapped key: insert, then step the caret back over it.
    HWND e = MakeEdit(ES_RIGHT | ES_AUTOHSCROLL);
    SendMessageW(e, EM_LIMITTEXT, 33, 0);
    for (const char16_t* letter : {u"\u05D0", u"\u05D1", u"\u05D2"}) {
        Replace(e, letter);
        DWORD s = 0;
        SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
        SetSel(e, static_cast<int>(s) - 1, static_cast<int>(s) - 1);
    }
    EXPECT_EQ(TextOf(e), u"\u05D2\u05D1\u05D0");
    EXPECT_EQ(Sel(e), (Pair{0, 0}));
}

TEST_F(EditTest, ShiftWithTheMovingKeysSelectsAndBackspaceAndDeleteRemove) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 200, 30}, u"hello world");
    SetFocus(e);
    Key(VK_END);
    for (int i = 0; i < 5; ++i) ChordKey(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(Sel(e), (Pair{6, 11}));
    Key(VK_BACK);
    EXPECT_EQ(TextOf(e), u"hello ");
    Key(VK_BACK);
    EXPECT_EQ(TextOf(e), u"hello");
    Key(VK_HOME);
    ChordKey(VK_SHIFT, VK_RIGHT);
    ChordKey(VK_SHIFT, VK_RIGHT);
    EXPECT_EQ(Sel(e), (Pair{0, 2}));
    Key(VK_RIGHT);
    EXPECT_EQ(Sel(e), (Pair{2, 2})) << "an arrow without Shift ends the selection at its side";
    Key(VK_DELETE);
    EXPECT_EQ(TextOf(e), u"helo");
    ChordKey(VK_SHIFT, VK_END);
    EXPECT_EQ(Sel(e), (Pair{2, 4}));
    ChordKey(VK_SHIFT, VK_HOME);
    EXPECT_EQ(Sel(e), (Pair{0, 2})) << "the anchor stays where the selection began";
    Key(VK_DELETE);
    EXPECT_EQ(TextOf(e), u"lo");
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheScreensClipboard) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 200, 30}, u"hello world");
    SetFocus(e);
    SetSel(e, 6, 11);
    ChordKey(VK_CONTROL, 'C');
    EXPECT_EQ(GetScreenBackend()->ClipboardText(), "world");
    SetSel(e, 0, 0);
    ChordKey(VK_CONTROL, 'V');
    EXPECT_EQ(TextOf(e), u"worldhello world");
    SetSel(e, 5, 11);
    ChordKey(VK_CONTROL, 'X');
    EXPECT_EQ(TextOf(e), u"worldworld");
    EXPECT_EQ(GetScreenBackend()->ClipboardText(), "hello ");
    // One line takes the clipboard up to its first line break; UTF-8 comes in as UTF-16.
    GetScreenBackend()->SetClipboardText("\xD7\x90\xD7\x91\nsecond");
    SetWindowTextW(e, u"");
    SendMessageW(e, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(e), u"\u05D0\u05D1");
    HWND multi = MakeEdit(ES_MULTILINE, RECT{10, 40, 200, 100});
    SendMessageW(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(multi), u"\u05D0\u05D1\r\nsecond");
    EXPECT_EQ(SendMessageW(multi, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, AChordHandledAfterItsModifierWentUpIsStillAChord) {
    // All four key events come before the program looks: Ctrl is up by the time 'A' is handled,
    // yet 'A' was pressed with it.
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, u"abc");
    SetFocus(e);
    InjectKey(VK_CONTROL, true);
    InjectKey('A', true);
    InjectKey('A', false);
    InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Sel(e), (Pair{0, 3}));
    Type(u"x");
    EXPECT_EQ(TextOf(e), u"x") << "a plain key after it is plain";
}

TEST_F(EditTest, ATapPlacesTheCaretAtTheNearestBoundaryAndADragSelects) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, u"abcdef");
    Pump();
    // Boundary i stands at screen x 12 + 6 i.
    Tap(12 + 12 + 2, 20);
    EXPECT_EQ(Sel(e), (Pair{2, 2}));
    EXPECT_EQ(GetFocus(), e);
    Tap(12 + 18 + 1, 20);
    EXPECT_EQ(Sel(e), (Pair{3, 3}));
    InjectMouseButton(true, 12 + 6, 20);
    Pump();
    InjectMouseMove(12 + 24, 20);
    Pump();
    InjectMouseButton(false, 12 + 24, 20);
    Pump();
    EXPECT_EQ(Sel(e), (Pair{1, 4}));
    InjectKey(VK_SHIFT, true);
    Tap(100, 20);  // past the end, Shift held: the selection reaches the end
    InjectKey(VK_SHIFT, false);
    EXPECT_EQ(Sel(e), (Pair{1, 6}));
    SetWindowTextW(e, u"one two");
    Tap(12 + 30, 20);
    Tap(12 + 30, 20);  // a double tap selects the word
    EXPECT_EQ(Sel(e), (Pair{4, 7}));
}

TEST_F(EditTest, TheCaretIsDrawnWhileFocusedAndStaysWithoutATimer) {
    HWND e = MakeEdit(ES_AUTOHSCROLL);
    Pump();
    EXPECT_FALSE(IsInk(12, 20));
    SetFocus(e);
    Pump();
    // An empty one-line edit 20 high: the 10-pixel line is centred, rows 15 to 24.
    for (int y = 15; y < 25; ++y) EXPECT_TRUE(IsInk(12, y)) << "row " << y;
    EXPECT_FALSE(IsInk(12, 14));
    EXPECT_FALSE(IsInk(13, 20));
    for (int i = 0; i < 5; ++i) Pump();
    EXPECT_TRUE(IsInk(12, 20));
    SetFocus(host_);
    Pump();
    EXPECT_FALSE(IsInk(12, 20));
}

TEST_F(EditTest, AlignmentPlacesTheLine) {
    struct Case {
        DWORD style;
        int firstInk;  // "ab" is 12 pixels; the edit's text box runs from x 12 to 118
    };
    for (const Case& c : {Case{ES_LEFT, 12}, Case{ES_CENTER, 59}, Case{ES_RIGHT, 105}}) {
        HWND e = MakeEdit(c.style | ES_AUTOHSCROLL, RECT{10, 10, 120, 30}, u"ab");
        Pump();
        EXPECT_EQ(InkSpan(20, 10, 120).first, c.firstInk) << "style " << c.style;
        DestroyWindow(e);
        Pump();
    }
}

TEST_F(EditTest, OneLineScrollsSidewaysOnlyWithAutoHScroll) {
    // 100 wide: the text box is 96, room for 15 units and the caret.
    HWND fixed = MakeEdit(0);
    SetFocus(fixed);
    Type(std::u16string(20, u'a'));
    EXPECT_EQ(GetWindowTextLengthW(fixed), 15) << "without ES_AUTOHSCROLL the width is the limit";
    HWND scrolling = MakeEdit(ES_AUTOHSCROLL, RECT{10, 40, 110, 60});
    SetFocus(scrolling);
    Type(std::u16string(40, u'a'));
    EXPECT_EQ(GetWindowTextLengthW(scrolling), 40);
    Pump();
    // The caret at the end is in view: black down to the text box's right part.
    bool caretSeen = false;
    for (int x = 60; x < 108; ++x) caretSeen |= IsInk(x, 50) && !IsInk(x + 1, 50);
    EXPECT_TRUE(caretSeen);
    Key(VK_HOME);
    Pump();
    EXPECT_TRUE(IsInk(12, 50)) << "back at the start";
}

TEST_F(EditTest, ManyLinesBreakAtWordsAndCrLfAndAlignRight) {
    // 70 wide: a text box of 66, room for 11 units.
    HWND e = MakeEdit(ES_MULTILINE | ES_RIGHT, RECT{10, 10, 80, 100}, u"aaaa bbbb cccc\r\ndd");
    EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 1, 0), 10);
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, 2, 0), 16);
    EXPECT_EQ(SendMessageW(e, EM_LINELENGTH, 16, 0), 2);
    EXPECT_EQ(SendMessageW(e, EM_LINEFROMCHAR, 12, 0), 1);
    Pump();
    // Line 2, "dd", ends a pixel short of the text box's right edge (x 10 + 68).
    EXPECT_EQ(InkSpan(11 + 20 + 5, 10, 80), (std::pair<int, int>{65, 76}));
    SetFocus(e);
    SetSel(e, 8, 8);  // x 10 + 7 + 48: line 1, "cccc", starts at x 10 + 43
    Key(VK_DOWN);
    EXPECT_EQ(Sel(e).first, 12u) << "straight down, to the nearest boundary";
    Key(VK_END);
    EXPECT_EQ(Sel(e).first, 14u) << "the end of the line, before the CR LF";
    Key(VK_RIGHT);
    EXPECT_EQ(Sel(e).first, 16u) << "CR LF is one step";
    Type(u"\r");
    EXPECT_EQ(TextOf(e), u"aaaa bbbb cccc\r\n\r\ndd");
}

TEST_F(EditTest, ManyLinesScrollWithTheScrollBar) {
    std::u16string text;
    for (int i = 0; i < 20; ++i) text += u"line\r\n";
    HWND e = MakeEdit(ES_MULTILINE | WS_VSCROLL, RECT{10, 10, 110, 62}, text.c_str());
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 20);
    EXPECT_EQ(si.nPage, 5u);  // 52 high less the margins: five lines of 10
    SendMessageW(e, WM_VSCROLL, SB_PAGEDOWN, 0);
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 4);
    SetFocus(e);
    Key(VK_END);
    ChordKey(VK_CONTROL, VK_END);
    GetScrollInfo(e, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 16) << "the caret's line is brought into view";
}

TEST_F(EditTest, WindowTextIsTheEditsTextAndTheDialogCodeAsksForSetSel) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 110, 30}, u"first");
    EXPECT_EQ(TextOf(e), u"first");
    WCHAR small[4];
    EXPECT_EQ(GetWindowTextW(e, small, 4), 3);
    EXPECT_EQ(std::u16string(small), u"fir");
    HostEvents().clear();
    SetWindowTextW(e, u"second");
    EXPECT_EQ(GetWindowTextLengthW(e), 6);
    EXPECT_EQ(Sel(e), (Pair{0, 0}));
    EXPECT_EQ(Notifications(30), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessageW(e, WM_GETDLGCODE, 0, 0) & (DLGC_HASSETSEL | DLGC_WANTCHARS),
              DLGC_HASSETSEL | DLGC_WANTCHARS);
}

// The same random edits on the control and on a plain string with a selection, compared
// after every step: typing over the selection, Backspace, Delete, the arrows with and without
// Shift, Home, End and EM_SETSEL.
TEST_F(EditTest, RandomEditsMatchAReferenceModel) {
    HWND e = MakeEdit(ES_AUTOHSCROLL, RECT{10, 10, 230, 30});
    SetFocus(e);
    std::u16string text;
    int anchor = 0, caret = 0;
    auto lo = [&] { return std::min(anchor, caret); };
    auto hi = [&] { return std::max(anchor, caret); };
    auto replace = [&](const std::u16string& with) {
        text.replace(static_cast<std::size_t>(lo()), static_cast<std::size_t>(hi() - lo()), with);
        anchor = caret = lo() + static_cast<int>(with.size());
    };
    unsigned seed = 2024;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 600; ++step) {
        const int len = static_cast<int>(text.size());
        const bool shift = next(2) == 0;
        switch (next(8)) {
            case 0:
            case 1: {
                const char16_t c =
                    static_cast<char16_t>(next(3) == 0 ? 0x05D0 + next(27) : u'a' + next(26));
                Type(std::u16string(1, c));
                replace(std::u16string(1, c));
                break;
            }
            case 2:
                Key(VK_BACK);
                if (lo() != hi()) {
                    replace(u"");
                } else if (caret > 0) {
                    anchor = caret - 1;
                    replace(u"");
                }
                break;
            case 3:
                Key(VK_DELETE);
                if (lo() != hi()) {
                    replace(u"");
                } else if (caret < len) {
                    anchor = caret + 1;
                    replace(u"");
                }
                break;
            case 4:
            case 5: {
                const bool left = next(2) == 0;
                if (shift) {
                    ChordKey(VK_SHIFT, left ? VK_LEFT : VK_RIGHT);
                    caret = std::clamp(caret + (left ? -1 : 1), 0, len);
                } else {
                    Key(left ? VK_LEFT : VK_RIGHT);
                    if (lo() != hi()) {
                        caret = left ? lo() : hi();
                    } else {
                        caret = std::clamp(caret + (left ? -1 : 1), 0, len);
                    }
                    anchor = caret;
                }
                break;
            }
            case 6: {
                const bool home = next(2) == 0;
                if (shift) {
                    ChordKey(VK_SHIFT, home ? VK_HOME : VK_END);
                } else {
                    Key(home ? VK_HOME : VK_END);
                }
                caret = home ? 0 : len;
                if (!shift) anchor = caret;
                break;
            }
            default: {
                const int a = static_cast<int>(next(static_cast<unsigned>(len) + 2));
                const int b = static_cast<int>(next(static_cast<unsigned>(len) + 2));
                SetSel(e, a, b);
                anchor = std::min(a, len);
                caret = std::min(b, len);
                break;
            }
        }
        ASSERT_EQ(TextOf(e), text) << "step " << step;
        ASSERT_EQ(Sel(e), (Pair{static_cast<DWORD>(lo()), static_cast<DWORD>(hi())}))
            << "step " << step;
    }
}

}  // namespace
