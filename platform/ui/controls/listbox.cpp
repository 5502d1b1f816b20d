// The "ListBox" class: a single-selection list of text items, sorted (LBS_SORT) or in the
// order given, with a vertical scroll bar (WS_VSCROLL), notifications (LBS_NOTIFY) and the
// keyboard, mouse and wheel a user expects.
//
// Items live in one vector; only the visible rows are drawn, so a list of a desktop's hundreds
// of faces costs no more to paint than a short one. Sorted insertion is a binary search.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/case_fold.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/scrollbar.h"
#include "platform/text.h"
#include "platform/ui/internal/classes.h"
#include "platform/ui/internal/look.h"
#include "platform/window.h"

namespace {

struct ListItem {
    std::u16string text;
    UINT_PTR data = 0;  // LB_SETITEMDATA's value
};

struct ListBoxState {
    std::vector<ListItem> items;
    int selected = -1;        // the selected item, -1 for none
    int top = 0;              // the first item shown
    int itemHeightPx = 0;     // one row: the font's cell and a pixel above and below
    int visibleRows = 1;      // whole rows that fit in the client area, at least 1
    HFONT font = nullptr;     // from WM_SETFONT; null draws in the dialog font
    bool focused = false;     // has the keyboard focus (draws the focus box)
    bool tracking = false;    // the mouse went down on it and the selection follows it
    bool redraw = true;       // WM_SETREDRAW: false while the program fills the list
    bool sizing = false;      // inside the list's own height adjustment
    int askedHeightPx = 0;    // the window height last given from outside, before fitting
    int fittedHeightPx = -1;  // the window height fitting gave it last
};

constexpr int kTextIndentPx = 2;
constexpr int kWheelLinesPerNotch = 3;

DWORD StyleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
}

int Count(const ListBoxState* s) {
    return static_cast<int>(s->items.size());
}

// Where a unit sorts, as Win32's case-insensitive string order puts it: spaces and
// punctuation first, then digits, then letters (Latin before the other scripts); hyphens and
// apostrophes are passed over, so "co-op" sorts with "coop". 0: passed over.
unsigned SortWeight(char16_t c) {
    c = FoldCase(c);  // capitals
    if (c == u'-' || c == u'\'') return 0;
    if (c >= u'0' && c <= u'9') return 0x20000u + c;
    if (c >= u'A' && c <= u'Z') return 0x30000u + c;
    if (c < 0x80) return 0x10000u + c;
    return 0x40000u + c;
}

// Negative, zero or positive as a sorts before, with or after b, ignoring case.
int CompareForSort(const std::u16string& a, const std::u16string& b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && SortWeight(a[i]) == 0) ++i;
        while (j < b.size() && SortWeight(b[j]) == 0) ++j;
        if (i == a.size() || j == b.size()) break;
        const unsigned wa = SortWeight(a[i]), wb = SortWeight(b[j]);
        if (wa != wb) return wa < wb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i != a.size()) return 1;
    if (j != b.size()) return -1;
    return 0;  // the same but for case and passed-over marks: equal for sorting
}

bool StartsWithIgnoringCase(const std::u16string& text, const char16_t* prefix) {
    const std::u16string_view p(prefix);
    return p.size() <= text.size() &&
           EqualIgnoringCase(std::u16string_view(text).substr(0, p.size()), p);
}

bool EqualsIgnoringCase(const std::u16string& text, const char16_t* other) {
    return EqualIgnoringCase(text, std::u16string_view(other));
}

void MeasureItems(HWND hwnd, ListBoxState* s) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlFont(s->font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    s->itemHeightPx = std::max<int>(1, tm.tmHeight + 2 * ScaledPx(1));
}

int ClientHeight(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.bottom;
}

int MaxTop(const ListBoxState* s) {
    return std::max(0, Count(s) - s->visibleRows);
}

