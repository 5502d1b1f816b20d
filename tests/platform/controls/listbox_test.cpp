// The list box: sorted and unsorted insertion, finding and selecting by prefix, the keys, taps,
// double taps, the wheel and the scroll bar, the integral height, and what it draws.
#include <algorithm>
#include <cctype>
#include <string>

#include "tests/platform/controls/controls_fixture.h"

namespace {

// Drives a list box through its messages and through injected keys, taps and wheel turns, then
// reads back its items, selection, top row, notifications and pixels. MakeList places a list with
// id 40 under the fixture's host window, and the small helpers wrap the messages that fill and
// query it. Most expected numbers follow from the default rectangle: 100 x 120 pixels at (10, 10),
// which is ten rows of 12. The host's record of events builds up during a test, so it is cleared
// where a count must start afresh.
class ListBoxTest : public ControlTest {
  protected:
    // With the box font a row is 12 pixels: the 10-pixel cell and a pixel above and below.
    HWND MakeList(DWORD style, RECT r = RECT{10, 10, 110, 130}) {
        return Make(kListBoxClass, u"", style, r, 40);
    }
    static std::u16string Item(HWND lb, int i) {
        // The length leaves out the terminator, but LB_GETTEXT writes one, so the buffer gets one
        // unit more and is cut back afterwards. An index out of range gives a negative length and
        // is reported as "<err>".
        const LRESULT n = SendMessageW(lb, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (n < 0) return u"<err>";
        std::u16string t(static_cast<std::size_t>(n) + 1, u'\0');
        EXPECT_EQ(SendMessageW(lb, LB_GETTEXT, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(t.data())),
                  n);
        t.resize(static_cast<std::size_t>(n));
        return t;
    }
    static std::vector<std::u16string> Items(HWND lb) {
        std::vector<std::u16string> out;
        const int n = static_cast<int>(SendMessageW(lb, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) out.push_back(Item(lb, i));
        return out;
    }
    static LRESULT Add(HWND lb, const char16_t* t) {
        return SendMessageW(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    static LRESULT Sel(HWND lb) { return SendMessageW(lb, LB_GETCURSEL, 0, 0); }
    static LRESULT Top(HWND lb) { return SendMessageW(lb, LB_GETTOPINDEX, 0, 0); }
    // The second letter changes fastest, so item 0 is "item Aa", item 25 "item Az" and item 26
    // "item Ba". Insertion order and sorted order are thus the same, and an index means the same
    // row in both kinds of list. The scheme stays within the letters up to 676 items. A second
    // call starts again at "item Aa" and adds duplicates.
    void Fill(HWND lb, int n) {
        for (int i = 0; i < n; ++i) {
            const std::u16string t =
                u"item " + std::u16string(1, u'A' + i / 26) + std::u16string(1, u'a' + i % 26);
            Add(lb, t.c_str());
        }
    }
};

TEST_F(ListBoxTest, SortedListPutsEachNewItemInCaseInsensitiveOrder) {
    HWND lb = MakeList(LBS_SORT);
    // "Alpha" and "ALPHA" compare equal, so the later one must go in after the earlier; "alpha2"
    // is longer and follows both.
    for (const char16_t* t : {u"delta", u"Alpha", u"charlie", u"Bravo", u"alpha2", u"ALPHA"}) {
        Add(lb, t);
    }
    EXPECT_EQ(Items(lb), (std::vector<std::u16string>{u"Alpha", u"ALPHA", u"alpha2", u"Bravo",
                                                      u"charlie", u"delta"}))
        << "equal names keep the order they came in";
    // Spaces and punctuation before digits before letters; a hyphen or apostrophe is passed
    // over; the other scripts after Latin.
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    // With the hyphen passed over, "co-op" and "coop" are equal and keep their order of arrival,
    // while "cook" sorts before both because k comes before p.
    for (const char16_t* t :
         {u"\u05D0lef", u"zeta", u"co-op", u"cook", u"2nd", u"_under", u"coop", u" space"}) {
        Add(lb, t);
    }
    EXPECT_EQ(Items(lb), (std::vector<std::u16string>{u" space", u"_under", u"2nd", u"cook",
                                                      u"co-op", u"coop", u"zeta", u"\u05D0lef"}));
}

TEST_F(ListBoxTest, SortedOrderOfPlainNamesMatchesALowerCaseComparison) {
    // A reference model: names of letters and spaces only, compared folded to lower case.
    HWND lb = MakeList(LBS_SORT);
    std::vector<std::u16string> names;
    // A fixed seed gives the same 300 names on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    unsigned seed = 7;
    for (int i = 0; i < 300; ++i) {
        std::u16string n;
        // The upper 16 bits are used, which are never negative as an int, so the length falls
        // between 1 and 8.
        const int len = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16) % 8;
        for (int k = 0; k < len; ++k) {
            seed = seed * 1103515245u + 12345u;
            const int v = static_cast<int>(seed >> 16) % 53;
            // Values 0 to 25 give small letters, 26 to 51 capitals and 52 a space; 27, for
            // example, gives 'B'.
            n += v == 52 ? u' ' : static_cast<char16_t>(v < 26 ? u'a' + v : u'A' + v - 26);
        }
        names.push_back(n);
        Add(lb, n.c_str());
    }
    auto lower = [](std::u16string s) {
        for (auto& c : s) c = static_cast<char16_t>(std::tolower(static_cast<int>(c)));
        return s;
    };
    // The sort has to be stable: names that differ in case alone compare equal, and the list keeps
    // those in the order they were added.
    std::stable_sort(names.begin(), names.end(),
                     [&](const auto& a, const auto& b) { return lower(a) < lower(b); });
    EXPECT_EQ(Items(lb), names);
}

TEST_F(ListBoxTest, UnsortedListKeepsTheOrderAndInsertsWhereAsked) {
    HWND lb = MakeList(0);
    EXPECT_EQ(Add(lb, u"b"), 0);
    EXPECT_EQ(Add(lb, u"a"), 1);
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"mid")), 1);
    // An index of -1 appends, so with three items present the new one lands at 3.
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"end")),
              3);
    // Four items are present, so 9 lies beyond the end; the insertion is refused and the list
    // stays as it was.
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), LB_ERR);
    EXPECT_EQ(Items(lb), (std::vector<std::u16string>{u"b", u"mid", u"a", u"end"}));
    // Index 4 is one past the last item.
    EXPECT_EQ(SendMessageW(lb, LB_GETTEXTLEN, 4, 0), LB_ERR);
    WCHAR buf[8];
    EXPECT_EQ(SendMessageW(lb, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    // The selection follows its item when one is inserted before it.
    SendMessageW(lb, LB_SETCURSEL, 2, 0);
    SendMessageW(lb, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"first"));
    // Item "a" was selected at 2, and the insertion at 0 pushes it to 3.
    EXPECT_EQ(Sel(lb), 3);
    EXPECT_EQ(Item(lb, 3), u"a");
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Sel(lb), LB_ERR);
}

