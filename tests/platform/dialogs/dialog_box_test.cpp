// Modal dialogs on the headless screen: the loop and its result, the owner's modality and
// nesting, placement in dialog units, the focus rule, the keyboard interface, the caption bar,
// the dialog's own scroll bar and its window longs.
#include <functional>
#include <tuple>

#include "tests/platform/dialogs/dialog_fixture.h"

namespace {

using Step = std::function<void()>;
using Handler = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;

// The dialog procedure is a plain function pointer and cannot capture anything, so tests steer it
// and read its observations through this one record. Assigning a fresh ProcRecord clears both the
// settings and the observations of an earlier run.
struct ProcRecord {
    Handler handler;  // asked first; its answer stands when it gives non-zero
    // Given back from WM_INITDIALOG. TRUE lets the dialog manager set the focus by its own rule;
    // FALSE keeps the focus the procedure has set.
    INT_PTR initAnswer = TRUE;
    LPARAM initParam = 0;
    // The handle from wParam of WM_INITDIALOG. Like dialog below, it stays here as a plain value
    // after the window is destroyed.
    HWND initFocus = nullptr;
    // Set when WM_INITDIALOG reaches the switch in TestProc, so steps played inside the loop can
    // use it. A handler that answered WM_INITDIALOG with non-zero would leave it null.
    HWND dialog = nullptr;
    std::vector<int> commands;  // WM_COMMAND ids, in order
    std::vector<UINT> keys;     // WM_KEYDOWN keys the procedure saw
    std::vector<WORD> scrolls;  // WM_VSCROLL codes
};
ProcRecord gProc;

// Ends the dialog with the id of any command, as the dialogs here do.
INT_PTR TestProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A non-zero answer from the handler stops here: nothing is recorded and EndDialog is not
    // called. A handler that returns FALSE for WM_INITDIALOG can therefore act on it and still
    // have the dialog recorded and initAnswer given.
    if (gProc.handler) {
        if (INT_PTR r = gProc.handler(dlg, msg, wParam, lParam)) return r;
    }
    switch (msg) {
        case WM_INITDIALOG:
            gProc.dialog = dlg;
            gProc.initParam = lParam;
            gProc.initFocus = reinterpret_cast<HWND>(wParam);
            return gProc.initAnswer;
        case WM_COMMAND:
            // LOWORD leaves the id without the notification code in the high word. The same id
            // becomes the dialog's result, so a test can tell from the result which control or key
            // ended the dialog.
            gProc.commands.push_back(LOWORD(wParam));
            EndDialog(dlg, LOWORD(wParam));
            return TRUE;
        case WM_KEYDOWN:
            gProc.keys.push_back(static_cast<UINT>(wParam));
            return TRUE;
        case WM_VSCROLL:
            gProc.scrolls.push_back(LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}

// Run plays a list of steps against a modal dialog. The steps execute inside the dialog's own
// message loop, so their lambdas see the live windows, while code after Run sees only what they
// copied out.
class DialogBoxTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The record is global and outlives a test. Without this reset, the next dialog would call
        // a handler whose captured references point into a test body that has already returned.
        gProc = ProcRecord{};
    }
    INT_PTR Run(const DialogSpec& spec, std::vector<Step> steps, LPARAM param = 0) {
        bytes = BuildTemplate(spec);
        // The steps have to be queued before the call below, which does not return until the
        // dialog has ended or failed to open.
        Play(std::move(steps));
        return DialogBoxIndirectParamW(nullptr, bytes.data(), owner, TestProc, param);
    }
    std::vector<BYTE> bytes;
};

RECT WindowRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

// GetClientRect puts the origin at 0, 0, so the rectangle is shifted by the client origin's place
// on the screen. A client area of 100 x 50 whose corner is at (1, 20) gives left 1, top 20, right
// 101, bottom 70; right and bottom are exclusive.
RECT ClientRectOnScreen(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    OffsetRect(&r, o.x, o.y);
    return r;
}

// The horizontal base unit is the low word, and four dialog units make one of it. BaseY takes the
// high word, where eight units make one.
int BaseX() {
    return LOWORD(GetDialogBaseUnits());
}
int BaseY() {
    return HIWORD(GetDialogBaseUnits());
}

TEST_F(DialogBoxTest, RunsModallyAndGivesEndDialogsResult) {
    BOOL ownerEnabled = TRUE;
    HWND active = nullptr;
    const INT_PTR result = Run(Dialog(100, 60, {}), {[&] {
                                   // Both values are read while the dialog is up, because the
                                   // checks after Run see the state once the owner has been
                                   // enabled and activated again.
                                   ownerEnabled = IsWindowEnabled(owner);
                                   active = GetActiveWindow();
                                   EndDialog(active, 1234);
                               }},
                               77);
    EXPECT_EQ(result, 1234);
    EXPECT_EQ(gProc.initParam, 77) << "WM_INITDIALOG carries the parameter";
    EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the dialog runs";
    EXPECT_EQ(active, gProc.dialog) << "the dialog is the active window";
    EXPECT_FALSE(IsWindow(gProc.dialog)) << "the dialog is gone afterwards";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner) << "the owner is active again";
}

