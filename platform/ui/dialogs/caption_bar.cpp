// The caption bar the layer draws across the top of a dialog: the title at the left, then at
// the right an OK button (WS_EX_CAPTIONOKBTN) and the close box (WS_SYSMENU), pressed as
// buttons are: the action comes when the mouse is released over the one it went down on.
#include <algorithm>

#include "platform/gdi/internal/ui_scale.h"
#include "platform/text.h"
#include "platform/ui/internal/dialog_manager.h"

namespace {

constexpr int kBorderPx = 1;          // WS_BORDER, drawn by DefWindowProcW
constexpr int kButtonInsetPx = 3;     // between the bar's edge and a button's frame
// Multiplied by UiScale() in CaptionHeightPx(): at scale 2 the bar is 16 pixels taller than the
// font.
constexpr int kCaptionPaddingPx = 8;  // the bar's height over the dialog font's cell
constexpr WCHAR kOkText[] = u"OK";

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}
DWORD ExStyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
}

// WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
// window with just a border has no bar. The handle is null before the record is bound and again
// after WM_NCDESTROY.
bool HasCaption(const DialogInfo* info) {
    return info->hwnd && info->captionPx > 0 && (StyleOf(info->hwnd) & WS_CAPTION) == WS_CAPTION;
}

// Implies HasCaption, so callers that have passed this test can use the bar's rectangle.
// CaptionButton::None falls through to false.
bool HasButton(const DialogInfo* info, CaptionButton which) {
    if (!HasCaption(info)) return false;
    if (which == CaptionButton::Close) return (StyleOf(info->hwnd) & WS_SYSMENU) != 0;
    if (which == CaptionButton::Ok) return (ExStyleOf(info->hwnd) & WS_EX_CAPTIONOKBTN) != 0;
    return false;
}

int TextWidth(LPCWSTR text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, UiFont());
    SIZE size{};
    GetTextExtentPoint32W(dc, text, -1, &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// A cross from corner to corner of the box, two pixels thick.
void DrawCross(HDC dc, const RECT& box, COLORREF color) {
    // For a 20 by 20 box the inset is 5 and n is 10: row i of the cross has one stroke starting at
    // column 5 + i and the other at 14 - i, each widened one pixel to the right by t.
    const int size = std::min(box.right - box.left, box.bottom - box.top);
    const int inset = size / 4;
    const int n = size - 2 * inset;
    for (int i = 0; i < n; ++i) {
        for (int t = 0; t < 2; ++t) {
            SetPixel(dc, box.left + inset + i + t, box.top + inset + i, color);
            SetPixel(dc, box.left + inset + n - 1 - i + t, box.top + inset + i, color);
        }
    }
}

// A pressed button swaps its two colours: the face takes the caption text colour and the mark
// takes the bar's. The caller must already have selected the font and the transparent background
// mode, which the OK text relies on.
void PaintButton(HDC dc, const DialogInfo* info, CaptionButton which, COLORREF ground) {
    if (!HasButton(info, which)) return;
    const RECT r = CaptionButtonRect(info, which);
    const bool down = info->pressed == which;
    const COLORREF ink = GetSysColor(COLOR_CAPTIONTEXT);
    Fill(dc, r, down ? ink : ground);
    Frame(dc, r, ink);
    const COLORREF mark = down ? ground : ink;
    if (which == CaptionButton::Close) {
        DrawCross(dc, r, mark);
        return;
    }
    RECT text = r;
    const COLORREF oldColor = SetTextColor(dc, mark);
    DrawTextW(dc, kOkText, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColor);
}

}  // namespace

int CaptionHeightPx() {
    return UiFontHeight() + kCaptionPaddingPx * UiScale();
}

// The rectangle is in window coordinates, with 0,0 at the window's outer corner, which is what
// GetWindowDC draws in. A window 200 wide with captionPx 24 gives {1, 1, 199, 25}. The max keeps
// the right edge from falling left of the left one in a very narrow window.
RECT CaptionBarRect(const DialogInfo* info) {
    if (!HasCaption(info)) return RECT{0, 0, 0, 0};
    RECT w{};
    GetWindowRect(info->hwnd, &w);
    return RECT{kBorderPx, kBorderPx, std::max(kBorderPx, w.right - w.left - kBorderPx),
                kBorderPx + info->captionPx};
}

// Lays the buttons out from the right. At scale 1, with a bar of {1, 1, 199, 25}, the inset is 3
// and the side 18, so Close is {178, 4, 196, 22}. OK then ends at 196 - 21 = 175, or at 196 when
// there is no close box. Painting and hit testing both use this result, so they agree on where a
// button is.
RECT CaptionButtonRect(const DialogInfo* info, CaptionButton which) {
    if (!HasButton(info, which)) return RECT{0, 0, 0, 0};
    const RECT bar = CaptionBarRect(info);
    const int inset = kButtonInsetPx * UiScale();
    const int side = std::max(1, info->captionPx - 2 * inset);
    const int top = bar.top + inset;
    int right = bar.right - inset;
    if (HasButton(info, CaptionButton::Close)) {
        if (which == CaptionButton::Close) return RECT{right - side, top, right, top + side};
        right -= side + inset;
    }
    // The text gets half a side of room at each end: a text 14 wide with side 18 makes a button 32
    // wide.
    const int width = std::max(side, TextWidth(kOkText) + side);
    return RECT{right - width, top, right, top + side};
}

