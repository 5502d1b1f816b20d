// DefWindowProcW: the default answers to messages, including the non-client area (a one-pixel
// border for WS_BORDER/WS_DLGFRAME and the vertical scroll bar) and the wheel.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/system/internal/display.h"
#include "platform/window.h"
#include "platform/window/internal/scroll_bar.h"
#include "platform/window/internal/window_hooks.h"
#include "platform/window/internal/window_position.h"

namespace {

// Answers the messages a window procedure passes on: DefWindowProcW picks the case and leaves
// layout, hit-testing, frame painting, the wheel and control colours to the helpers. Measuring and
// painting share the same border and scroll bar tests, so the space taken from the client area
// matches what is drawn there. Hit-testing and frame drawing work in window-relative coordinates,
// while rect and clientRect share the outer space the window is placed in. Several defaults send a
// further message instead of acting, which lets the window's own procedure or a parent answer.
bool HasBorder(const WindowRecord* w) {
    return (w->style & (WS_BORDER | WS_DLGFRAME)) != 0;
}

// A window can have the style while its bar is hidden; the bar then takes no width and is not
// drawn.
bool HasVScroll(const WindowRecord* w) {
    return (w->style & WS_VSCROLL) && !w->vscroll.hidden;
}

// Shrinks *r in place from the window's rectangle to its client area: 100 by 50 with a border and
// no bar becomes 98 by 48.
void CalcClient(WindowRecord* w, RECT* r) {
    if (HasBorder(w)) InflateRect(r, -1, -1);
    if (HasVScroll(w)) r->right -= GetSystemMetrics(SM_CXVSCROLL);
    // A window smaller than its frame gets an empty client area, not an inverted one: 1 pixel wide
    // with a border gives left 1 and right 0, and right is then set to 1.
    if (r->right < r->left) r->right = r->left;
    if (r->bottom < r->top) r->bottom = r->top;
}

// Window-relative point from screen coordinates packed in an LPARAM.
POINT WindowPoint(WindowRecord* w, LPARAM lParam) {
    RECT wr;
    GetWindowRect(w->handle, &wr);
    return POINT{GET_X_LPARAM(lParam) - wr.left, GET_Y_LPARAM(lParam) - wr.top};
}

LRESULT HitTest(WindowRecord* w, LPARAM lParam) {
    const POINT p = WindowPoint(w, lParam);
    const RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (!PtInRect(&whole, p)) return HTNOWHERE;
    RECT client = w->clientRect;
    // Taking off the window's corner makes the client area window-relative, like p.
    OffsetRect(&client, -w->rect.left, -w->rect.top);
    if (PtInRect(&client, p)) return HTCLIENT;
    const ScrollBarLayout sb = LayoutScrollBar(w);
    if (sb.visible && PtInRect(&sb.strip, p)) return HTVSCROLL;
    return HTBORDER;
}

void PaintFrame(WindowRecord* w) {
    if (!w->surface && !TopLevelOf(w)->surface) return;
    if (HasBorder(w)) {
        // Drawn straight into the surface: the window's own contexts clip to the client area.
        DeviceContext dc;
        dc.surface = TopLevelOf(w)->surface.get();
        const POINT o = ClientOriginInSurface(w);
        // Steps back from the client corner to the window's own: with a border, one pixel left and
        // one up.
        dc.origin = POINT{o.x - (w->clientRect.left - w->rect.left),
                          o.y - (w->clientRect.top - w->rect.top)};
        RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        RECT vis = whole;
        OffsetRect(&vis, dc.origin.x, dc.origin.y);
        dc.clip = vis;
        // A child may reach past its parent, so its frame is cut to what shows of the parent's
        // client area, which is empty when an ancestor is hidden.
        if (w->parent) dc.clip = IntersectRects(dc.clip, VisibleClientInSurface(w->parent));
        dc.window = HandleOf(w);
        const std::uint32_t p = PixelFromColorRef(GetSysColor(COLOR_WINDOWFRAME));
        for (const RECT& side :
             {RECT{0, 0, whole.right, 1}, RECT{0, whole.bottom - 1, whole.right, whole.bottom},
              RECT{0, 0, 1, whole.bottom}, RECT{whole.right - 1, 0, whole.right, whole.bottom}}) {
            const RECT c = ClipToContext(&dc, side);
            if (!IsRectEmptyValue(c)) FillSurface(dc.surface, c, p);
        }
        MarkScreenChanged();
    }
    if (HasVScroll(w)) DrawScrollBar(w);
}

void Wheel(WindowRecord* w, WPARAM wParam, LPARAM lParam) {
    if (!(w->style & WS_VSCROLL)) {
        // Without the style the wheel goes up one parent at a time, so each procedure on the way
        // can take it; at a top-level window it is dropped.
        if (w->parent) SendMessageW(HandleOf(w->parent), WM_MOUSEWHEEL, wParam, lParam);
        return;
    }
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // A zero delta would otherwise still scroll one line down, because of the minimum below.
    if (delta == 0) return;
    // Three lines per notch of 120, at least one per event.
    const int lines = std::max(1, std::abs(delta) * 3 / WHEEL_DELTA);
    const WORD code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A WM_VSCROLL handler may destroy the window, so each step first checks that it is still
    // live.
    for (int i = 0; i < lines && IsLive(w); ++i) {
        SendMessageW(w->handle, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    }
}

// Sets the text colours on the context in wParam and returns the matching background brush. One
// index serves both the text background and the brush, so text does not sit on a patch of another
// colour.
LRESULT CtlColor(UINT msg, WPARAM wParam) {
    HDC hdc = reinterpret_cast<HDC>(wParam);
    const bool face = msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORSCROLLBAR;
    const int bk = face ? COLOR_BTNFACE : COLOR_WINDOW;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(bk));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(bk));
}

}  // namespace

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_NCCALCSIZE:
            if (lParam) CalcClient(w, reinterpret_cast<RECT*>(lParam));
            return 0;
        case WM_NCHITTEST:
            return HitTest(w, lParam);
        case WM_NCPAINT:
            PaintFrame(w);
            return 0;
        case WM_NCACTIVATE:
            return TRUE;
        case WM_NCLBUTTONDOWN:
            // Only a press on the scroll bar does anything; one on the border is swallowed.
            if (wParam == static_cast<WPARAM>(HTVSCROLL)) {
                ScrollBarMouseDown(w, WindowPoint(w, lParam));
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_KEYF1:
            // Sent to this same window first, so its procedure can answer before the request
            // climbs to a parent.
            return SendMessageW(hwnd, WM_HELP, 0, 0);
        case WM_HELP:
            // Help is asked of the focus window; a child hands it on until someone answers.
            if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd)) {
                // GetParent gives the owner for a top-level window, so the WS_CHILD test keeps the
                // request from crossing to the owner.
                return SendMessageW(GetParent(hwnd), WM_HELP, wParam, lParam);
            }
            return 0;
        case WM_SYSKEYDOWN:
            // F10 and Alt with a letter open the menu bar, as Win32's SC_KEYMENU does; bit 29
            // says Alt was held when the key went down.
            if (wParam == VK_F10 || (wParam != VK_MENU && (lParam & 0x20000000))) {
                // Sent rather than run here, so the procedure can handle the command itself. The
                // key travels in lParam: Alt+F arrives as 'F'. Alt alone does not get here.
                return SendMessageW(hwnd, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
            }
            return 0;
        case WM_CANCELMODE:
            RunCancelMode();  // a menu being tracked closes, as when Escape ends it
            return 0;
        case WM_SYSCOMMAND:
            // Win32 reserves the low four bits of the command, so 0xF103 still counts as
            // SC_KEYMENU (0xF100).
            if ((wParam & 0xFFF0) == SC_KEYMENU) {
                RunKeyMenu(TopLevelOf(w)->handle, static_cast<UINT>(lParam));
            }
            return 0;
        case WM_ERASEBKGND: {
            COLORREF c;
            // When the class brush yields no colour nothing is filled, and 0 reports the
            // background as not erased.
            if (!BrushColor(w->cls->wc.hbrBackground, &c)) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, w->cls->wc.hbrBackground);
            return 1;
        }
        case WM_PAINT: {
            // The empty pair validates the update region; otherwise the window would stay invalid
            // and the loop would keep producing WM_PAINT.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_MOUSEWHEEL:
            Wheel(w, wParam, lParam);
            return 0;
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<LPWSTR>(lParam);
            const int max = static_cast<int>(wParam);
            if (!out || max <= 0) return 0;
            // One unit is kept for the closing zero: a max of 5 for the title "Window" copies
            // "Wind" and gives 4.
            const int n = std::min<int>(static_cast<int>(w->title.size()), max - 1);
            std::copy_n(w->title.data(), n, out);
            out[n] = 0;
            return n;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->title.size());
        case WM_SETTEXT: {
            auto* text = reinterpret_cast<LPCWSTR>(lParam);
            // The title is a copy, so the sender's buffer may go afterwards; null clears it.
            w->title = text ? std::u16string(text) : std::u16string();
            w->ncDirty = true;
            return TRUE;
        }
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return CtlColor(msg, wParam);
        default:
            return 0;
    }
}