TEST_F(ListBoxTest, FindAndSelectByPrefixFromAnIndexIgnoringCase) {
    HWND lb = MakeList(0);
    for (const char16_t* t : {u"DejaVu Sans", u"DejaVu Serif", u"Liberation", u"dejavu mono"}) {
        Add(lb, t);
    }
    struct Case {
        // The search starts at the item after this index, so -1 starts at the top.
        int after;
        const char16_t* text;
        LRESULT found;
    };
    // From 1 the search passes over "Liberation" and finds 3; from 3 it runs off the end and comes
    // round to 0. A text longer than the item is no match, even where the item is a prefix of it.
    for (const Case& c : {Case{-1, u"dejavu", 0}, Case{0, u"DEJAVU", 1}, Case{1, u"dejavu", 3},
                          Case{3, u"dejavu", 0} /* wraps */, Case{-1, u"lib", 2},
                          Case{-1, u"DejaVu Sans Mono", LB_ERR}, Case{-1, u"", 0}}) {
        EXPECT_EQ(SendMessageW(lb, LB_FINDSTRING, static_cast<WPARAM>(c.after),
                               reinterpret_cast<LPARAM>(c.text)),
                  c.found)
            << "after " << c.after;
    }
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"dejavu sans")),
              0);
    // The exact search wants the whole item, so a prefix that LB_FINDSTRING accepts fails here.
    EXPECT_EQ(SendMessageW(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"dejavu")),
              LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"liber")),
              2);
    EXPECT_EQ(Sel(lb), 2);
    EXPECT_EQ(SendMessageW(lb, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"nothing")),
              LB_ERR);
    EXPECT_EQ(Sel(lb), 2) << "a failed search leaves the selection";
    // Clearing the selection with -1 returns LB_ERR even though it works, so the next line checks
    // the effect itself.
    EXPECT_EQ(SendMessageW(lb, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(Sel(lb), LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_SETCURSEL, 4, 0), LB_ERR);
    EXPECT_TRUE(Notifications(40).empty()) << "the program's own changes are not notified";
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndTellTheParent) {
    HWND lb = MakeList(LBS_NOTIFY);  // 10 rows in view
    Fill(lb, 30);
    SetFocus(lb);
    // Setting the focus has already produced a notification, which would spoil the count below.
    HostEvents().clear();
    struct Step {
        UINT vk;
        LRESULT sel;
        LRESULT top;
    };
    // The first Down has no selection to move from and picks row 0. A page is nine rows, one less
    // than the view: 1 goes to 10 and 29 goes back to 20. The top row moves just far enough to
    // show the selection, so End gives 30 - 10 = 20, and Page Up to row 20 needs no scrolling.
    for (const Step& s :
         {Step{VK_DOWN, 0, 0}, Step{VK_DOWN, 1, 0}, Step{VK_NEXT, 10, 1}, Step{VK_END, 29, 20},
          Step{VK_PRIOR, 20, 20}, Step{VK_UP, 19, 19}, Step{VK_HOME, 0, 0}, Step{VK_UP, 0, 0}}) {
        Key(s.vk);
        EXPECT_EQ(Sel(lb), s.sel) << "key " << s.vk;
        EXPECT_EQ(Top(lb), s.top) << "key " << s.vk;
    }
    // Eight keys are pressed, but the last Up is already at row 0 and changes nothing.
    EXPECT_EQ(Notifications(40).size(), 7u) << "one LBN_SELCHANGE per change, none at the top";
    for (WORD code : Notifications(40)) EXPECT_EQ(code, LBN_SELCHANGE);
    // A letter moves to the next item beginning with it.
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    for (const char16_t* t : {u"apple", u"banana", u"blueberry", u"cherry"}) Add(lb, t);
    Type(u"b");
    EXPECT_EQ(Sel(lb), 1);
    // The search goes on from the selected row, so a repeated letter steps through the items that
    // share it, whatever its case.
    Type(u"B");
    EXPECT_EQ(Sel(lb), 2);
    Type(u"b");
    EXPECT_EQ(Sel(lb), 1) << "round again";
    Type(u"z");
    // A letter with no match leaves the selection where it was.
    EXPECT_EQ(Sel(lb), 1);
}

