// The controls inside the dialog manager, made from a template by their class ordinals: the
// first focus selects an edit's text, typing and Backspace reach it, a tap on a picture goes
// through to the dialog, the arrows move the check in a radio group, Tab reaches a list box
// that a typed letter moves, and Enter presses the default button.
#include <utility>
#include <vector>

#include "tests/platform/dialogs/dialog_fixture.h"

namespace {

// Runs real modal dialogs from templates built in memory and drives them with scripted input. A
// test hands Run a template and a list of steps; the steps act and check while the dialog is up,
// and the last one sends the key that closes it. The dialog procedure records what it receives in
// a global Seen, which the steps use to find the dialog and the test reads after Run returns.
// SetUp resets that record for each test.
struct Seen {
    HWND dialog = nullptr;
    std::vector<std::pair<WORD, WORD>> commands;  // (id, notification)
    std::vector<LPARAM> taps;                     // WM_LBUTTONDOWN positions
};
// Global because the dialog procedure is a plain function and can capture nothing.
Seen gSeen;

INT_PTR RecordingDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            gSeen.dialog = dlg;
            // The procedure serves both templates, and the presence of the list box tells them
            // apart.
            if (HWND list = GetDlgItem(dlg, 1001)) {
                // Added out of order and with one capital, so the index checked later depends on a
                // sort that ignores case: alpha, bravo, charlie, Delta.
                for (const char16_t* t : {u"charlie", u"Delta", u"alpha", u"bravo"}) {
                    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
                }
                CheckDlgButton(dlg, 1015, BST_CHECKED);
                SetFocus(GetDlgItem(dlg, 1015));
                // FALSE tells the dialog manager that the focus has been set here; TRUE would let
                // it move the focus to its own first choice.
                return FALSE;
            }
            // TRUE leaves the first focus to the dialog manager, which picks the first tab stop
            // and selects the text if that is an edit. The search test depends on both.
            return TRUE;
        case WM_LBUTTONDOWN:
            // Kept packed as it came, in the dialog's client coordinates, so that it can be
            // compared whole with the expected value.
            gSeen.taps.push_back(lParam);
            return TRUE;
        case WM_COMMAND:
            gSeen.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
            // Escape arrives as IDCANCEL even when the template has no such button, and Enter
            // arrives as the default button's id. The id becomes the result of the modal call.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                EndDialog(dlg, LOWORD(wParam));
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// A control line naming a built-in class by its ordinal, as resource compilers write them.
ItemSpec Item(WORD classOrdinal, int id, DWORD style, int x, int y, int cx, int cy,
              const char16_t* title = u"") {
    // The class name is left empty since the ordinal set next identifies the class.
    ItemSpec it = Control(u"", id, style, x, y, cx, cy, title);
    it.classOrdinal = classOrdinal;
    return it;
}

constexpr WORD kButtonOrdinal = 0x0080;
constexpr WORD kEditOrdinal = 0x0081;
constexpr WORD kStaticOrdinal = 0x0082;
constexpr WORD kListBoxOrdinal = 0x0083;

class ControlsInDialogTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        gSeen = Seen{};
    }
    // The steps are queued before the dialog is opened because the modal call does not return
    // until EndDialog. A list of steps that never closes the dialog would hang the test. The
    // return value is the id given to EndDialog.
    INT_PTR Run(const DialogSpec& spec, std::vector<std::function<void()>> steps) {
        bytes_ = BuildTemplate(spec);
        Play(std::move(steps));
        return DialogBoxIndirectParamW(nullptr, bytes_.data(), owner, RecordingDialogProc, 0);
    }
    static std::u16string EditText() {
        // Holds 63 characters and the terminator. The zero fill makes the result an empty string
        // if nothing is written.
        WCHAR t[64] = {};
        GetDlgItemTextW(gSeen.dialog, 1013, t, 64);
        return t;
    }
    std::vector<BYTE> bytes_;
};