// Takes a point in window coordinates, not screen or client ones. HTNOWHERE means the point is
// outside the bar, and DefaultAnswer then leaves it to DefWindowProcW.
LRESULT CaptionHitTest(const DialogInfo* info, POINT p) {
    if (!HasCaption(info)) return HTNOWHERE;
    // The buttons take the whole height of the bar above and below them, as a finger is wide.
    for (CaptionButton b : {CaptionButton::Close, CaptionButton::Ok}) {
        if (!HasButton(info, b)) continue;
        RECT r = CaptionButtonRect(info, b);
        const RECT bar = CaptionBarRect(info);
        r.top = bar.top;
        r.bottom = bar.bottom;
        // Adds 2 pixels at each side. At scale 1 the gap between the buttons is 3, so the widened
        // areas overlap by one column, and Close gets it because it is tested first.
        InflateRect(&r, kButtonInsetPx / 2 + 1, 0);
        if (PtInRect(&r, p)) return b == CaptionButton::Close ? HTCLOSE : kHitCaptionOk;
    }
    const RECT bar = CaptionBarRect(info);
    return PtInRect(&bar, p) ? HTCAPTION : HTNOWHERE;
}

void PaintCaptionBar(DialogInfo* info) {
    if (!HasCaption(info) || !IsWindowVisible(info->hwnd)) return;
    // The bar lies outside the client area, so a client DC could not reach it.
    HDC dc = GetWindowDC(info->hwnd);
    if (!dc) return;
    const RECT bar = CaptionBarRect(info);
    const COLORREF ground = GetSysColor(info->active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    Fill(dc, bar, ground);
    HGDIOBJ oldFont = SelectObject(dc, UiFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT title = bar;
    title.left += 4;
    for (CaptionButton b : {CaptionButton::Ok, CaptionButton::Close}) {
        if (HasButton(info, b)) {
            // The min leaves the title ending before the leftmost button, whichever buttons are
            // present and in whatever order they are visited.
            title.right = std::min(title.right, CaptionButtonRect(info, b).left - kButtonInsetPx);
        }
    }
    WCHAR text[256] = {0};
    GetWindowTextW(info->hwnd, text, 256);
    DrawTextW(dc, text, -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    PaintButton(dc, info, CaptionButton::Ok, ground);
    PaintButton(dc, info, CaptionButton::Close, ground);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    ReleaseDC(info->hwnd, dc);
}

// Runs a nested message loop from button down to button up and returns after the action has been
// sent. The dialog may be gone by then, so a caller must not use info afterwards without looking
// it up again.
void TrackCaptionButton(DialogInfo* info, CaptionButton which) {
    HWND dlg = info->hwnd;
    if (!HasButton(info, which)) return;
    info->pressed = which;
    PaintCaptionBar(info);
    SetCapture(dlg);
    bool released = false;
    bool over = true;
    MSG msg{};
    // Win32 tracks caption buttons in a loop of its own; the rest of the program keeps running.
    while (GetCapture() == dlg && FindDialogInfo(dlg) == info) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // GetMessageW has taken WM_QUIT off the queue, so it is posted again for the outer
            // loops to see. The button counts as not released and nothing is sent.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Once captured the mouse comes as client messages; a release that was already queued
        // over the caption comes as WM_NCLBUTTONUP in screen coordinates.
        const bool client = msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE;
        const bool nonClient = msg.message == WM_NCLBUTTONUP || msg.message == WM_NCMOUSEMOVE;
        if (msg.hwnd == dlg && (client || nonClient)) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            if (client) ClientToScreen(dlg, &p);
            RECT w{};
            GetWindowRect(dlg, &w);
            // CaptionHitTest wants window coordinates, so the window's corner is taken off the
            // screen point.
            const POINT inWindow{p.x - w.left, p.y - w.top};
            const LRESULT hit = CaptionHitTest(info, inWindow);
            over = hit == (which == CaptionButton::Close ? HTCLOSE : kHitCaptionOk);
            if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
                released = true;
                break;
            }
            // Sliding off the button shows it raised and sliding back shows it pressed again. The
            // bar is repainted just when that changes, not at each mouse move.
            const CaptionButton look = over ? which : CaptionButton::None;
            if (look != info->pressed) {
                info->pressed = look;
                PaintCaptionBar(info);
            }
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (GetCapture() == dlg) ReleaseCapture();
    // The record may have been removed while messages were dispatched, so info is not touched
    // unless the table still holds it.
    if (FindDialogInfo(dlg) != info) return;
    info->pressed = CaptionButton::None;
    PaintCaptionBar(info);
    if (!released || !over) return;
    if (which == CaptionButton::Ok) {
        // Sent last, since the handler may end or destroy the dialog. The zero LPARAM is there
        // because no control window stands behind this button.
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else {
        SendMessageW(dlg, WM_CLOSE, 0, 0);
    }
}
