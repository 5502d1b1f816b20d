// The tooltip's window class: sized to its text in the dialog face at the layer's scale,
// drawn on the info colour with a one-pixel (times the scale) frame.
#include "platform/ui/internal/tooltip.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// Shows one line of text in a popup that lets the mouse through and does not take activation.
// CreateToolTipWindow makes it empty and one pixel square; ShowToolTip then sets its text, size
// and place, and may be called again to change them. The window text is what links the two halves:
// ShowToolTip stores it and Paint reads it back on WM_PAINT.
constexpr int kPaddingPx = 3;

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const int k = UiScale();
    FillSolid(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    // The frame is what remains of the first fill: this one covers all but k pixels at each edge.
    FillSolid(dc, RECT{k, k, r.right - k, r.bottom - k}, GetSysColor(COLOR_INFOBK));
    WCHAR text[256];
    const int n = GetWindowTextW(hwnd, text, 256);
    HGDIOBJ old = SelectObject(dc, UiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    DrawTextW(dc, text, n, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // the pointer goes to what lies under it
        case WM_MOUSEACTIVATE:
            return 3;  // MA_NOACTIVATE
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

HWND CreateToolTipWindow(HWND owner) {
    return CreateWindowExW(WS_EX_TOOLWINDOW, kToolTipClass, u"", WS_POPUP, 0, 0, 1, 1, owner,
                           nullptr, nullptr, nullptr);
}

void ShowToolTip(HWND tip, const std::u16string& text, int x, int y) {
    if (!IsWindow(tip)) return;
    SetWindowTextW(tip, text.c_str());
    const int k = UiScale();
    const SIZE extent =
        UiTextExtent(text.data(), static_cast<int>(text.size()), DT_SINGLELINE | DT_NOPREFIX);
    // Padding plus frame on both sides, one unit less vertically: at k = 2 a 100 by 26 text gives
    // 116 by 38.
    const int w = extent.cx + 2 * (kPaddingPx + 1) * k;
    const int h = extent.cy + 2 * (kPaddingPx - 1 + 1) * k;
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // The inner max keeps the upper bound from falling below 0, which std::clamp forbids; an
    // oversized tip starts at 0.
    x = std::clamp(x, 0, std::max(0, sw - w));
    y = std::clamp(y, 0, std::max(0, sh - h));
    SetWindowPos(tip, HWND_TOP, x, y, w, h, SWP_NOACTIVATE);
    InvalidateRect(tip, nullptr, TRUE);
    ShowWindow(tip, SW_SHOWNA);
}