TEST_F(DialogBoxTest, NestsAMessageBoxOverADialogOverTheOwner) {
    bool dialogEnabledUnderBox = true;
    bool ownerEnabledUnderBox = true;
    int boxAnswer = 0;
    HWND activeAfterBox = nullptr;
    // Command 500 opens the box from inside the dialog procedure. Returning TRUE keeps TestProc
    // from ending the dialog with 500, so the dialog outlives the box and can be cancelled by the
    // last step.
    gProc.handler = [&](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND && LOWORD(wParam) == 500) {
            // This call blocks in a message loop of its own, nested in the dialog's. The second
            // step runs from that loop, which is why it sees both the dialog and the owner
            // disabled.
            boxAnswer = MessageBoxW(dlg, u"Not Found!", u"Pelmora (Vowels)", MB_OK);
            activeAfterBox = GetActiveWindow();
            return TRUE;
        }
        return FALSE;
    };
    // The command is posted, not sent, so the first step returns before the box opens. The second
    // step then answers the box, and the third runs only once the dialog's loop is in charge
    // again.
    const INT_PTR result =
        Run(Dialog(100, 60, {}), {[&] { PostMessageW(gProc.dialog, WM_COMMAND, 500, 0); },
                                  [&] {
                                      dialogEnabledUnderBox = IsWindowEnabled(gProc.dialog);
                                      ownerEnabledUnderBox = IsWindowEnabled(owner);
                                      PressKey(VK_RETURN);  // answers the box
                                  },
                                  [&] { PressKey(VK_ESCAPE); }});  // then cancels the dialog
    EXPECT_EQ(boxAnswer, IDOK);
    EXPECT_FALSE(dialogEnabledUnderBox);
    EXPECT_FALSE(ownerEnabledUnderBox);
    EXPECT_EQ(activeAfterBox, gProc.dialog) << "the dialog is active again after the box";
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogBoxTest, PlacesInDialogUnitsAndCentres) {
    // mapped starts in dialog units, with the same edges as the control: 7, 71, 161, 166.
    // MapDialogRect turns it into pixels in place, so it can be compared with the conversion used
    // for the real control.
    RECT dialog{}, client{}, control{}, mapped{7, 71, 7 + 154, 71 + 95};
    Run(Dialog(126, 131, {Control(u"FakeButton", 1015, 0, 7, 71, 154, 95)}), {[&] {
            dialog = WindowRectOf(gProc.dialog);
            client = ClientRectOnScreen(gProc.dialog);
            control = WindowRectOf(GetDlgItem(gProc.dialog, 1015));
            MapDialogRect(gProc.dialog, &mapped);
            EndDialog(gProc.dialog, IDOK);
        }});
    // MulDiv rounding: halves go up.
    auto px = [](int units, int base, int per) { return (units * base + per / 2) / per; };
    // The template's size is that of the client area, not of the whole window. As an example of
    // the rounding, with a horizontal base of 6, 7 units are 42 / 4 = 10.5 pixels, and px gives
    // (42 + 2) / 4 = 11.
    EXPECT_EQ(client.right - client.left, px(126, BaseX(), 4));
    EXPECT_EQ(client.bottom - client.top, px(131, BaseY(), 8));
    EXPECT_EQ(control.left - client.left, px(7, BaseX(), 4));
    EXPECT_EQ(control.top - client.top, px(71, BaseY(), 8));
    EXPECT_EQ(control.right - control.left, px(154, BaseX(), 4));
    EXPECT_EQ(mapped.left, px(7, BaseX(), 4));
    // MapDialogRect converts the bottom edge itself, 71 + 95 = 166 units, rather than the height,
    // so the rounding is applied to 166.
    EXPECT_EQ(mapped.bottom, px(166, BaseY(), 8));
    EXPECT_GT(client.top, dialog.top + 10) << "a caption bar above the client area";
    // left + right is twice the centre, which should be 120 on a screen 240 wide. An odd width
    // cannot be centred exactly: 101 pixels from 69 to 170 add up to 239, hence the tolerance of
    // 1.
    EXPECT_LE(std::abs((dialog.left + dialog.right) - 240), 1) << "DS_CENTER";
    EXPECT_LE(std::abs((dialog.top + dialog.bottom) - 320), 1) << "DS_CENTER";
}

