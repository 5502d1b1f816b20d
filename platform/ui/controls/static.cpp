// The "Static" class: a line of text (SS_LEFT, SS_CENTER, SS_RIGHT) or a bitmap (SS_BITMAP).
// Without SS_NOTIFY it is transparent to the mouse, as on Win32: a tap on it reaches the
// window beneath, usually the dialog itself.
#include <cstdlib>
#include <new>
#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "platform/ui/internal/classes.h"
#include "platform/ui/internal/look.h"
#include "platform/window.h"

namespace {

struct StaticState {
    HFONT font = nullptr;     // from WM_SETFONT; null draws in the dialog font
    HBITMAP image = nullptr;  // SS_BITMAP: the picture shown, or null
    bool ownsImage = false;   // image was loaded from the window text, so it is freed here
};

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

bool IsBitmap(HWND hwnd) {
    return (StyleOf(hwnd) & SS_TYPEMASK) == SS_BITMAP;
}

// The bitmap a window text names: the ordinal form a template gives (0xFFFF then the id), an
// integer resource, or "#n".
LPCWSTR ImageName(LPCWSTR text) {
    if (!text) return nullptr;
    if (IS_INTRESOURCE(text)) return text;
    if (text[0] == 0xFFFF) return MAKEINTRESOURCEW(text[1]);
    if (text[0] == u'#') {
        unsigned long id = 0;
        int i = 1;
        for (; text[i] >= u'0' && text[i] <= u'9' && id <= 0xFFFF; ++i)
            id = id * 10 + (text[i] - u'0');
        if (i > 1 && text[i] == 0 && id <= 0xFFFF) return MAKEINTRESOURCEW(static_cast<WORD>(id));
    }
    return nullptr;
}

// SS_BITMAP statics take the bitmap's own size, as on Win32, so a picture's pixels sit where
// its user computes them.
void FitToImage(HWND hwnd, HBITMAP image) {
    BITMAP bm{};
    if (!image || !GetObjectW(image, sizeof bm, &bm)) return;
    SetWindowPos(hwnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReleaseImage(StaticState* s) {
    if (s->ownsImage && s->image) DeleteObject(s->image);
    s->image = nullptr;
    s->ownsImage = false;
}

LRESULT OnCreate(HWND hwnd, const CREATESTRUCTW* cs) {
    auto* s = new (std::nothrow) StaticState;
    if (!s) return -1;
    SetControlRecord(hwnd, s);
    if ((static_cast<DWORD>(cs->style) & SS_TYPEMASK) == SS_BITMAP) {
        if (LPCWSTR name = ImageName(cs->lpszName)) {
            s->image = LoadBitmapW(cs->hInstance, name);
            s->ownsImage = s->image != nullptr;
            FitToImage(hwnd, s->image);
        }
    }
    return 0;
}

HBITMAP SetImage(HWND hwnd, StaticState* s, WPARAM type, HBITMAP image) {
    if (type != IMAGE_BITMAP || !IsBitmap(hwnd)) return nullptr;
    // The caller keeps what it hands in; what it gets back is the caller's to free.
    HBITMAP old = s->ownsImage ? nullptr : s->image;
    ReleaseImage(s);
    s->image = image;
    FitToImage(hwnd, image);
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

void PaintImage(HDC dc, const StaticState* s) {
    BITMAP bm{};
    if (!s->image || !GetObjectW(s->image, sizeof bm, &bm)) return;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, s->image);
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void PaintText(HWND hwnd, HDC dc, const RECT& client, const StaticState* s) {
    const int length = GetWindowTextLengthW(hwnd);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    const DWORD style = StyleOf(hwnd);
    UINT format = DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            format |= DT_CENTER;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT;
            break;
        default:
            break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    RECT box = client;
    DrawTextW(dc, text.c_str(), length, &box, format);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void Paint(HWND hwnd, const StaticState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, ControlColors(hwnd, dc, WM_CTLCOLORSTATIC));
    if (IsBitmap(hwnd)) {
        PaintImage(dc, s);
    } else {
        PaintText(hwnd, dc, client, s);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return OnCreate(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    auto* s = RecordOf<StaticState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_DESTROY:
            ReleaseImage(s);
            delete s;
            SetControlRecord(hwnd, nullptr);
            return 0;
        case WM_NCHITTEST:
            if (!(StyleOf(hwnd) & SS_NOTIFY)) return HTTRANSPARENT;
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case WM_LBUTTONDOWN:
            if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole client area
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_SETTEXT: {
            const LRESULT r = DefWindowProcW(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return r;
        }
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case STM_SETIMAGE:
            return reinterpret_cast<LRESULT>(
                SetImage(hwnd, s, wParam, reinterpret_cast<HBITMAP>(lParam)));
        case STM_GETIMAGE:
            return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->image) : 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}