TEST_F(ControlsInDialogTest, SearchLikeDialogTakesTextAndLetsTapsOnThePictureThrough) {
    // Static, like the entry that points into it, so the bytes stay valid for as long as the
    // resource is registered.
    static const std::vector<BYTE> bmp = [] {
        // A 24-bit 40 x 20 picture, all black.
        std::vector<BYTE> b(54 + 40 * 3 * 20, 0);
        // The pixels start at 54, after a 14-byte file header and a 40-byte info header. The
        // fields are little-endian and each value fits in one byte, so the other bytes can stay
        // zero. A row is 40 * 3 = 120 bytes, already a multiple of four, so it needs no padding.
        b[0] = 'B';
        b[1] = 'M';
        b[10] = 54;
        b[14] = 40;
        b[18] = 40;
        b[22] = 20;
        b[26] = 1;
        b[28] = 24;
        return b;
    }();
    static const ResourceEntry entry{2, 932, bmp.data(), bmp.size()};
    RegisterResources(&entry, 1);
    // The template asks for 154 x 95 dialog units, yet the control is expected to shrink to the
    // bitmap's own size, which a step below checks by its width of 40.
    ItemSpec picture = Item(kStaticOrdinal, -1, SS_BITMAP, 7, 71, 154, 95);
    // The control's title is a resource number here instead of text, and it matches the id
    // registered above.
    picture.titleOrdinal = 932;
    const DialogSpec spec =
        Dialog(126, 131,
               {Item(kStaticOrdinal, -1, SS_CENTER, 7, 7, 112, 8, u"Search"),
                Item(kEditOrdinal, 1013, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 21,
                     112, 43, u"abc"),
                picture});
    POINT tapAt{};
    LPARAM expected = 0;  // the tap in the dialog's client coordinates
    // The steps write tapAt and expected by reference. Both outlive them because Run returns after
    // the dialog has closed.
    const INT_PTR result = Run(
        spec,
        {[] {
             HWND edit = GetDlgItem(gSeen.dialog, 1013);
             EXPECT_EQ(GetFocus(), edit);
             EXPECT_EQ(SendMessageW(edit, EM_GETSEL, 0, 0), MAKELONG(0, 3))
                 << "the first focus selects the edit's text";
             // The whole text is selected, so the first letter replaces "abc" and the second
             // follows it. The result is checked in the next step, once the input has been
             // handled.
             for (char16_t c : std::u16string(u"\u05D0\u05D1")) InjectChar(c);
         },
         [] {
             EXPECT_EQ(EditText(), u"\u05D0\u05D1");
             PressKey(VK_BACK);
         },
         [&tapAt, &expected] {
             EXPECT_EQ(EditText(), u"\u05D0");
             HWND pic = nullptr;
             // The picture shares the id -1 with the label, so GetDlgItem cannot single it out.
             // The walk follows the template's order and keeps the last match, and the picture is
             // the last item.
             for (HWND c = GetWindow(gSeen.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                 if (GetWindowLongPtrW(c, GWL_STYLE) & SS_BITMAP) pic = c;
             }
             ASSERT_NE(pic, nullptr);
             RECT r{};
             GetWindowRect(pic, &r);
             EXPECT_EQ(r.right - r.left, 40) << "the picture's own size";
             // Different offsets in x and y, both inside the 40 x 20 picture, so swapped
             // coordinates would show.
             tapAt = POINT{r.left + 5, r.top + 6};
             POINT inDialog = tapAt;
             ScreenToClient(gSeen.dialog, &inDialog);
             // A mouse message carries client coordinates of the window that receives it, so the
             // screen point is converted for the dialog and not for the picture.
             expected = MAKELPARAM(static_cast<WORD>(inDialog.x), static_cast<WORD>(inDialog.y));
             TapAt(tapAt.x, tapAt.y);
         },
         [] { PressKey(VK_ESCAPE); }});
    EXPECT_EQ(result, IDCANCEL);
    // A static control without SS_NOTIFY is transparent to hit testing, so the window below it
    // gets the tap. The assertion also guards the index on the next line.
    ASSERT_EQ(gSeen.taps.size(), 1u) << "the picture passes the tap to the dialog";
    EXPECT_EQ(gSeen.taps[0], expected);
    UnregisterResource(2, 932);
}

TEST_F(ControlsInDialogTest, ArrowsTabLettersAndEnterWorkTheRealControls) {
    // The first radio button and the list box both carry WS_GROUP, which bounds the three buttons
    // as one group for the arrow keys. The second and third buttons are not tab stops.
    const DialogSpec spec =
        Dialog(152, 120,
               {Item(kButtonOrdinal, 1015, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 99, 7, 46,
                     10, u"***"),
                Item(kButtonOrdinal, 1004, BS_AUTORADIOBUTTON, 99, 24, 46, 10, u"224"),
                Item(kButtonOrdinal, 1005, BS_AUTORADIOBUTTON, 99, 41, 46, 10, u"5D0"),
                Item(kListBoxOrdinal, 1001,
                     LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                         WS_GROUP | WS_TABSTOP,
                     7, 7, 85, 60),
                Item(kButtonOrdinal, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 7, 80, 50, 14,
                     u"OK")});
    const INT_PTR result =
        Run(spec, {[] {
                       EXPECT_EQ(GetFocus(), GetDlgItem(gSeen.dialog, 1015));
                       // In a group of automatic radio buttons an arrow moves the focus and the
                       // check together, so the next step looks at both.
                       PressKey(VK_DOWN);
                   },
                   [] {
                       EXPECT_EQ(IsDlgButtonChecked(gSeen.dialog, 1004), BST_CHECKED);
                       EXPECT_EQ(IsDlgButtonChecked(gSeen.dialog, 1015), BST_UNCHECKED);
                       EXPECT_EQ(GetFocus(), GetDlgItem(gSeen.dialog, 1004));
                       // From inside the group, Tab passes over button 1005, which is not a tab
                       // stop, and lands on the list box.
                       PressKey(VK_TAB);
                   },
                   [] {
                       HWND list = GetDlgItem(gSeen.dialog, 1001);
                       EXPECT_EQ(GetFocus(), list);
                       // A small letter is typed to find the capitalised "Delta".
                       InjectChar(u'd');
                   },
                   [] {
                       HWND list = GetDlgItem(gSeen.dialog, 1001);
                       EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3) << "Delta, sorted last";
                       // The list box has the focus, so Enter goes to the default button, whose
                       // IDOK command ends the dialog.
                       PressKey(VK_RETURN);
                   }});
    EXPECT_EQ(result, IDOK);
    // Looks for the pair anywhere in the record, because focus changes and other notifications may
    // lie between the ones of interest.
    auto has = [](WORD id, WORD code) {
        for (const auto& c : gSeen.commands) {
            if (c.first == id && c.second == code) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(1004, BN_CLICKED));
    EXPECT_TRUE(has(1001, LBN_SELCHANGE));
    EXPECT_TRUE(has(IDOK, BN_CLICKED));
}

}  // namespace