TEST_F(DialogBoxTest, AWideDialogFitsTheHandheldScreen) {
    RECT dialog{};
    DialogSpec d = Dialog(160, 160, {});
    // The scroll bar needs room in the frame as well, and the side edges must still be exactly
    // those of the screen, 0 and 240. The height is only held to a limit.
    d.style |= WS_VSCROLL;
    Run(d, {[&] {
            dialog = WindowRectOf(gProc.dialog);
            EndDialog(gProc.dialog, IDOK);
        }});
    EXPECT_EQ(dialog.left, 0);
    EXPECT_EQ(dialog.right, 240) << "160 units at the handheld's base units fill the width";
    EXPECT_LE(dialog.bottom, 320);
}

// On a screen the layer draws at 2x (1080 x 1920), the dialog font and its units are twice
// the handheld's, so a dialog keeps its look, larger.
TEST_F(DialogBoxTest, ScalesWithTheScreen) {
    // Read before the loop changes the screen; it is the measure for both the base units and the
    // pixel width at the handheld's size.
    const LONG small = GetDialogBaseUnits();
    int widthAt1x = 0, widthAt2x = 0;
    for (auto [w, h, out] :
         {std::tuple{240, 320, &widthAt1x}, std::tuple{1080, 1920, &widthAt2x}}) {
        SetScreenSize(w, h);
        // A lambda cannot capture a structured binding before C++20, so the pointer is copied to
        // an ordinary local for the step to use.
        int* width = out;
        gProc = ProcRecord{};
        Run(Dialog(100, 60, {}), {[&] {
                *width =
                    ClientRectOnScreen(gProc.dialog).right - ClientRectOnScreen(gProc.dialog).left;
                EndDialog(gProc.dialog, IDOK);
            }});
    }
    // The base units depend on the current screen size, so this has to be read before the next
    // line puts the handheld's screen back.
    const LONG large = GetDialogBaseUnits();
    SetScreenSize(240, 320);
    // The units come from font metrics in whole pixels, so doubling the screen's scale need not
    // double them exactly.
    EXPECT_NEAR(LOWORD(large), 2 * LOWORD(small), 1);
    EXPECT_NEAR(HIWORD(large), 2 * HIWORD(small), 2);
    // The 2 is half the divisor and rounds halves up. With a base of 6, 100 units give 602 / 4 =
    // 150 pixels.
    EXPECT_EQ(widthAt1x, (100 * LOWORD(small) + 2) / 4);
    EXPECT_EQ(widthAt2x, (100 * LOWORD(large) + 2) / 4);
}

// The program's dialogs make themselves as large as the screen at WM_INITDIALOG: the caption
// bar and the scroll bar follow, and centring does not undo it.
TEST_F(DialogBoxTest, MovedToFullScreenByItsProcedure) {
    // Returning FALSE passes the message on to TestProc, which still records the dialog that the
    // step below measures.
    gProc.handler = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
        if (msg == WM_INITDIALOG) MoveWindow(dlg, 0, 0, 240, 320, FALSE);
        return FALSE;
    };
    DialogSpec d = Dialog(100, 60, {}, WS_EX_CAPTIONOKBTN);
    d.style |= WS_VSCROLL;
    RECT window{}, client{}, ok{};
    Run(d, {[&] {
            window = WindowRectOf(gProc.dialog);
            client = ClientRectOnScreen(gProc.dialog);
            // The rectangle is relative to the window, not to the screen. Here the window's corner
            // is at 0, 0, so the two agree and ok.left can be compared directly with a screen
            // position.
            ok = CaptionButtonRect(FindDialogInfo(gProc.dialog), CaptionButton::Ok);
            EndDialog(gProc.dialog, IDOK);
        }});
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, 240);
    EXPECT_EQ(window.bottom, 320);
    // From the right there is a border of one pixel, then the scroll bar, then the client area. A
    // bar 13 wide would put the client's right edge at 226. The bottom edge has only the border,
    // hence 319.
    EXPECT_EQ(client.right, 240 - 1 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 319);
    EXPECT_GT(client.top, 10);
    EXPECT_GT(ok.left, 150) << "the OK button stays at the right end of the wider bar";
}

