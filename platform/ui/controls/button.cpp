// The "Button" class: push and default push buttons, check boxes, radio buttons (the auto kind
// checks itself and clears the rest of its WS_GROUP group), group boxes and owner-drawn buttons,
// which the parent draws at every redraw through WM_DRAWITEM. A click is a press and a release
// over the button, Space while it has the focus, or BM_CLICK; it sends BN_CLICKED.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/text.h"
#include "platform/ui/internal/classes.h"
#include "platform/ui/internal/look.h"
#include "platform/window.h"

namespace {

// Keeps one heap record per button and turns window messages into changes of it, repaints and
// notices to the parent. ButtonProc allocates the record on WM_CREATE, passes it to the handlers
// and frees it on WM_DESTROY; the kind of button is not in it but is read from the window style
// each time. Mouse, keyboard and BM_CLICK paths meet in Click, while the paint functions only read
// the record. A notice to the parent can destroy the button and so free the record, which is why
// the handlers send it as their last step.
struct ButtonState {
    HFONT font = nullptr;          // from WM_SETFONT; null draws in the dialog font
    WPARAM check = BST_UNCHECKED;  // BST_CHECKED for a checked box or radio button
    bool held = false;             // the mouse button or Space went down on it and is still down
    bool inside = true;            // while held: the pointer is over the button (it shows pressed)
    bool highlight = false;        // BM_SETSTATE's pressed look, set by the program
    bool focused = false;          // has the keyboard focus
};

constexpr int kMinMarkPx = 12;  // the side of a check box and the diameter of a radio circle
constexpr int kMarkGapPx = 4;   // between the mark and the text, at the smallest size

// The mark grows with the font, so a large font on a dense screen gets a mark to match.
int MarkSize(HDC dc) {
    // Measures the font selected in dc, so the button's font has to be selected first, as Paint
    // does. A text height of 40 gives 36; small fonts fall back to the scaled minimum.
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    return std::max<int>(ScaledPx(kMinMarkPx), tm.tmHeight * 9 / 10);
}

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

// The kinds are numbers in the low style bits, not flags, so they must be compared for equality
// and not tested bit by bit.
DWORD TypeOf(HWND hwnd) {
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsCheckable(DWORD type) {
    return IsRadio(type) || type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

bool IsButtonClass(HWND hwnd) {
    WCHAR name[16];
    const int n = GetClassNameW(hwnd, name, 16);
    const std::u16string want = kButtonClass;
    // Equal lengths are required before the loop, which keeps want[i] in range. The loop then
    // folds ASCII capitals, since Win32 class names ignore case.
    if (n != static_cast<int>(want.size())) return false;
    for (int i = 0; i < n; ++i) {
        const WCHAR a = name[i] >= u'A' && name[i] <= u'Z' ? name[i] + 32 : name[i];
        const WCHAR b = want[i] >= u'A' && want[i] <= u'Z' ? want[i] + 32 : want[i];
        if (a != b) return false;
    }
    return true;
}

bool ShowsPressed(const ButtonState* s) {
    return (s->held && s->inside) || s->highlight;
}

// The controls of hwnd's group in tab order: from the nearest WS_GROUP control at or before it
// up to the next WS_GROUP control.
std::vector<HWND> GroupOf(HWND hwnd) {
    // Siblings are collected in z-order, which is the tab order. With A (WS_GROUP), B, C, D
    // (WS_GROUP) and hwnd = C, self is 2, first walks back to 0 and end stops at 3, giving A, B,
    // C. If no control before hwnd has WS_GROUP, the group starts at the first child.
    std::vector<HWND> all;
    for (HWND c = GetWindow(GetParent(hwnd), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        all.push_back(c);
    }
    std::size_t self = 0;
    while (self < all.size() && all[self] != hwnd) ++self;
    // Not found among the parent's children, for instance without a parent: the button is a group
    // of its own.
    if (self == all.size()) return {hwnd};
    std::size_t first = self;
    while (first > 0 && !(StyleOf(all[first]) & WS_GROUP)) --first;
    std::size_t end = self + 1;
    while (end < all.size() && !(StyleOf(all[end]) & WS_GROUP)) ++end;
    return std::vector<HWND>(all.begin() + static_cast<std::ptrdiff_t>(first),
                             all.begin() + static_cast<std::ptrdiff_t>(end));
}

// Changes the mark without telling the parent or touching the other buttons of the group; only
// Click does that. Kinds that cannot be checked ignore it.
void SetCheck(HWND hwnd, ButtonState* s, WPARAM check) {
    const DWORD type = TypeOf(hwnd);
    if (!IsCheckable(type)) return;
    // The checked radio button is the group's tab stop, as Win32 keeps it.
    if (IsRadio(type)) {
        const DWORD style = StyleOf(hwnd);
        const DWORD next = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        // Done before the early return below, so that setting an unchanged check still puts
        // WS_TABSTOP right. When A is checked by a click, A gains the bit and the auto radio
        // buttons cleared after it lose theirs, leaving Tab one way into them.
        if (next != style) SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
    }
    if (s->check == check) return;
    s->check = check;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Unchecks the other auto radio buttons of the group.
void ClearRestOfGroup(HWND hwnd) {
    for (HWND c : GroupOf(hwnd)) {
        // The class is tested before the type because the same style bits mean other things in
        // other window classes, and so does the number of a BM_ message.
        if (c != hwnd && IsButtonClass(c) && TypeOf(c) == BS_AUTORADIOBUTTON) {
            // This ends in SetCheck in the other button, which does not clear a group itself, so
            // the messages cannot bounce back and forth.
            SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// The button's own answer to a click, then BN_CLICKED; the parent may destroy it meanwhile.
void Click(HWND hwnd, ButtonState* s) {
    switch (TypeOf(hwnd)) {
        case BS_AUTORADIOBUTTON:
            SetCheck(hwnd, s, BST_CHECKED);
            ClearRestOfGroup(hwnd);
            break;
        case BS_AUTOCHECKBOX:
            SetCheck(hwnd, s, s->check ? BST_UNCHECKED : BST_CHECKED);
            break;
        default:
            break;
    }
    // Comes last so that the parent already reads the new check state in its handler. Neither s
    // nor hwnd may be used after it, here or in the callers.
    NotifyParent(hwnd, BN_CLICKED);
}

void Press(HWND hwnd, ButtonState* s) {
    s->held = true;
    // Reset because an earlier press may have ended with the pointer outside, which would leave
    // this one looking unpressed.
    s->inside = true;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Drops the press without a click. It does nothing when no press is on, so release, loss of
// capture and loss of focus may each call it, in any order.
void EndPress(HWND hwnd, ButtonState* s) {
    if (!s->held) return;
    s->held = false;
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool PointInClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

void OnButtonDown(HWND hwnd, ButtonState* s) {
    SetFocus(hwnd);
    // SetFocus sends focus messages at once, and a handler in the program may destroy the button;
    // s would then be freed memory.
    if (!IsWindow(hwnd)) return;
    // With the capture, moves and the release reach the button even when the pointer has left it.
    SetCapture(hwnd);
    Press(hwnd, s);
}

void OnButtonUp(HWND hwnd, ButtonState* s, LPARAM lParam) {
    if (!s->held) return;
    const bool over = PointInClient(hwnd, lParam);
    // The press ends before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at
    // once, and its EndPress then finds held already false.
    EndPress(hwnd, s);
    if (GetCapture() == hwnd) ReleaseCapture();
    if (over) Click(hwnd, s);
}

void OnMouseMove(HWND hwnd, ButtonState* s, LPARAM lParam) {
    // A press by Space takes no capture, so moving the mouse does not change its look.
    if (!s->held || GetCapture() != hwnd) return;
    const bool over = PointInClient(hwnd, lParam);
    // Repaints only when the pointer crosses the edge, not at each move.
    if (over == s->inside) return;
    s->inside = over;
    InvalidateRect(hwnd, nullptr, FALSE);
}

std::u16string TextOf(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // One extra character for the terminator that GetWindowTextW writes; the resize below drops it
    // again.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void DrawCaption(HDC dc, const std::u16string& text, RECT box, UINT format) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
}

void PaintPush(HWND hwnd, HDC dc, const RECT& client, const ButtonState* s) {
    const bool pressed = ShowsPressed(s);
    FillBox(dc, client, pressed ? InkColour() : GroundColour());
    FrameBox(dc, client, InkColour(), TypeOf(hwnd) == BS_DEFPUSHBUTTON ? 2 : 1);
    SetTextColor(
        dc, pressed ? GroundColour() : (IsWindowEnabled(hwnd) ? InkColour() : GreyInkColour()));
    DrawCaption(dc, TextOf(hwnd), client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The focus box is left out while pressed, when ink and ground have changed places.
    if (s->focused && !pressed) {
        RECT f = client;
        InflateRect(&f, -ScaledPx(3), -ScaledPx(3));
        DrawFocusBox(dc, f);
    }
}

// A circle d across with a ring of a twelfth of it, and a dot inside when checked (and while
// pressed, a grey ground).
void DrawRadioMark(HDC dc, int left, int top, int d, bool checked, bool pressed) {
    const int ring = std::max(1, d / 12);
    const int inner = d - 2 * ring;
    const int dot = d / 2 - 1;
    for (int y = 0; y < d; ++y) {
        for (int x = 0; x < d; ++x) {
            // Offsets from the centre are doubled to stay whole numbers, so squared distances
            // compare with diameters. For d = 12, x = 0 and 11 give -11 and 11; ring is 1, inner
            // 10 and dot 5. In row 5 (dy = -1), x = 0 gives 122, over 100, so ring; x = 1 gives
            // 82, ground; x = 4 gives 10, within 25, so dot.
            const int dx = 2 * x + 1 - d, dy = 2 * y + 1 - d;
            const int r2 = dx * dx + dy * dy;
            // Corners outside the circle are skipped and keep the ground that PaintMarked filled
            // in before.
            if (r2 > d * d) continue;
            COLORREF c = pressed ? PressedColour() : GroundColour();
            if (r2 > inner * inner) c = InkColour();
            if (checked && r2 <= dot * dot) c = InkColour();
            SetPixel(dc, left + x, top + y, c);
        }
    }
}

void DrawCheckMark(HDC dc, int left, int top, int d, bool checked, bool pressed) {
    const RECT box{left, top, left + d, top + d};
    FillBox(dc, box, pressed ? PressedColour() : GroundColour());
    FrameBox(dc, box, InkColour(), std::max(1, d / 12));
    if (!checked) return;
    const int inset = d / 4;
    const int thick = std::max(2, d / 6);
    for (int i = inset; i < d - inset; ++i) {  // a cross
        for (int t = 0; t < thick; ++t) {
            // One stroke per line, mirrored: for d = 12, inset is 3 and thick is 2, so row 3 sets
            // columns 2 and 3 here and 9 and 8 below.
            SetPixel(dc, left + i + t - thick / 2, top + i, InkColour());
            SetPixel(dc, left + d - 1 - i - t + thick / 2, top + i, InkColour());
        }
    }
}

void PaintMarked(HWND hwnd, HDC dc, const RECT& client, const ButtonState* s) {
    FillBox(dc, client, GroundColour());
    const int mark = MarkSize(dc);
    // The gap keeps its proportion to the mark: 4 for a mark of 12, 12 for one of 36.
    const int gap = kMarkGapPx * mark / kMinMarkPx;
    const bool leftText = (StyleOf(hwnd) & BS_LEFTTEXT) != 0;
    const int markLeft = leftText ? client.right - mark : client.left;
    const int markTop = client.top + (client.bottom - client.top - mark) / 2;
    const bool checked = s->check == BST_CHECKED;
    if (IsRadio(TypeOf(hwnd))) {
        DrawRadioMark(dc, markLeft, markTop, mark, checked, ShowsPressed(s));
    } else {
        DrawCheckMark(dc, markLeft, markTop, mark, checked, ShowsPressed(s));
    }
    RECT text = client;
    if (leftText) {
        text.right -= mark + gap;
    } else {
        text.left += mark + gap;
    }
    const std::u16string caption = TextOf(hwnd);
    DrawCaption(dc, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // Without a caption there is nothing to put the focus box around, so none is drawn.
    if (s->focused && !caption.empty()) {
        RECT extent = text;
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
                  DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
        const int h = extent.bottom - extent.top;
        // DT_CALCRECT measures from the top of the box while the caption was centred in it, so the
        // top is worked out again. A box 30 high with text 16 high puts the text at 7 to 23 and
        // the focus box at 6 to 24.
        RECT f{text.left - 1, text.top + (text.bottom - text.top - h) / 2 - 1,
               std::min(text.right, extent.right) + 1, 0};
        f.bottom = f.top + h + 2;
        DrawFocusBox(dc, f);
    }
}

void PaintGroupBox(HWND hwnd, HDC dc, const RECT& client) {
    FillBox(dc, client, GroundColour());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = client;
    // Lowers the top line to the middle of the caption: by 8 for a text height of 16.
    frame.top += tm.tmHeight / 2;
    FrameBox(dc, frame, InkColour(), 1);
    const std::u16string caption = TextOf(hwnd);
    if (caption.empty()) return;
    RECT text{client.left + 6, client.top, client.right - 6, client.top + tm.tmHeight};
    RECT extent = text;
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
              DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    // Wipes the piece of frame behind the caption, with 2 pixels to spare at each side. It has to
    // come after the frame and before the text.
    FillBox(dc, RECT{text.left - 2, text.top, std::min(extent.right, text.right) + 2, text.bottom},
            GroundColour());
    DrawCaption(dc, caption, text, DT_LEFT | DT_SINGLELINE);
}

void PaintOwnerDrawn(HWND hwnd, HDC dc, const RECT& client, const ButtonState* s) {
    DRAWITEMSTRUCT di{};
    di.CtlType = ODT_BUTTON;
    di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    di.itemAction = ODA_DRAWENTIRE;
    di.itemState = (ShowsPressed(s) ? ODS_SELECTED : 0) | (s->focused ? ODS_FOCUS : 0) |
                   (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    di.hwndItem = hwnd;
    di.hDC = dc;
    di.rcItem = client;
    // The parent draws in the button's font, as Win32 hands it over.
    const HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    if (HWND parent = GetParent(hwnd)) {
        // SendMessageW returns only when the parent has finished, so di may live on the stack and
        // dc stays valid throughout.
        SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
    }
    SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, const ButtonState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    const DWORD type = TypeOf(hwnd);
    // Handled before any colours or background mode are set, so the parent gets the DC with only
    // the font changed.
    if (type == BS_OWNERDRAW) {
        PaintOwnerDrawn(hwnd, dc, client, s);
        EndPaint(hwnd, &ps);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor =
        SetTextColor(dc, IsWindowEnabled(hwnd) ? InkColour() : GreyInkColour());
    if (IsCheckable(type)) {
        PaintMarked(hwnd, dc, client, s);
    } else if (type == BS_GROUPBOX) {
        PaintGroupBox(hwnd, dc, client);
    } else {
        PaintPush(hwnd, dc, client, s);
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Tells the dialog manager how to treat the button: which one can take or give up the default role
// for Enter, and which ones the arrow keys move between as radio buttons.
LRESULT DialogCode(HWND hwnd) {
    switch (TypeOf(hwnd)) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

// Puts the check value and the flags in one number: checked (1), pushed (4) and focused (8) give
// 13.
LRESULT State(HWND hwnd, const ButtonState* s) {
    LRESULT r = IsCheckable(TypeOf(hwnd)) ? static_cast<LRESULT>(s->check) : 0;
    if (ShowsPressed(s)) r |= BST_PUSHED;
    if (s->focused) r |= BST_FOCUS;
    return r;
}

void SetStyle(HWND hwnd, WPARAM type, LPARAM redraw) {
    const DWORD style = StyleOf(hwnd);
    // Replaces the kind alone; WS_TABSTOP, WS_GROUP, BS_LEFTTEXT and the other bits stay as they
    // were.
    SetWindowLongW(hwnd, GWL_STYLE,
                   static_cast<LONG_PTR>((style & ~BS_TYPEMASK) | (type & BS_TYPEMASK)));
    if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void OnFocus(HWND hwnd, ButtonState* s, bool gained) {
    s->focused = gained;
    if (!gained) {
        // A press does not outlive the focus: if Space is let go later, WM_KEYUP finds held false
        // and no click follows.
        EndPress(hwnd, s);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    // Sent last, after the state is up to date, since the parent's handler may destroy the button.
    if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, gained ? BN_SETFOCUS : BN_KILLFOCUS);
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) {
        auto* s = new (std::nothrow) ButtonState;
        // Returning -1 from WM_CREATE makes the window's creation fail, so no button exists
        // without a record.
        if (!s) return -1;
        SetControlRecord(hwnd, s);
        return 0;
    }
    auto* s = RecordOf<ButtonState>(hwnd);
    // Covers messages that come before WM_CREATE and after WM_DESTROY, such as WM_NCCREATE and
    // WM_NCDESTROY.
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_DESTROY:
            delete s;
            // Clears the pointer so that later messages take the default path above instead of
            // reaching the freed record.
            SetControlRecord(hwnd, nullptr);
            return 0;
        case WM_GETDLGCODE:
            return DialogCode(hwnd);
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole client area
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_LBUTTONDOWN:
        // The second press of a quick pair may arrive as a double click; taking it as a plain
        // press lets both count.
        case WM_LBUTTONDBLCLK:
            OnButtonDown(hwnd, s);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(hwnd, s, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(hwnd, s, lParam);
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the capture, or it was released: the press ends with no click.
            if (reinterpret_cast<HWND>(lParam) != hwnd) EndPress(hwnd, s);
            return 0;
        case WM_KEYDOWN:
            // Key repeat sends more WM_KEYDOWN while Space is down; the held test ignores them.
            if (wParam == VK_SPACE && !s->held) Press(hwnd, s);
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && s->held) {
                EndPress(hwnd, s);
                Click(hwnd, s);
            }
            return 0;
        case WM_SETFOCUS:
            OnFocus(hwnd, s, true);
            return 0;
        case WM_KILLFOCUS:
            OnFocus(hwnd, s, false);
            return 0;
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETTEXT: {
            // The default procedure stores the text, so the repaint must come after it for TextOf
            // to read the new caption.
            const LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return r;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case BM_GETCHECK:
            return IsCheckable(TypeOf(hwnd)) ? static_cast<LRESULT>(s->check) : 0;
        case BM_SETCHECK:
            // Values other than BST_CHECKED count as unchecked, so the record holds just these two
            // states.
            SetCheck(hwnd, s, wParam == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED);
            return 0;
        case BM_GETSTATE:
            return State(hwnd, s);
        case BM_SETSTATE:
            s->highlight = wParam != 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case BM_SETSTYLE:
            SetStyle(hwnd, wParam, lParam);
            return 0;
        case BM_CLICK:
            // Clicks directly, with no pressed look, focus change or capture; a disabled button
            // ignores it.
            if (IsWindowEnabled(hwnd)) Click(hwnd, s);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}
