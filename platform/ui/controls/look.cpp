// The plain look shared by the built-in controls, and their record slot.
#include "platform/ui/internal/look.h"

#include "platform/gdi.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/text.h"
#include "platform/window.h"

// Supplies controls with system colours, pixel scaling, a per-window record, box drawing and
// notification of the parent. Colours are looked up at each call, so no state is kept here beyond
// the record pointer in the window itself. The list box stores that pointer on creation, fetches
// it for each later message and clears it on destruction.
COLORREF InkColour() {
    return GetSysColor(COLOR_WINDOWTEXT);
}

COLORREF GroundColour() {
    return GetSysColor(COLOR_WINDOW);
}

COLORREF GreyInkColour() {
    return GetSysColor(COLOR_GRAYTEXT);
}

COLORREF PressedColour() {
    return GetSysColor(COLOR_BTNFACE);
}

int ScaledPx(int px) {
    return px * UiScale();
}

// Null until SetControlRecord runs, since window extra bytes start zeroed; the window class must
// reserve room for a pointer at offset 0.
void* ControlRecord(HWND hwnd) {
    return reinterpret_cast<void*>(GetWindowLongPtrW(hwnd, 0));
}

void SetControlRecord(HWND hwnd, void* record) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(record));
}

HFONT ControlFont(HFONT own) {
    return own ? own : PlatformDialogFont();
}

HBRUSH ControlColors(HWND hwnd, HDC dc, UINT ctlColorMsg) {
    // Set before the parent is asked, so its handler can override these colours in the same dc.
    SetTextColor(dc, IsWindowEnabled(hwnd) ? InkColour() : GreyInkColour());
    SetBkColor(dc, GroundColour());
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageW(
            parent, ctlColorMsg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    }
    // The brush stays the parent's or the system's, so callers must not delete it.
    return brush ? brush : GetSysColorBrush(COLOR_WINDOW);
}

void FillBox(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void FrameBox(HDC dc, const RECT& r, COLORREF color, int thicknessPx) {
    const int t = thicknessPx;
    FillBox(dc, RECT{r.left, r.top, r.right, r.top + t}, color);
    FillBox(dc, RECT{r.left, r.bottom - t, r.right, r.bottom}, color);
    // The sides stop short of the top and bottom strips: with t = 1 in a box 10 high, they cover
    // rows 1 to 8.
    FillBox(dc, RECT{r.left, r.top + t, r.left + t, r.bottom - t}, color);
    FillBox(dc, RECT{r.right - t, r.top + t, r.right, r.bottom - t}, color);
}

void DrawFocusBox(HDC dc, const RECT& r) {
    // Every other pixel, starting at the corner, inverted as Win32's focus rectangle is, so it
    // shows on a highlighted row as on the ground.
    auto invert = [dc](int x, int y) {
        const COLORREF c = GetPixel(dc, x, y);
        if (c != CLR_INVALID) SetPixel(dc, x, y, c ^ 0x00FFFFFF);
    };
    if (r.right <= r.left || r.bottom <= r.top) return;
    for (int x = r.left; x < r.right; x += 2) {
        invert(x, r.top);
        // In a box one pixel high both edges are the same row, and a second inversion would undo
        // the first.
        if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
    }
    // Starts at top + 2 because the top row has already inverted the corner.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        invert(r.left, y);
        if (r.right - 1 > r.left) invert(r.right - 1, y);
    }
}

void NotifyParent(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    // SendMessageW returns only after the parent has handled the code, and the parent may destroy
    // hwnd meanwhile, so callers must check IsWindow before using it again.
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

bool KeyIsDown(int vk) {
    // The high bit marks a key held down, which makes the SHORT negative.
    return GetKeyState(vk) < 0;
}