// A dialog kept as large as the screen by its program, resized on a screen of another scale:
// its caption bar follows the scale as its title's font does, so the OK button is as tall as
// its text and no taller than the bar.
TEST_F(DialogBoxTest, TheCaptionFollowsAScaleStep) {
    int captionAt1x = 0, captionAt2x = 0, okAt2x = 0;
    Run(Dialog(100, 60, {}, WS_EX_CAPTIONOKBTN), {[&] {
            // The distance from the window's top to the client's top is the height of the caption
            // bar together with the top border. It is taken before and after the scale step in the
            // same way, so the two can be compared.
            captionAt1x = ClientRectOnScreen(gProc.dialog).top - WindowRectOf(gProc.dialog).top;
            SetScreenSize(1080, 1920);
            // The screen changes while the dialog is open, and the move comes after it, so the
            // frame is laid out again with the new scale already in force.
            MoveWindow(gProc.dialog, 0, 0, 1080, 1920, TRUE);
            captionAt2x = ClientRectOnScreen(gProc.dialog).top - WindowRectOf(gProc.dialog).top;
            const RECT ok = CaptionButtonRect(FindDialogInfo(gProc.dialog), CaptionButton::Ok);
            okAt2x = ok.bottom - ok.top;
            SetScreenSize(240, 320);
            EndDialog(gProc.dialog, IDOK);
        }});
    EXPECT_NEAR(captionAt2x, 2 * captionAt1x, 2);
    EXPECT_GT(okAt2x, captionAt2x / 2);
}

TEST_F(DialogBoxTest, FocusRuleOfWmInitDialog) {
    const std::vector<ItemSpec> items = {
        Control(u"FakeButton", 10, 0, 0, 0, 20, 10),  // not a tab stop
        Control(u"FakeEdit", 11, WS_TABSTOP, 0, 12, 40, 10),
        Control(u"FakeButton", 12, WS_TABSTOP, 0, 24, 20, 10),
    };
    struct Case {
        INT_PTR answer;
        // The control the procedure focuses itself during WM_INITDIALOG.
        int focusedByProc;  // 0: none
        int focusId;
        bool editSelected;
    };
    // With TRUE the focus goes to the first tab stop, so 10 is passed over for the edit 11, whose
    // text is selected. With FALSE the procedure's own choice, 12, must stand and the edit must
    // not be selected.
    const Case cases[] = {{TRUE, 0, 11, true}, {FALSE, 12, 12, false}};
    for (const Case& c : cases) {
        gProc = ProcRecord{};
        // The log is shared by both passes. Left as it is, the EM_SETSEL of the first case would
        // still be found in the second, where no selection is expected.
        ControlEvents().clear();
        gProc.initAnswer = c.answer;
        const int byProc = c.focusedByProc;
        gProc.handler = [byProc](HWND dlg, UINT msg, WPARAM, LPARAM) -> INT_PTR {
            if (msg == WM_INITDIALOG && byProc) SetFocus(GetDlgItem(dlg, byProc));
            return FALSE;
        };
        int focus = 0;
        Run(Dialog(100, 60, items), {[&] {
                focus = GetDlgCtrlID(GetFocus());
                EndDialog(gProc.dialog, IDOK);
            }});
        EXPECT_EQ(GetDlgCtrlID(gProc.initFocus), 0) << "the dialog is gone, the handle with it";
        EXPECT_EQ(focus, c.focusId) << "answer " << c.answer;
        bool selected = false;
        for (const ControlEvent& e : ControlEvents()) {
            // 0 and -1 in EM_SETSEL select the whole text. Other messages to the edit are ignored,
            // and one match anywhere in the log is enough.
            selected |= e.id == 11 && e.msg == EM_SETSEL && e.wParam == 0 && e.lParam == -1;
        }
        EXPECT_EQ(selected, c.editSelected) << "answer " << c.answer;
    }
}

TEST_F(DialogBoxTest, ControlsGetTheDialogFont) {
    Run(Dialog(100, 60, {Control(u"FakeButton", 10, 0, 0, 0, 20, 10)}), {[&] {
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(gProc.dialog, WM_GETFONT, 0, 0)),
                      PlatformDialogFont());
            EndDialog(gProc.dialog, IDOK);
        }});
    ASSERT_FALSE(ControlEvents().empty());
    // The font has to be the first message logged, so that a control already has it before it is
    // asked to do anything else.
    EXPECT_EQ(ControlEvents()[0].msg, WM_SETFONT);
    EXPECT_EQ(reinterpret_cast<HFONT>(ControlEvents()[0].wParam), PlatformDialogFont());
}

