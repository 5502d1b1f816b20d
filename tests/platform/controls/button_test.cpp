// The button control: clicks by tap, Space and BM_CLICK; the pressed look while held; auto
// radio groups bounded by WS_GROUP; owner drawing; dialog codes.
#include "tests/platform/controls/controls_fixture.h"

namespace {

using ButtonTest = ControlTest;

// Tap pumps after the press and again after the release, so the button handles each on its own.
// The log is cleared between the two halves, so the second half sees just what the drag-off
// produces.
TEST_F(ButtonTest, ATapClicksOnceAndAReleaseElsewhereDoesNot) {
    HWND b = Make(kButtonClass, u"OK", BS_PUSHBUTTON, RECT{20, 20, 100, 50}, 1);
    ASSERT_NE(b, nullptr);
    Pump();
    Tap(60, 35);
    EXPECT_EQ(Notifications(1), (std::vector<WORD>{BN_CLICKED}));
    EXPECT_EQ(GetFocus(), b) << "a tapped button takes the focus";
    HostEvents().clear();

    // The press lands inside the button and the release at (200, 200), far outside its 20..100 by
    // 20..50 rectangle. The button still has to get that release, through the mouse capture, to
    // end the press; it must then give the capture up without sending BN_CLICKED.
    InjectMouseButton(true, 60, 35);
    Pump();
    InjectMouseMove(200, 200);
    Pump();
    InjectMouseButton(false, 200, 200);
    Pump();
    EXPECT_TRUE(Notifications(1).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

// The caption is empty so that no text ink can fall on (60, 35), the middle of the face. That one
// pixel then tells pressed (black) from plain (white).
TEST_F(ButtonTest, HeldItShowsPressedAndLetGoItShowsPlain) {
    HWND b = Make(kButtonClass, u"", BS_PUSHBUTTON, RECT{20, 20, 100, 50}, 1);
    Pump();
    EXPECT_TRUE(IsWhite(60, 35));
    EXPECT_TRUE(IsInk(20, 20)) << "a one-pixel black frame";
    EXPECT_TRUE(IsWhite(21, 21));
    InjectMouseButton(true, 60, 35);
    Pump();
    EXPECT_TRUE(IsInk(60, 35));
    // The mask is needed because BM_GETSTATE also reports other bits, such as the focus the press
    // has just given the button.
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    InjectMouseMove(150, 150);  // dragged off: it lets go of the look, not of the mouse
    Pump();
    EXPECT_TRUE(IsWhite(60, 35));
    InjectMouseButton(false, 150, 150);
    Pump();
    EXPECT_TRUE(IsWhite(60, 35));
}

// Both buttons are sampled at row 35, halfway down, away from the top and bottom frame. From a
// left edge of 20 the default frame covers columns 20 and 21, so 22 is white; from 120 the plain
// frame covers 120 alone.
TEST_F(ButtonTest, DefaultPushButtonHasATwoPixelFrame) {
    Make(kButtonClass, u"", BS_DEFPUSHBUTTON, RECT{20, 20, 100, 50}, 1);
    Make(kButtonClass, u"", BS_PUSHBUTTON, RECT{120, 20, 200, 50}, 2);
    Pump();
    EXPECT_TRUE(IsInk(21, 35));
    EXPECT_TRUE(IsWhite(22, 35));
    EXPECT_TRUE(IsInk(120, 35));
    EXPECT_TRUE(IsWhite(121, 35));
}

TEST_F(ButtonTest, SpaceAndBmClickClickTheFocusedButton) {
    HWND b = Make(kButtonClass, u"Go", BS_PUSHBUTTON, RECT{20, 20, 100, 50}, 7);
    SetFocus(b);
    Key(VK_SPACE);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Notifications(7), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
    // The log is not cleared here, so the count staying at 2 shows that the disabled button added
    // nothing.
    EnableWindow(b, FALSE);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Notifications(7).size(), 2u) << "a disabled button is not clicked";
}

// WS_GROUP on a and d splits the five siblings, in creation order, into {a, b, c} and {d, e}.
// Making them in another order would change the groups.
TEST_F(ButtonTest, AutoRadioClickChecksItAndClearsOnlyItsGroup) {
    const DWORD radio = BS_AUTORADIOBUTTON;
    HWND a = Make(kButtonClass, u"a", radio | WS_GROUP, RECT{10, 10, 100, 24}, 11);
    HWND b = Make(kButtonClass, u"b", radio, RECT{10, 30, 100, 44}, 12);
    HWND c = Make(kButtonClass, u"c", radio, RECT{10, 50, 100, 64}, 13);
    HWND d = Make(kButtonClass, u"d", radio | WS_GROUP, RECT{10, 70, 100, 84}, 14);
    HWND e = Make(kButtonClass, u"e", radio, RECT{10, 90, 100, 104}, 15);
    ASSERT_TRUE(a && b && c && d && e);
    SendMessageW(a, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(d, BM_SETCHECK, BST_CHECKED, 0);
    Pump();
    Tap(20, 37);  // b
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(d, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
    EXPECT_EQ(Notifications(12), (std::vector<WORD>{BN_CLICKED}));
    // Clicking the last button of the second group has to clear d, which stands before it, and
    // leave b in the first group checked.
    SendMessageW(e, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageW(d, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(e, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The checked radio button is its group's tab stop.
    EXPECT_TRUE(GetWindowLongW(b, GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(a, GWL_STYLE) & WS_TABSTOP);
}

// The button is 12 pixels high, so the mark's ring touches x 10 and its centre is 6 pixels in, at
// (16, 16).
TEST_F(ButtonTest, RadioMarkIsDrawnFilledOnlyWhenChecked) {
    HWND r = Make(kButtonClass, u"", BS_AUTORADIOBUTTON, RECT{10, 10, 100, 22}, 11);
    Pump();
    EXPECT_TRUE(IsWhite(16, 16)) << "the circle's middle";
    EXPECT_TRUE(IsInk(10, 16)) << "its ring";
    SendMessageW(r, BM_SETCHECK, BST_CHECKED, 0);
    Pump();
    EXPECT_TRUE(IsInk(16, 16));
}

TEST_F(ButtonTest, OwnerDrawnButtonIsAskedToDrawAtEveryRedrawWithItsState) {
    HWND b = Make(kButtonClass, u"", BS_OWNERDRAW, RECT{30, 40, 90, 70}, 21);
    Pump();
    auto draws = [] {
        std::vector<DRAWITEMSTRUCT> out;
        // The host logs WM_COMMAND in the same list, so the filter keeps the later BN_CLICKED out
        // of the count. Nothing is cleared during the test, so the counts are running totals: 1,
        // 2, 3, 4.
        for (const HostEvent& e : HostEvents()) {
            if (e.msg == WM_DRAWITEM) out.push_back(e.item);
        }
        return out;
    };
    ASSERT_EQ(draws().size(), 1u);
    const DRAWITEMSTRUCT first = draws()[0];
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, 21u);
    EXPECT_EQ(first.hwndItem, b);
    EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
    // The rectangle is in the button's own coordinates: 90 - 30 = 60 wide and 70 - 40 = 30 high.
    EXPECT_EQ(first.rcItem.right, 60);
    EXPECT_EQ(first.rcItem.bottom, 30);
    EXPECT_NE(first.hDC, nullptr);
    EXPECT_EQ(first.itemState, 0u);
    InjectMouseButton(true, 50, 50);
    Pump();
    ASSERT_EQ(draws().size(), 2u);
    // The press both selects and focuses the button, yet the total rises by just one: a single
    // draw carries both states.
    EXPECT_EQ(draws()[1].itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    InjectMouseButton(false, 50, 50);
    Pump();
    ASSERT_EQ(draws().size(), 3u);
    EXPECT_EQ(draws()[2].itemState & ODS_SELECTED, 0u);
    InvalidateRect(b, nullptr, TRUE);
    Pump();
    EXPECT_EQ(draws().size(), 4u);
    EXPECT_EQ(Notifications(21), (std::vector<WORD>{BN_CLICKED}));
}

TEST_F(ButtonTest, DialogCodesSayWhatKindOfButtonItIs) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    for (const Case& c : {Case{BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
                          Case{BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
                          Case{BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
                          Case{BS_OWNERDRAW, DLGC_BUTTON}}) {
        // Each button is destroyed before the next is made, as they share an id and a rectangle.
        HWND b = Make(kButtonClass, u"", c.style, RECT{0, 0, 10, 10}, 1);
        EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    // BM_SETSTYLE makes a push button the default one and back.
    HWND b = Make(kButtonClass, u"", BS_PUSHBUTTON, RECT{0, 0, 10, 10}, 1);
    SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // The dialog code must follow the style as it is now, not the one the button was created with.
    EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

}  // namespace