TEST_F(ListBoxTest, WithoutNotifyTheParentHearsNothing) {
    HWND lb = MakeList(0);
    Fill(lb, 5);
    SetFocus(lb);
    Key(VK_DOWN);
    // The list starts at y = 10, so y = 40 is 30 pixels down, in row 2.
    Tap(20, 40);
    EXPECT_EQ(Sel(lb), 2);
    EXPECT_EQ(Notifications(40), (std::vector<WORD>{LBN_SETFOCUS}))
        << "only the focus is told, as Win32 always tells it";
}

TEST_F(ListBoxTest, ATapSelectsTheRowAndADoubleTapTellsTheParent) {
    HWND lb = MakeList(LBS_NOTIFY);
    Fill(lb, 5);
    Pump();
    Tap(30, 10 + 12 * 3 + 5);  // row 3
    EXPECT_EQ(Sel(lb), 3);
    EXPECT_EQ(GetFocus(), lb);
    // The focus arrives before the selection changes, and the order of the two is part of the
    // check.
    EXPECT_EQ(Notifications(40), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    HostEvents().clear();
    // A second tap at the same place soon after the first counts as a double click. The row is
    // already selected, so no selection change comes with it.
    Tap(30, 10 + 12 * 3 + 5);
    EXPECT_EQ(Notifications(40), (std::vector<WORD>{LBN_DBLCLK}));
    HostEvents().clear();
    // This is where row 7 would be, but the list has five items, so the tap hits empty space.
    Tap(30, 10 + 12 * 7);  // below the last item
    EXPECT_EQ(Sel(lb), 3);
    EXPECT_TRUE(Notifications(40).empty());
}

TEST_F(ListBoxTest, TheWheelAndTheScrollBarMoveTheRowsInView) {
    HWND lb = MakeList(WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
    Fill(lb, 40);
    Pump();
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(lb, SB_VERT, &si);
    // The range counts rows from zero, so 40 items end at 39. With a page of 10 the furthest top
    // row is 39 - 10 + 1 = 30.
    EXPECT_EQ(si.nMax, 39);
    EXPECT_EQ(si.nPage, 10u);
    // A negative delta turns the wheel towards the user and moves down the list.
    InjectWheel(-WHEEL_DELTA, 40, 40);
    Pump();
    EXPECT_EQ(Top(lb), 3) << "three rows a notch";
    GetScrollInfo(lb, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 3);
    SendMessageW(lb, WM_VSCROLL, SB_PAGEDOWN, 0);
    // A page keeps one row of the old view: 3 + 9 = 12.
    EXPECT_EQ(Top(lb), 12);
    // The thumb's position travels in the high word of the message parameter.
    SendMessageW(lb, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 25), 0);
    EXPECT_EQ(Top(lb), 25);
    SendMessageW(lb, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Top(lb), 30);
    // Twenty notches would be 60 rows up from row 30, so the top row must stop at 0.
    InjectWheel(WHEEL_DELTA * 20, 40, 40);
    Pump();
    EXPECT_EQ(Top(lb), 0);
    EXPECT_EQ(Sel(lb), LB_ERR) << "scrolling does not select";
}

TEST_F(ListBoxTest, ScrollBarIsThereOnlyWhenTheItemsDoNotFit) {
    HWND lb = MakeList(WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
    Fill(lb, 3);
    RECT r;
    GetClientRect(lb, &r);
    EXPECT_EQ(r.right, 100);
    // This adds to the first three, making 23 items for ten rows. The bar then appears and takes
    // its width from the client area.
    Fill(lb, 20);
    GetClientRect(lb, &r);
    EXPECT_EQ(r.right, 100 - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ListBoxTest, HeightIsWholeRowsUnlessNoIntegralHeight) {
    RECT r;
    HWND integral = MakeList(0, RECT{0, 0, 100, 50});
    GetClientRect(integral, &r);
    // 50 pixels hold four whole rows of 12, which make 48.
    EXPECT_EQ(r.bottom, 48);
    HWND free = MakeList(LBS_NOINTEGRALHEIGHT, RECT{0, 0, 100, 50});
    GetClientRect(free, &r);
    EXPECT_EQ(r.bottom, 50);
    // The rounding applies to a later resize too: 70 pixels hold five rows, which make 60.
    MoveWindow(integral, 0, 0, 100, 70, TRUE);
    GetClientRect(integral, &r);
    EXPECT_EQ(r.bottom, 60);
}

TEST_F(ListBoxTest, SelectedRowIsDrawnHighlightedAndTheRestWhite) {
    HWND lb = MakeList(0);
    Fill(lb, 4);
    SendMessageW(lb, LB_SETCURSEL, 1, 0);
    Pump();
    // A system colour is a COLORREF, so it is converted to the screen's byte order before
    // comparing.
    const std::uint32_t highlight = PixelFromColorRef(GetSysColor(COLOR_HIGHLIGHT));
    // x = 100 is near the list's right edge, clear of the short item text, so the sample shows the
    // row's background.
    EXPECT_EQ(ScreenPixel(100, 10 + 12 + 6), highlight);
    EXPECT_EQ(ScreenPixel(100, 10 + 6), 0xFFFFFFu);
    EXPECT_TRUE(IsInk(12, 10 + 1 + 4)) << "row 0's text starts two pixels in, a pixel down";
    EXPECT_FALSE(IsInk(11, 10 + 5));
    // With the focus, the selected row has its dotted box, inverted so it shows on the colour.
    EXPECT_EQ(ScreenPixel(10, 10 + 12), highlight);
    SetFocus(lb);
    Pump();
    EXPECT_EQ(ScreenPixel(10, 10 + 12), highlight ^ 0xFFFFFFu);
    // The box inverts alternate pixels, so the neighbour of an inverted one keeps the plain
    // highlight.
    EXPECT_EQ(ScreenPixel(11, 10 + 12), highlight);
}

TEST_F(ListBoxTest, HundredsOfItemsScrollToTheEnd) {
    HWND lb = MakeList(WS_VSCROLL | LBS_SORT | LBS_NOINTEGRALHEIGHT);
    // Drawing is off during the 600 insertions and must be on again before the list is used.
    SendMessageW(lb, WM_SETREDRAW, FALSE, 0);
    Fill(lb, 600);
    SendMessageW(lb, WM_SETREDRAW, TRUE, 0);
    SetFocus(lb);
    Key(VK_END);
    EXPECT_EQ(Sel(lb), 599);
    // Ten rows are in view, so the last page starts at 600 - 10 = 590, and the scroll bar must
    // report the same position.
    EXPECT_EQ(Top(lb), 590);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(lb, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 599);
    EXPECT_EQ(si.nPos, 590);
}

}  // namespace