// Keys, by what they end the dialog with or where they move the focus.
TEST_F(DialogBoxTest, KeyboardInterface) {
    // WS_GROUP starts a group that runs until the next control with the style: 20 alone, then 21
    // to 23, then 24. Only 20, 21 and 24 are tab stops, so Tab goes 20, 21, 24 and back to 20,
    // while the arrows go round 21, 22 and 23.
    const std::vector<ItemSpec> items = {
        Control(u"FakeEdit", 20, WS_TABSTOP | WS_GROUP, 0, 0, 40, 10),
        Control(u"FakeButton", 21, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 12, 20, 10),
        Control(u"FakeButton", 22, BS_AUTORADIOBUTTON, 0, 24, 20, 10),
        Control(u"FakeButton", 23, BS_AUTORADIOBUTTON, 0, 36, 20, 10),
        Control(u"FakeButton", 24, WS_TABSTOP | WS_GROUP, 0, 48, 20, 10),
    };
    // The modifier is held over its own steps: keys are read when their messages are.
    const Step shiftDown = [] { InjectKey(VK_SHIFT, true); };
    const Step shiftUp = [] { InjectKey(VK_SHIFT, false); };
    struct Case {
        const char* name;
        std::vector<Step> keys;  // the last step should end the dialog
        // The id of the command that ended the dialog, as TestProc passes it to EndDialog.
        INT_PTR result;
        // The id focused just before the last key; 0 leaves the focus unchecked.
        int focusBeforeLast;
    };
    int seenFocus = 0;
    // The last key closes the dialog and its controls, so the focus is noted just before the key
    // is pressed. The step is captured by value because the wrapper is called long after focusThen
    // has returned.
    auto focusThen = [&](Step s) {
        return Step([&seenFocus, s] {
            seenFocus = GetDlgCtrlID(GetFocus());
            s();
        });
    };
    const Step enter = [] { PressKey(VK_RETURN); };
    const Step escape = [] { PressKey(VK_ESCAPE); };
    const Step tab = [] { PressKey(VK_TAB); };
    const Step down = [] { PressKey(VK_DOWN); };
    const Step up = [] { PressKey(VK_UP); };
    // Each case starts with the focus on the edit, 20. For the arrows, Tab goes to 21, then Down
    // clicks 22 and Up wraps round to 23, and the clicked id becomes the result. Merely tabbing to
    // 21 must not click it, or the dialog would end with 21.
    const Case cases[] = {
        {"Enter is IDOK", {focusThen(enter)}, IDOK, 20},
        {"Escape is IDCANCEL", {escape}, IDCANCEL, 0},
        {"WM_CLOSE is IDCANCEL",
         {[] { PostMessageW(GetActiveWindow(), WM_CLOSE, 0, 0); }},
         IDCANCEL,
         0},
        {"Tab moves to the next group's tab stop", {tab, focusThen(escape)}, IDCANCEL, 21},
        {"Tab wraps", {tab, tab, tab, focusThen(escape)}, IDCANCEL, 20},
        {"Shift+Tab goes back, wrapping",
         {shiftDown, tab, shiftUp, focusThen(escape)},
         IDCANCEL,
         24},
        {"Enter on a push button presses it", {shiftDown, tab, shiftUp, focusThen(enter)}, 24, 24},
        // The radio button reached is clicked, whose command ends the dialog here.
        {"Down arrow in a radio group checks the next", {tab, down}, 22, 0},
        {"Up arrow wraps within the group", {tab, up}, 23, 0},
    };
    for (const Case& c : cases) {
        gProc = ProcRecord{};
        seenFocus = 0;
        const INT_PTR result = Run(Dialog(100, 80, items), c.keys);
        EXPECT_EQ(result, c.result) << c.name;
        if (c.focusBeforeLast) {
            EXPECT_EQ(seenFocus, c.focusBeforeLast) << c.name;
        }
        // A dialog that ended too early would leave steps unplayed, even if its result happened to
        // be the expected one.
        EXPECT_EQ(screen.next, c.keys.size()) << c.name << ": every step was needed";
    }
}

