// The script driver's view of the active dialog: `click ID`, `select ID TEXT` and the
// `Control=` lines of `state`. Presses and taps are posted as the mouse would give them, so
// the controls answer exactly as they do to a finger.
#include "platform/ui/internal/dialog_script.h"

#include <string>

#include "platform/script.h"
#include "platform/ui/internal/dialog_manager.h"
#include "platform/unicode.h"

namespace {

// Lets a script read and drive whichever dialog is active, looked up afresh on each call, so
// nothing is remembered between commands. The describing path walks the controls and sends
// messages to build one text line each. The click and select paths check their target, then post
// input to its queue and return before it is handled, so a result of true means the request was
// accepted, not that its effect is already visible.
DialogInfo* ActiveDialog() {
    return FindDialogInfo(GetActiveWindow());
}

std::u16string ClassOf(HWND hwnd) {
    WCHAR name[64] = {0};
    GetClassNameW(hwnd, name, 64);
    return name;
}

// Compares without regard to case for a to z only; other characters must match exactly. The final
// length test rejects a name that merely begins with b, so "Buttons" does not match "Button".
bool SameClass(const std::u16string& a, const char16_t* b) {
    std::size_t i = 0;
    for (; b[i]; ++i) {
        if (i >= a.size()) return false;
        char16_t x = a[i], y = b[i];
        if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
        if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
        if (x != y) return false;
    }
    return i == a.size();
}

// The class as the state lines name it: one of the four built-in controls, or its own name.
std::string ClassLabel(HWND hwnd) {
    const std::u16string cls = ClassOf(hwnd);
    for (const char16_t* known : {kButtonClass, kEditClass, kListBoxClass, kStaticClass}) {
        if (SameClass(cls, known)) return Utf8FromUtf16(known);
    }
    return Utf8FromUtf16(cls.c_str());
}

// A press and release at a point of the control's client area, posted as the mouse gives them.
void TapControlAt(HWND control, POINT p) {
    // The casts keep the low 16 bits of each coordinate, the form in which mouse messages pack a
    // point: x low, y high.
    const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(control, WM_LBUTTONUP, 0, at);
}

std::string WindowText(HWND hwnd) {
    const int n = GetWindowTextLengthW(hwnd);
    // One unit more than the length, because GetWindowTextW also writes a terminator; the resize
    // below drops it again.
    std::u16string text(static_cast<std::size_t>(n > 0 ? n : 0) + 1, u'\0');
    const int got = GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return ScriptQuoted(text);
}

std::string ListBoxText(HWND hwnd, LRESULT index) {
    // A list box without a selection reports a negative index, which becomes an empty quoted
    // string here rather than a huge unsigned item number in the messages below.
    if (index < 0) return ScriptQuoted(u"");
    const LRESULT n = SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n < 0) return ScriptQuoted(u"");
    // LB_GETTEXT takes no buffer size, so the buffer must be sized from LB_GETTEXTLEN beforehand,
    // with room for the terminator.
    std::u16string text(static_cast<std::size_t>(n) + 1, u'\0');
    SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(n));
    return ScriptQuoted(text);
}

std::string ControlLine(HWND c) {
    const std::string cls = ClassLabel(c);
    // Defaults for the columns a class does not have, so that each line has the same fields in the
    // same order.
    int check = 0;
    std::string sel = "-1";
    std::string text;
    if (cls == "Button") {
        // Only BST_CHECKED counts as 1; an indeterminate check box is reported as 0.
        check = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        text = WindowText(c);
    } else if (cls == "ListBox") {
        const LRESULT index = SendMessageW(c, LB_GETCURSEL, 0, 0);
        sel = std::to_string(index < 0 ? -1 : index);
        text = ListBoxText(c, index);
    } else if (cls == "Edit") {
        DWORD start = 0, end = 0;
        SendMessageW(c, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // The edit selection is start:end, so a caret after the third character with nothing
        // selected reads 3:3.
        sel = std::to_string(start) + ':' + std::to_string(end);
        text = WindowText(c);
    } else {
        text = WindowText(c);
    }
    RECT r{};
    GetWindowRect(c, &r);
    // Position is in screen coordinates, followed by width and height. An unchecked OK button with
    // id 1 at 10,20, sized 50 by 14, gives Control=1,Button,10,20,50,14,0,-1,"OK".
    return "Control=" + std::to_string(GetDlgCtrlID(c)) + ',' + cls + ',' + std::to_string(r.left) +
           ',' + std::to_string(r.top) + ',' + std::to_string(r.right - r.left) + ',' +
           std::to_string(r.bottom - r.top) + ',' + std::to_string(check) + ',' + sel + ',' + text;
}

}  // namespace

// Escapes what would end the string or break the line, so any text stays on one line. Working on
// UTF-8 bytes is sound, since the bytes of a multi-byte character never equal an ASCII one.
std::string ScriptQuoted(const std::u16string& text) {
    std::string out = "\"";
    for (char c : Utf8FromUtf16(text.c_str())) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
                break;
        }
    }
    return out + "\"";
}

std::string DescribeActiveDialog() {
    DialogInfo* info = ActiveDialog();
    if (!info) return "";
    std::string out;
    for (HWND c : DialogControls(info->hwnd)) out += ControlLine(c) + '\n';
    return out;
}

bool ScriptClickDialogControl(int id) {
    DialogInfo* info = ActiveDialog();
    if (!info) return false;
    if (HWND c = GetDlgItem(info->hwnd, id)) {
        // Still true, because the control exists; false is kept for an id that nothing answers to.
        if (!IsWindowVisible(c) || !IsWindowEnabled(c)) return true;  // a click does nothing
        RECT r{};
        GetClientRect(c, &r);
        TapControlAt(c, POINT{r.right / 2, r.bottom / 2});
        return true;
    }
    // Without a control of that id, IDOK and IDCANCEL can still stand for the caption bar's
    // buttons. An empty rectangle means the dialog shows no such button, and the click is refused.
    const CaptionButton button = id == IDOK       ? CaptionButton::Ok
                                 : id == IDCANCEL ? CaptionButton::Close
                                                  : CaptionButton::None;
    const RECT r = CaptionButtonRect(info, button);
    if (button == CaptionButton::None || IsRectEmpty(&r)) return false;
    if (button == CaptionButton::Ok) {
        PostMessageW(info->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else {
        PostMessageW(info->hwnd, WM_CLOSE, 0, 0);
    }
    return true;
}

bool ScriptSelectListItem(int id, const std::u16string& text, std::string* error) {
    DialogInfo* info = ActiveDialog();
    HWND list = info ? GetDlgItem(info->hwnd, id) : nullptr;
    if (!list || ClassLabel(list) != "ListBox") {
        *error = "select: the active window has no list box " + std::to_string(id);
        return false;
    }
    // Starting at -1 searches from the first item. The match is by prefix and ignores case, so the
    // first item that begins with the text wins.
    const LRESULT index = SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) {
        *error = "select: list box " + std::to_string(id) + " has no item beginning with " +
                 ScriptQuoted(text);
        return false;
    }
    // Scrolled into view first, so the tap lands on the item, as a user would scroll to it.
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    // Asked for after the scroll, since the rectangle depends on the top item. One from 0,32 to
    // 100,48 is tapped at 50,40.
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    TapControlAt(list, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2});
    return true;
}