void Repaint(HWND hwnd, const ListBoxState* s) {
    if (s->redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

// The scroll bar shows the rows in view out of all of them; it goes away when all fit, unless
// LBS_DISABLENOSCROLL keeps it (disabled).
void SyncScrollBar(HWND hwnd, const ListBoxState* s) {
    const DWORD style = StyleOf(hwnd);
    if (!(style & WS_VSCROLL) || !s->redraw) return;
    const bool fits = Count(s) <= s->visibleRows;
    SCROLLINFO si{sizeof si,
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, Count(s) - 1),
                  static_cast<UINT>(s->visibleRows),
                  s->top,
                  0};
    // Drawn with the next paint, not now: filling a list changes the range once per item.
    if (style & LBS_DISABLENOSCROLL) {
        si.fMask |= SIF_DISABLENOSCROLL;
        SetScrollInfo(hwnd, SB_VERT, &si, FALSE);
        EnableScrollBar(hwnd, SB_VERT, fits ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    } else {
        SetScrollInfo(hwnd, SB_VERT, &si, FALSE);
        ShowScrollBar(hwnd, SB_VERT, fits ? FALSE : TRUE);
    }
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME);
}

void SetTop(HWND hwnd, ListBoxState* s, int top) {
    top = std::clamp(top, 0, MaxTop(s));
    if (top == s->top) return;
    s->top = top;
    SyncScrollBar(hwnd, s);
    Repaint(hwnd, s);
}

void ScrollIntoView(HWND hwnd, ListBoxState* s, int index) {
    if (index < 0) return;
    if (index < s->top) {
        SetTop(hwnd, s, index);
    } else if (index >= s->top + s->visibleRows) {
        SetTop(hwnd, s, index - s->visibleRows + 1);
    }
}

// Without LBS_NOINTEGRALHEIGHT the list keeps to a whole number of rows, as Win32 does, by
// taking off the part row at the bottom. It fits the height it was last given, so a change of
// font does not shrink it twice.
void FitHeight(HWND hwnd, ListBoxState* s) {
    if (StyleOf(hwnd) & LBS_NOINTEGRALHEIGHT) return;
    RECT w;
    GetWindowRect(hwnd, &w);
    const int frame = (w.bottom - w.top) - ClientHeight(hwnd);
    const int asked = s->askedHeightPx - frame;
    if (asked < s->itemHeightPx) return;
    const int fitted = asked - asked % s->itemHeightPx + frame;
    s->fittedHeightPx = fitted;
    if (fitted == w.bottom - w.top) return;
    s->sizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, fitted,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    s->sizing = false;
}

void Relayout(HWND hwnd, ListBoxState* s) {
    s->visibleRows = std::max(1, ClientHeight(hwnd) / std::max(1, s->itemHeightPx));
    s->top = std::clamp(s->top, 0, MaxTop(s));
    SyncScrollBar(hwnd, s);
    Repaint(hwnd, s);
}

void OnSize(HWND hwnd, ListBoxState* s) {
    if (!s->sizing) {
        RECT w;
        GetWindowRect(hwnd, &w);
        if (w.bottom - w.top != s->fittedHeightPx) s->askedHeightPx = w.bottom - w.top;
        FitHeight(hwnd, s);
    }
    Relayout(hwnd, s);
}

// Selects index (-1: none); with notify, the parent hears LBN_SELCHANGE when it changed.
void Select(HWND hwnd, ListBoxState* s, int index, bool notify) {
    if (index < -1 || index >= Count(s)) return;
    ScrollIntoView(hwnd, s, index);
    if (index == s->selected) return;
    s->selected = index;
    Repaint(hwnd, s);
    if (notify && (StyleOf(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

int FindPrefix(const ListBoxState* s, int after, const char16_t* text, bool exact) {
    const int n = Count(s);
    if (!text || n == 0) return static_cast<int>(LB_ERR);
    const int start = (after < -1 || after >= n) ? -1 : after;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const std::u16string& t = s->items[static_cast<std::size_t>(i)].text;
        if (exact ? EqualsIgnoringCase(t, text) : StartsWithIgnoringCase(t, text)) return i;
    }
    return static_cast<int>(LB_ERR);
}

LRESULT Insert(HWND hwnd, ListBoxState* s, int index, const char16_t* text) {
    if (index < -1 || index > Count(s)) return LB_ERR;
    const std::u16string t = text ? std::u16string(text) : std::u16string();
    const std::size_t at = index < 0 ? s->items.size() : static_cast<std::size_t>(index);
    try {
        s->items.insert(s->items.begin() + static_cast<std::ptrdiff_t>(at), ListItem{t, 0});
    } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
    }
    if (s->selected >= static_cast<int>(at)) ++s->selected;
    SyncScrollBar(hwnd, s);
    Repaint(hwnd, s);
    return static_cast<LRESULT>(at);
}

LRESULT Add(HWND hwnd, ListBoxState* s, const char16_t* text) {
    if (!(StyleOf(hwnd) & LBS_SORT)) return Insert(hwnd, s, -1, text);
    const std::u16string t = text ? std::u16string(text) : std::u16string();
    // After the items that sort equal to it, so equal names keep the order they came in.
    auto at = std::upper_bound(s->items.begin(), s->items.end(), t,
                               [](const std::u16string& v, const ListItem& item) {
                                   return CompareForSort(v, item.text) < 0;
                               });
    return Insert(hwnd, s, static_cast<int>(at - s->items.begin()), t.c_str());
}

LRESULT Delete(HWND hwnd, ListBoxState* s, int index) {
    if (index < 0 || index >= Count(s)) return LB_ERR;
    s->items.erase(s->items.begin() + index);
    if (s->selected == index) {
        s->selected = -1;
    } else if (s->selected > index) {
        --s->selected;
    }
    s->top = std::clamp(s->top, 0, MaxTop(s));
    SyncScrollBar(hwnd, s);
    Repaint(hwnd, s);
    return Count(s);
}

void Reset(HWND hwnd, ListBoxState* s) {
    s->items.clear();
    s->selected = -1;
    s->top = 0;
    SyncScrollBar(hwnd, s);
    Repaint(hwnd, s);
}

LRESULT GetText(const ListBoxState* s, int index, WCHAR* out) {
    if (index < 0 || index >= Count(s) || !out) return LB_ERR;
    const std::u16string& t = s->items[static_cast<std::size_t>(index)].text;
    std::copy(t.begin(), t.end(), out);
    out[t.size()] = 0;
    return static_cast<LRESULT>(t.size());
}

RECT ItemRect(HWND hwnd, const ListBoxState* s, int index) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int y = (index - s->top) * s->itemHeightPx;
    return RECT{0, y, client.right, y + s->itemHeightPx};
}

// The item under a client point, clamped to the rows in view; -1 for an empty list.
int ItemAt(const ListBoxState* s, int y) {
    if (s->items.empty()) return -1;
    const int row = y < 0 ? -1 : y / std::max(1, s->itemHeightPx);
    return std::clamp(s->top + row, 0, Count(s) - 1);
}

void PaintItem(HWND hwnd, HDC dc, const ListBoxState* s, int index) {
    const RECT r = ItemRect(hwnd, s, index);
    const bool selected = index == s->selected;
    if (selected) FillBox(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    const std::u16string& t = s->items[static_cast<std::size_t>(index)].text;
    const COLORREF old = selected ? SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT)) : 0;
    ExtTextOutW(dc, r.left + ScaledPx(kTextIndentPx), r.top + ScaledPx(1), ETO_CLIPPED, &r,
                t.c_str(), static_cast<UINT>(t.size()), nullptr);
    if (selected) SetTextColor(dc, old);
    if (selected && s->focused) DrawFocusBox(dc, r);
}

void Paint(HWND hwnd, ListBoxState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, ControlColors(hwnd, dc, WM_CTLCOLORLISTBOX));
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Only the rows the update box touches, one more for a part row at the bottom.
    const int first = s->top + std::max(0, static_cast<int>(ps.rcPaint.top) / s->itemHeightPx);
    const int last =
        std::min(Count(s) - 1, s->top + static_cast<int>(ps.rcPaint.bottom) / s->itemHeightPx);
    for (int i = first; i <= last; ++i) PaintItem(hwnd, dc, s, i);
    if (s->focused && s->selected < 0) {
        RECT f{0, 0, client.right, std::min<LONG>(client.bottom, s->itemHeightPx)};
        DrawFocusBox(dc, f);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void OnKeyDown(HWND hwnd, ListBoxState* s, WPARAM vk) {
    if (s->items.empty()) return;
    const int page = std::max(1, s->visibleRows - 1);
    const int cur = s->selected;
    int next = cur;
    switch (vk) {
        case VK_UP:
            next = cur < 0 ? 0 : cur - 1;
            break;
        case VK_DOWN:
            next = cur < 0 ? 0 : cur + 1;
            break;
        case VK_PRIOR:
            next = cur < 0 ? 0 : cur - page;
            break;
        case VK_NEXT:
            next = cur < 0 ? 0 : cur + page;
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = Count(s) - 1;
            break;
        default:
            return;
    }
    Select(hwnd, s, std::clamp(next, 0, Count(s) - 1), true);
}

// A typed character moves to the next item that begins with it, wrapping round.
void OnChar(HWND hwnd, ListBoxState* s, WPARAM ch) {
    if (ch < 0x20 || ch > 0xFFFF) return;
    const char16_t prefix[2] = {static_cast<char16_t>(ch), 0};
    const int i = FindPrefix(s, s->selected, prefix, false);
    if (i >= 0) Select(hwnd, s, i, true);
}

void OnButtonDown(HWND hwnd, ListBoxState* s, LPARAM lParam, bool twice) {
    SetFocus(hwnd);
    if (!IsWindow(hwnd)) return;
    const int i = ItemAt(s, GET_Y_LPARAM(lParam));
    if (i < 0) return;
    if (GET_Y_LPARAM(lParam) >= (Count(s) - s->top) * s->itemHeightPx) return;  // below the last
    s->tracking = true;
    SetCapture(hwnd);
    Select(hwnd, s, i, true);
    if (twice && IsWindow(hwnd) && (StyleOf(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_DBLCLK);
}

// Dragging with the button down moves the selection, scrolling a row at a time past an edge.
void OnMouseMove(HWND hwnd, ListBoxState* s, LPARAM lParam) {
    if (!s->tracking || GetCapture() != hwnd) return;
    const int y = GET_Y_LPARAM(lParam);
    int i = ItemAt(s, y);
    if (y < 0) i = std::max(0, s->top - 1);
    if (y >= s->visibleRows * s->itemHeightPx) i = std::min(Count(s) - 1, s->top + s->visibleRows);
    if (i >= 0) Select(hwnd, s, i, true);
}

void OnButtonUp(HWND hwnd, ListBoxState* s) {
    if (!s->tracking) return;
    s->tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
}

void OnVScroll(HWND hwnd, ListBoxState* s, WPARAM wParam) {
    const int page = std::max(1, s->visibleRows - 1);
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            SetTop(hwnd, s, s->top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, s, s->top + 1);
            break;
        case SB_PAGEUP:
            SetTop(hwnd, s, s->top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, s, s->top + page);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            SetTop(hwnd, s, static_cast<short>(HIWORD(wParam)));
            break;
        case SB_TOP:
            SetTop(hwnd, s, 0);
            break;
        case SB_BOTTOM:
            SetTop(hwnd, s, MaxTop(s));
            break;
        default:
            break;
    }
}

void OnWheel(HWND hwnd, ListBoxState* s, WPARAM wParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta == 0) return;
    const int lines = std::max(1, std::abs(delta) * kWheelLinesPerNotch / WHEEL_DELTA);
    SetTop(hwnd, s, s->top + (delta > 0 ? -lines : lines));
}

void OnFocus(HWND hwnd, ListBoxState* s, bool gained) {
    s->focused = gained;
    if (!gained) OnButtonUp(hwnd, s);
    Repaint(hwnd, s);
    // Sent with or without LBS_NOTIFY, as Win32 does; that style governs the others only.
    NotifyParent(hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

LRESULT OnCreate(HWND hwnd) {
    auto* s = new (std::nothrow) ListBoxState;
    if (!s) return -1;
    SetControlRecord(hwnd, s);
    MeasureItems(hwnd, s);
    s->visibleRows = std::max(1, ClientHeight(hwnd) / s->itemHeightPx);
    SyncScrollBar(hwnd, s);
    return 0;
}

LRESULT ItemFromPoint(const ListBoxState* s, LPARAM lParam) {
    const int y = GET_Y_LPARAM(lParam);
    const int i = ItemAt(s, y);
    if (i < 0) return MAKELONG(0, 1);
    const bool outside = y < 0 || y >= (Count(s) - s->top) * s->itemHeightPx ||
                         y >= s->visibleRows * s->itemHeightPx;
    return MAKELONG(static_cast<WORD>(i), outside ? 1 : 0);
}

LRESULT Query(HWND hwnd, ListBoxState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    switch (msg) {
        case LB_GETCOUNT:
            return Count(s);
        case LB_GETCURSEL:
            return s->selected >= 0 ? s->selected : LB_ERR;
        case LB_GETTOPINDEX:
            return s->top;
        case LB_GETITEMHEIGHT:
            return s->itemHeightPx;
        case LB_GETTEXT:
            return GetText(s, index, reinterpret_cast<WCHAR*>(lParam));
        case LB_GETTEXTLEN:
            if (index < 0 || index >= Count(s)) return LB_ERR;
            return static_cast<LRESULT>(s->items[static_cast<std::size_t>(index)].text.size());
        case LB_GETITEMDATA:
            if (index < 0 || index >= Count(s)) return LB_ERR;
            return static_cast<LRESULT>(s->items[static_cast<std::size_t>(index)].data);
        case LB_GETITEMRECT:
            if (index < 0 || index >= Count(s) || !lParam) return LB_ERR;
            *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, index);
            return LB_OKAY;
        case LB_ITEMFROMPOINT:
            return ItemFromPoint(s, lParam);
        default:
            return LB_ERR;
    }
}

LRESULT Change(HWND hwnd, ListBoxState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    const int index = static_cast<int>(static_cast<LONG_PTR>(wParam));
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    switch (msg) {
        case LB_ADDSTRING:
            return Add(hwnd, s, text);
        case LB_INSERTSTRING:
            return Insert(hwnd, s, index, text);
        case LB_DELETESTRING:
            return Delete(hwnd, s, index);
        case LB_RESETCONTENT:
            Reset(hwnd, s);
            return LB_OKAY;
        case LB_SETCURSEL:
            // -1 clears the selection and still answers LB_ERR, as Win32 does.
            if (index < -1 || index >= Count(s)) return LB_ERR;
            Select(hwnd, s, index, false);
            return index < 0 ? LB_ERR : index;
        case LB_FINDSTRING:
            return FindPrefix(s, index, text, false);
        case LB_FINDSTRINGEXACT:
            return FindPrefix(s, index, text, true);
        case LB_SELECTSTRING: {
            const int found = FindPrefix(s, index, text, false);
            if (found >= 0) Select(hwnd, s, found, false);
            return found;
        }
        case LB_SETTOPINDEX:
            if (index < 0 || index >= std::max(1, Count(s))) return LB_ERR;
            SetTop(hwnd, s, index);
            return LB_OKAY;
        case LB_SETITEMDATA:
            if (index < 0 || index >= Count(s)) return LB_ERR;
            s->items[static_cast<std::size_t>(index)].data = static_cast<UINT_PTR>(lParam);
            return LB_OKAY;
        default:
            return LB_ERR;
    }
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CREATE) return OnCreate(hwnd);
    auto* s = RecordOf<ListBoxState>(hwnd);
    if (!s) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_DESTROY:
            delete s;
            SetControlRecord(hwnd, nullptr);
            return 0;
        case WM_SIZE:
            OnSize(hwnd, s);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole client area
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            MeasureItems(hwnd, s);
            FitHeight(hwnd, s);
            Relayout(hwnd, s);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_ENABLE:
            Repaint(hwnd, s);  // the text turns grey or back
            return 0;
        case WM_SETREDRAW:
            s->redraw = wParam != 0;
            if (s->redraw) {
                SyncScrollBar(hwnd, s);
                InvalidateRect(hwnd, nullptr, FALSE);
            }
            return 0;
        case WM_SETFOCUS:
            OnFocus(hwnd, s, true);
            return 0;
        case WM_KILLFOCUS:
            OnFocus(hwnd, s, false);
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(hwnd, s, wParam);
            return 0;
        case WM_CHAR:
            OnChar(hwnd, s, wParam);
            return 0;
        case WM_LBUTTONDOWN:
            OnButtonDown(hwnd, s, lParam, false);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnButtonDown(hwnd, s, lParam, true);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(hwnd, s, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp(hwnd, s);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd) s->tracking = false;
            return 0;
        case WM_VSCROLL:
            OnVScroll(hwnd, s, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            OnWheel(hwnd, s, wParam);
            return 0;
        case LB_GETCOUNT:
        case LB_GETCURSEL:
        case LB_GETTOPINDEX:
        case LB_GETITEMHEIGHT:
        case LB_GETTEXT:
        case LB_GETTEXTLEN:
        case LB_GETITEMDATA:
        case LB_GETITEMRECT:
        case LB_ITEMFROMPOINT:
            return Query(hwnd, s, msg, wParam, lParam);
        case LB_ADDSTRING:
        case LB_INSERTSTRING:
        case LB_DELETESTRING:
        case LB_RESETCONTENT:
        case LB_SETCURSEL:
        case LB_FINDSTRING:
        case LB_FINDSTRINGEXACT:
        case LB_SELECTSTRING:
        case LB_SETTOPINDEX:
        case LB_SETITEMDATA:
            return Change(hwnd, s, msg, wParam, lParam);
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}