// Real push buttons: the one with the focus looks like the default, and the dialog's default
// button again once the focus is on something else; Enter follows the same rule.
TEST_F(DialogBoxTest, TheDefaultButtonFollowsTheFocus) {
    // These use the real button class instead of the fake one, since the test reads the button
    // type kept in the window style.
    auto button = [](int id, DWORD kind, int y) {
        ItemSpec it = Control(kButtonClass, id, kind | WS_TABSTOP, 0, y, 40, 12, u"b");
        return it;
    };
    const std::vector<ItemSpec> items = {
        Control(u"FakeEdit", 20, WS_TABSTOP, 0, 0, 40, 10),
        button(IDOK, BS_DEFPUSHBUTTON, 14),
        button(30, BS_PUSHBUTTON, 28),
    };
    // The low bits of the style hold the button's type; the mask removes WS_TABSTOP and the other
    // flags. It has to be called from a step, while the controls exist.
    auto kind = [](int id) {
        return static_cast<DWORD>(GetWindowLongPtrW(GetDlgItem(gProc.dialog, id), GWL_STYLE)) &
               BS_TYPEMASK;
    };
    // 99 does not fit in BS_TYPEMASK, so a value that was never read cannot pass for a button
    // type.
    DWORD okOnButton = 99, otherOnButton = 99, okOnEdit = 99, otherOnEdit = 99;
    const Step tab = [] { PressKey(VK_TAB); };
    // The focus starts on the edit. Two Tabs take it past OK to button 30, where the third step
    // looks at both styles and tabs again, wrapping to the edit. The fourth looks once more and
    // presses Enter there.
    const INT_PTR result = Run(Dialog(100, 60, items), {tab, tab,
                                                        [&] {
                                                            okOnButton = kind(IDOK);
                                                            otherOnButton = kind(30);
                                                            PressKey(VK_TAB);
                                                        },
                                                        [&] {
                                                            okOnEdit = kind(IDOK);
                                                            otherOnEdit = kind(30);
                                                            PressKey(VK_RETURN);
                                                        }});
    EXPECT_EQ(okOnButton, BS_PUSHBUTTON);
    EXPECT_EQ(otherOnButton, BS_DEFPUSHBUTTON) << "the focused push button looks default";
    EXPECT_EQ(okOnEdit, BS_DEFPUSHBUTTON) << "back on the edit, OK is the default again";
    EXPECT_EQ(otherOnEdit, BS_PUSHBUTTON);
    EXPECT_EQ(result, IDOK) << "Enter in the edit presses the dialog's default button";
}

TEST_F(DialogBoxTest, ADialogWithoutControlsTakesItsOwnKeys) {
    const INT_PTR result =
        Run(Dialog(100, 60, {}), {[] { PressKey(VK_DOWN); }, [] { PressKey(VK_NEXT); },
                                  [] { PressKey(VK_UP); }, [] { PressKey(VK_RETURN); }});
    EXPECT_EQ(result, IDOK);
    // Enter is missing from the list because it is turned into the IDOK command instead of
    // arriving as a key.
    EXPECT_EQ(gProc.keys, (std::vector<UINT>{VK_DOWN, VK_NEXT, VK_UP}));
}

// The caption bar: its OK button and close box answer a tap on them, a press released
// elsewhere does nothing, and the bar is drawn in the caption colour.
TEST_F(DialogBoxTest, CaptionButtons) {
    // The button's rectangle is relative to the window, so the window's corner is added to get a
    // screen point. It asks for the active window and thus works only while the dialog is up.
    auto buttonCentre = [](CaptionButton which) {
        DialogInfo* info = FindDialogInfo(GetActiveWindow());
        RECT r = CaptionButtonRect(info, which);
        const RECT w = WindowRectOf(GetActiveWindow());
        return POINT{w.left + (r.left + r.right) / 2, w.top + (r.top + r.bottom) / 2};
    };
    auto tap = [&](CaptionButton which) {
        // The position is worked out when the step runs, not when the table of cases is built, as
        // no dialog exists at that time. which is copied because tap has returned by then.
        return Step([&, which] {
            const POINT p = buttonCentre(which);
            TapAt(p.x, p.y);
        });
    };
    const Step pressOkReleaseInClient = [&] {
        const POINT p = buttonCentre(CaptionButton::Ok);
        InjectMouseButton(true, p.x, p.y);
        // The middle of the 240 x 320 screen, which lies in the client area of the centred dialog.
        // The dialog must stay open after this release, so that the Escape in the next step is
        // what ends it.
        InjectMouseButton(false, 120, 160);
    };
    struct Case {
        const char* name;
        DWORD exStyle;
        std::vector<Step> steps;
        INT_PTR result;
    };
    const Case cases[] = {
        {"OK", WS_EX_CAPTIONOKBTN, {tap(CaptionButton::Ok)}, IDOK},
        {"close box", WS_EX_CAPTIONOKBTN, {tap(CaptionButton::Close)}, IDCANCEL},
        {"close box without OK", 0, {tap(CaptionButton::Close)}, IDCANCEL},
        {"released elsewhere",
         WS_EX_CAPTIONOKBTN,
         {pressOkReleaseInClient, [] { PressKey(VK_ESCAPE); }},
         IDCANCEL},
    };
    for (const Case& c : cases) {
        gProc = ProcRecord{};
        EXPECT_EQ(Run(Dialog(100, 60, {}, c.exStyle), c.steps), c.result) << c.name;
        EXPECT_EQ(screen.next, c.steps.size()) << c.name;
    }

    // Without WS_EX_CAPTIONOKBTN there is no OK button to hit.
    Run(Dialog(100, 60, {}), {[&] {
            DialogInfo* info = FindDialogInfo(gProc.dialog);
            const RECT ok = CaptionButtonRect(info, CaptionButton::Ok);
            // An empty rectangle is how a missing button is reported, so no point can lie within
            // it.
            EXPECT_TRUE(IsRectEmpty(&ok));
            EndDialog(gProc.dialog, IDOK);
        }});
}

TEST_F(DialogBoxTest, CaptionBarIsDrawn) {
    int caption = 0, white = 0, total = 0;
    Run(Dialog(100, 60, {}, WS_EX_CAPTIONOKBTN), {[&] {
            const RECT w = WindowRectOf(gProc.dialog);
            const RECT c = ClientRectOnScreen(gProc.dialog);
            const Surface& s = ComposeScreen();
            const COLORREF cr = GetSysColor(COLOR_ACTIVECAPTION);
            // A COLORREF holds red in its lowest byte, while the surface's pixels hold blue there,
            // so the parts are put in the other order. Red 0x11, green 0x22 and blue 0x33 are
            // 0x332211 as a COLORREF and 0x112233 as a pixel.
            const std::uint32_t want = (std::uint32_t{GetRValue(cr)} << 16) |
                                       (std::uint32_t{GetGValue(cr)} << 8) | GetBValue(cr);
            // The scan leaves out the one-pixel border at the top and sides and stops above the
            // client area, so that only the bar itself is counted.
            for (int y = w.top + 1; y < c.top; ++y) {
                for (int x = w.left + 1; x < w.right - 1; ++x) {
                    const std::uint32_t p = s.Row(y)[x];
                    ++total;
                    caption += p == want;
                    white += p == 0xFFFFFF;
                }
            }
            EndDialog(gProc.dialog, IDOK);
        }});
    ASSERT_GT(total, 0);
    EXPECT_GT(caption, total / 2) << "mostly the caption colour";
    EXPECT_GT(white, 20) << "the title, the OK text and the close box's cross";
}

TEST_F(DialogBoxTest, ItsOwnScrollBarAndTheWheel) {
    DialogSpec d = Dialog(100, 100, {});
    d.style |= WS_VSCROLL;
    RECT client{}, window{};
    int pos = -1;
    Run(d, {[&] {
                // The range is 0 to 50 with a page of 10, so the highest position is 50 - 10 + 1 =
                // 41 and the 7 is kept as it is.
                SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 10, 7, 0};
                SetScrollInfo(gProc.dialog, SB_VERT, &si, TRUE);
                SCROLLINFO back{sizeof back, SIF_POS, 0, 0, 0, 0, 0};
                GetScrollInfo(gProc.dialog, SB_VERT, &back);
                pos = back.nPos;
                // Both rectangles are kept outside the step: the next one aims its tap with
                // client, and the checks after Run need them when the window is gone.
                client = ClientRectOnScreen(gProc.dialog);
                window = WindowRectOf(gProc.dialog);
                // -120 is one wheel notch downwards. The point is inside the client area, so the
                // wheel is turned over the dialog and not over the bar.
                InjectWheel(-120, (client.left + client.right) / 2, client.top + 10);
            },
            [&] {
                // A tap on the bar's down arrow.
                TapAt(client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 3);
            },
            [&] { EndDialog(gProc.dialog, IDOK); }});
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(window.right - 1 - client.right, GetSystemMetrics(SM_CXVSCROLL))
        << "the bar lies between the client area and the right border";
    // Stops the test here when codes are missing, since the checks below index up to the fourth.
    // More are allowed, as the tap may cause further codes after its first line step.
    ASSERT_GE(gProc.scrolls.size(), 4u);
    EXPECT_EQ(std::vector<WORD>(gProc.scrolls.begin(), gProc.scrolls.begin() + 3),
              (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}))
        << "a wheel notch is three line steps to the dialog procedure";
    EXPECT_EQ(gProc.scrolls[3], SB_LINEDOWN) << "the arrow's step reaches the procedure too";
}

TEST_F(DialogBoxTest, PointerSizedWindowLongsAndALastingContext) {
    // Both 32-bit halves are non-zero and different, so a slot that kept only one of them would
    // not give the same value back.
    const LONG_PTR big = static_cast<LONG_PTR>(0x1122334455667788LL);
    HDC first = nullptr, second = nullptr;
    Run(Dialog(100, 60, {}), {[&] {
                                  HWND dlg = gProc.dialog;
                                  // Read before the slots on either side are written. If either
                                  // write were to spill over, the procedure's address would no
                                  // longer match.
                                  const LONG_PTR proc = GetWindowLongPtrW(dlg, DWLP_DLGPROC);
                                  SetWindowLongPtrW(dlg, DWLP_USER, big);
                                  SetWindowLongPtrW(dlg, DWLP_MSGRESULT, big);
                                  EXPECT_EQ(GetWindowLongPtrW(dlg, DWLP_USER), big);
                                  EXPECT_EQ(GetWindowLongPtrW(dlg, DWLP_DLGPROC), proc)
                                      << "slots do not overlap";
                                  EXPECT_EQ(proc, reinterpret_cast<LONG_PTR>(&TestProc));
                                  first = GetDC(dlg);
                                  // Gives the loop a harmless message to dispatch, so the second
                                  // GetDC happens in a later turn. The dialog must hand out the
                                  // same context then, not a new one.
                                  PostMessageW(dlg, WM_NULL, 0, 0);
                              },
                              [&] {
                                  second = GetDC(gProc.dialog);
                                  EndDialog(gProc.dialog, IDOK);
                              }});
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST_F(DialogBoxTest, FailuresGiveMinusOneAndLeaveTheOwnerUsable) {
    DialogSpec unknown = Dialog(100, 60, {Control(u"NoSuchClass", 5, 0, 0, 0, 10, 10)});
    // Creation has to fail before any step is needed. Had the dialog opened after all, the empty
    // list would have ended it through WM_QUIT with 0, not -1.
    EXPECT_EQ(Run(unknown, {}), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));

    unknown.style |= DS_NOFAILCREATE;
    EXPECT_EQ(Run(unknown, {[] { PressKey(VK_ESCAPE); }}), IDCANCEL)
        << "DS_NOFAILCREATE goes on without the control";

    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, owner, TestProc, 0), -1);
    // No resource with this id is registered here, so the lookup fails before there is a template
    // to read.
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(4321), owner, TestProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogBoxTest, FromAResourceById) {
    // Static, like the entry below, because the registration goes on referring to them: the size
    // changed later in this test is expected to take effect without registering again.
    static std::vector<BYTE> stored;
    stored = BuildTemplate(Dialog(80, 40, {}));
    static ResourceEntry entry{5, 4322, nullptr, 0};
    entry.data = stored.data();
    entry.size = stored.size();
    RegisterResources(&entry, 1);
    Play({[] { PressKey(VK_RETURN); }});
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(4322), owner, TestProc, 0), IDOK);
    // A resource's template is read no further than the resource.
    entry.size = 20;
    // No steps are needed, because the call below must fail on the shortened template. It passes
    // the bytes directly, yet they lie in the registered resource and are held to its size of 20.
    Play({});
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, stored.data(), owner, TestProc, 0), -1);
    // Takes the entry out again under the same type and id, so that later lookups in the process
    // do not find it.
    UnregisterResource(5, 4322);
}

TEST_F(DialogBoxTest, QuitEndsTheDialogAndIsPostedAgain) {
    EXPECT_EQ(Run(Dialog(100, 60, {}), {}), 0);  // the screen posts WM_QUIT at once
    MSG msg{};
    // The dialog's loop took WM_QUIT to end itself, so finding it here shows that it was posted
    // again for the outer loop. PM_REMOVE also clears it from the queue, where it would end the
    // next loop to run.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogBoxTest, ItemHelpers) {
    const std::vector<ItemSpec> items = {
        Control(u"FakeButton", 31, WS_GROUP | BS_AUTORADIOBUTTON, 0, 0, 20, 10, u"a"),
        Control(u"FakeButton", 32, BS_AUTORADIOBUTTON, 0, 12, 20, 10, u"b"),
        Control(u"FakeButton", 33, BS_AUTORADIOBUTTON, 0, 24, 20, 10, u"c"),
    };
    Run(Dialog(100, 60, items), {[&] {
            HWND dlg = gProc.dialog;
            // Checks 32 and clears the others from 31 to 33, which the next lines confirm for 31.
            EXPECT_TRUE(CheckRadioButton(dlg, 31, 33, 32));
            EXPECT_EQ(IsDlgButtonChecked(dlg, 31), 0u);
            EXPECT_EQ(IsDlgButtonChecked(dlg, 32), 1u);
            EXPECT_EQ(IsDlgButtonChecked(dlg, 99), 0u);
            EXPECT_TRUE(SetDlgItemTextW(dlg, 33, u"third"));
            WCHAR text[8] = {1};
            // The count leaves out the terminator: five characters, with room to spare in a buffer
            // of eight.
            EXPECT_EQ(GetDlgItemTextW(dlg, 33, text, 8), 5u);
            EXPECT_EQ(std::u16string(text), u"third");
            EXPECT_EQ(GetDlgItemTextW(dlg, 99, text, 8), 0u);
            // The buffer still held "third" from the call above, so a zero here shows that the
            // failed call emptied it and did not leave the old text.
            EXPECT_EQ(text[0], 0);
            EXPECT_EQ(SendDlgItemMessageW(dlg, 32, BM_GETCHECK, 0, 0), 1);
            EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg, 31)), 31);
            EndDialog(dlg, IDOK);
        }});
}

}  // namespace
