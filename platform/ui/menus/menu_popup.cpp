// The drop-down window's layout and painting: a frame, then one row per item with a column
// for the check mark, the text with its "&" mnemonic underlined, the shortcut after a tab
// right-aligned, and an arrow for an item that opens a further drop-down. Separators are thin
// rows with a line. Everything is measured in 1x pixels times UiScale. A drop-down taller than
// the room it is given shows as many items as fit between two arrow strips and scrolls them.
#include "platform/ui/internal/menu_popup.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/menu.h"
#include "platform/text.h"
#include "platform/ui/internal/menu_record.h"
#include "platform/window.h"
#include "platform/window/internal/window_record.h"

namespace {

constexpr int kFramePx = 1;
constexpr int kCheckColumnPx = 16;
constexpr int kArrowColumnPx = 14;
constexpr int kShortcutGapPx = 14;
constexpr int kRowPaddingPx = 8;  // added to the font's height: rows a finger can hit
constexpr int kSeparatorPx = 7;
constexpr int kMinWidthPx = 60;
constexpr int kScrollArrowPx = 12;  // the strips above and below the items of a long menu
constexpr LRESULT kNoActivate = 3;  // MA_NOACTIVATE
constexpr int kStateSlot = 0;       // the window extra slot holding the state record
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollStepMs = 60;  // one item per step while the pointer rests on a strip
constexpr int kWheelItemsPerNotch = 3;

// The private state of one drop-down window, made at WM_CREATE, freed at WM_NCDESTROY.
struct PopupState {
    HMENU menu = nullptr;
    std::vector<RECT> rows;  // one per item, client coordinates with the first item on top
    int selected = -1;       // highlighted item
    int scale = 1;           // UiScale when laid out
    // Scrolling, when the items do not fit: they show between areaTop and areaBottom (client
    // rows), first at the top; the strips above and below hold the arrows.
    bool scrolls = false;
    int first = 0;
    int areaTop = 0, areaBottom = 0;
    int hoverStep = 0;  // -1 or 1 while the pointer rests on a strip and its timer runs
};

PopupState* StateOf(HWND popup) {
    WindowRecord* w = LiveWindow(popup);
    if (!w || !w->cls || w->cls->name != kMenuPopupClass) return nullptr;
    return reinterpret_cast<PopupState*>(GetWindowLongW(popup, kStateSlot));
}

// The label and the shortcut (the part after a tab) of an item's text.
void SplitText(const std::u16string& text, std::u16string* label, std::u16string* shortcut) {
    const std::size_t tab = text.find(u'\t');
    *label = text.substr(0, tab);
    *shortcut = tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

int TextWidth(const std::u16string& text) {
    return UiTextExtent(text.data(), static_cast<int>(text.size()), DT_SINGLELINE).cx;
}

// How far the rows are moved up to put item first at the top of the area.
int ScrollOffset(const PopupState* s) {
    if (!s->scrolls || s->rows.empty()) return 0;
    return s->rows[static_cast<std::size_t>(s->first)].top - s->rows.front().top;
}

// Item i's rectangle as shown now (client coordinates; it may lie outside the area).
RECT ShownRow(const PopupState* s, std::size_t i) {
    RECT r = s->rows[i];
    OffsetRect(&r, 0, -ScrollOffset(s));
    return r;
}

// The part of the client area items show in.
RECT ItemArea(HWND popup, const PopupState* s) {
    RECT client;
    GetClientRect(popup, &client);
    if (s->scrolls) {
        client.top = s->areaTop;
        client.bottom = s->areaBottom;
    }
    return client;
}

// The highest first item: the one from which the last item just fits.
int LastFirst(const PopupState* s) {
    if (!s->scrolls) return 0;
    const int room = s->areaBottom - s->areaTop;
    int first = static_cast<int>(s->rows.size()) - 1;
    while (first > 0 &&
           s->rows.back().bottom - s->rows[static_cast<std::size_t>(first - 1)].top <= room) {
        --first;
    }
    return std::max(first, 0);
}

RECT UpStrip(const PopupState* s) {
    return RECT{kFramePx * s->scale, s->areaTop - kScrollArrowPx * s->scale,
                s->rows.empty() ? 0 : s->rows.front().right, s->areaTop};
}

RECT DownStrip(const PopupState* s) {
    return RECT{kFramePx * s->scale, s->areaBottom, s->rows.empty() ? 0 : s->rows.front().right,
                s->areaBottom + kScrollArrowPx * s->scale};
}

// Puts item first at the top (kept within range) and repaints; false when nothing moved.
bool ScrollTo(HWND popup, PopupState* s, int first) {
    first = std::clamp(first, 0, LastFirst(s));
    if (!s->scrolls || first == s->first) return false;
    s->first = first;
    InvalidateRect(popup, nullptr, FALSE);
    return true;
}

// Scrolls just enough to show item index whole.
void ScrollIntoView(HWND popup, PopupState* s, int index) {
    if (!s->scrolls || index < 0 || static_cast<std::size_t>(index) >= s->rows.size()) return;
    if (index < s->first) {
        ScrollTo(popup, s, index);
        return;
    }
    int first = s->first;
    const RECT& row = s->rows[static_cast<std::size_t>(index)];
    const int room = s->areaBottom - s->areaTop;
    while (first < index && row.bottom - s->rows[static_cast<std::size_t>(first)].top > room) {
        ++first;
    }
    ScrollTo(popup, s, first);
}

void StopHoverScroll(HWND popup, PopupState* s) {
    if (s->hoverStep != 0) KillTimer(popup, kScrollTimer);
    s->hoverStep = 0;
}

// Rows for every item and the window size they need, no taller than maxHeight when it is
// positive: then the items scroll.
SIZE LayOut(PopupState* s, int maxHeight) {
    const int k = UiScale();
    s->scale = k;
    s->rows.clear();
    MenuRecord* m = LiveMenu(s->menu);
    const int rowPx = UiFontHeight() + kRowPaddingPx * k;
    int labelPx = 0, shortcutPx = 0;
    int y = kFramePx * k;
    for (const MenuItem& it : m ? m->items : std::vector<MenuItem>()) {
        const int h = IsSeparatorItem(it) ? kSeparatorPx * k : rowPx;
        s->rows.push_back(RECT{kFramePx * k, y, 0, y + h});
        y += h;
        std::u16string label, shortcut;
        SplitText(it.text, &label, &shortcut);
        labelPx = std::max<int>(labelPx, TextWidth(label));
        if (!shortcut.empty()) {
            shortcutPx = std::max<int>(shortcutPx, TextWidth(shortcut));
        }
    }
    int width = kCheckColumnPx * k + labelPx + kArrowColumnPx * k;
    if (shortcutPx > 0) width += kShortcutGapPx * k + shortcutPx;
    width = std::max(width, kMinWidthPx * k) + 2 * kFramePx * k;
    for (RECT& r : s->rows) r.right = width - kFramePx * k;
    const int height = y + kFramePx * k;
    s->scrolls = maxHeight > 0 && height > maxHeight && s->rows.size() > 1;
    s->first = 0;
    if (!s->scrolls) return SIZE{width, height};
    // As many whole items from the top as fit between the strips; at least one.
    const int strip = kScrollArrowPx * k;
    for (RECT& r : s->rows) OffsetRect(&r, 0, strip);
    s->areaTop = kFramePx * k + strip;
    const int room = maxHeight - 2 * (kFramePx * k + strip);
    s->areaBottom = s->rows.front().bottom;
    for (const RECT& r : s->rows) {
        if (r.bottom - s->areaTop > room) break;
        s->areaBottom = r.bottom;
    }
    return SIZE{width, s->areaBottom + strip + kFramePx * k};
}

// A tick in a 7 x 7 grid of k-pixel cells, two cells tall, centred on (cx, cy).
void DrawCheck(HDC dc, int cx, int cy, int k, COLORREF color) {
    static constexpr int kTickRows[7] = {3, 4, 5, 4, 3, 2, 1};
    const int left = cx - 7 * k / 2, top = cy - 7 * k / 2;
    for (int i = 0; i < 7; ++i) {
        const int x = left + i * k, y = top + kTickRows[i] * k;
        FillSolid(dc, RECT{x, y, x + k, y + 2 * k}, color);
    }
}

// A round mark for MFT_RADIOCHECK items: a 5 x 5 disc of k-pixel cells.
void DrawRadio(HDC dc, int cx, int cy, int k, COLORREF color) {
    static constexpr int kHalfWidths[5] = {1, 2, 2, 2, 1};
    for (int i = 0; i < 5; ++i) {
        const int y = cy + (i - 2) * k;
        FillSolid(dc, RECT{cx - kHalfWidths[i] * k, y, cx + (kHalfWidths[i] + 1) * k, y + k},
                  color);
    }
}

// A right-pointing triangle, 4 cells wide and 7 tall, its tip at the right.
void DrawArrow(HDC dc, int left, int cy, int k, COLORREF color) {
    for (int i = 0; i < 4; ++i) {
        const int half = 3 - i;
        FillSolid(dc, RECT{left + i * k, cy - half * k, left + (i + 1) * k, cy + (half + 1) * k},
                  color);
    }
}

void PaintRow(HDC dc, const PopupState* s, const MenuItem& it, const RECT& row, bool selected) {
    const int k = s->scale;
    if (IsSeparatorItem(it)) {
        const int y = (row.top + row.bottom - k) / 2;
        FillSolid(dc, RECT{row.left + 2 * k, y, row.right - 2 * k, y + k},
                  GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    const bool grey = (it.state & MFS_GRAYED) != 0;
    const COLORREF ground = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_MENU);
    const COLORREF ink = grey ? GetSysColor(COLOR_GRAYTEXT)
                              : GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    FillSolid(dc, row, ground);
    const int cy = (row.top + row.bottom) / 2;
    if (it.state & MFS_CHECKED) {
        const int cx = row.left + kCheckColumnPx * k / 2;
        if (it.type & MFT_RADIOCHECK) {
            DrawRadio(dc, cx, cy, k, ink);
        } else {
            DrawCheck(dc, cx, cy, k, ink);
        }
    }
    std::u16string label, shortcut;
    SplitText(it.text, &label, &shortcut);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ink);
    RECT text{row.left + kCheckColumnPx * k, row.top, row.right - kArrowColumnPx * k, row.bottom};
    DrawTextW(dc, label.data(), static_cast<int>(label.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty()) {
        DrawTextW(dc, shortcut.data(), static_cast<int>(shortcut.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    if (it.sub) DrawArrow(dc, row.right - kArrowColumnPx * k + 4 * k, cy, k, ink);
}

// A scroll strip: the menu's ground with a triangle 7 cells wide and 4 tall, pointing up or
// down, grey when there is nothing more that way.
void PaintStrip(HDC dc, const PopupState* s, const RECT& strip, bool up, bool more) {
    const int k = s->scale;
    FillSolid(dc, strip, GetSysColor(COLOR_MENU));
    const COLORREF ink = GetSysColor(more ? COLOR_MENUTEXT : COLOR_GRAYTEXT);
    const int cx = (strip.left + strip.right) / 2 - k / 2;
    const int top = (strip.top + strip.bottom) / 2 - 2 * k;
    for (int i = 0; i < 4; ++i) {
        const int y = top + (up ? i : 3 - i) * k;
        FillSolid(dc, RECT{cx - i * k, y, cx + (i + 1) * k, y + k}, ink);
    }
}

void Paint(HWND hwnd, PopupState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const int k = s->scale;
    FillSolid(dc, RECT{k, k, client.right - k, client.bottom - k}, GetSysColor(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, UiFont());
    const RECT area = ItemArea(hwnd, s);
    if (MenuRecord* m = LiveMenu(s->menu)) {
        const std::size_t n = std::min(m->items.size(), s->rows.size());
        for (std::size_t i = 0; i < n; ++i) {
            const RECT row = ShownRow(s, i);
            if (row.bottom <= area.top || row.top >= area.bottom) continue;
            PaintRow(dc, s, m->items[i], row, static_cast<int>(i) == s->selected);
        }
    }
    SelectObject(dc, oldFont);
    // Strips and frame go over whatever part of a row reached past the area.
    if (s->scrolls) {
        PaintStrip(dc, s, UpStrip(s), true, s->first > 0);
        PaintStrip(dc, s, DownStrip(s), false, s->first < LastFirst(s));
    }
    const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    FillSolid(dc, RECT{0, 0, client.right, k}, frame);
    FillSolid(dc, RECT{0, client.bottom - k, client.right, client.bottom}, frame);
    FillSolid(dc, RECT{0, 0, k, client.bottom}, frame);
    FillSolid(dc, RECT{client.right - k, 0, client.right, client.bottom}, frame);
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto* s = new (std::nothrow) PopupState;
            if (!s) return FALSE;
            s->menu = static_cast<HMENU>(cs->lpCreateParams);
            SetWindowLongW(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(s));
            return TRUE;
        }
        case WM_TIMER:
            if (PopupState* s = StateOf(hwnd); s && wParam == kScrollTimer) {
                if (!ScrollTo(hwnd, s, s->first + s->hoverStep)) StopHoverScroll(hwnd, s);
                return 0;
            }
            break;
        case WM_DESTROY:
            if (PopupState* s = StateOf(hwnd)) StopHoverScroll(hwnd, s);
            break;
        case WM_NCDESTROY:
            delete reinterpret_cast<PopupState*>(GetWindowLongW(hwnd, kStateSlot));
            SetWindowLongW(hwnd, kStateSlot, 0);
            return 0;
        case WM_MOUSEACTIVATE:
            return kNoActivate;
        case WM_ERASEBKGND:
            return 1;  // the paint covers every pixel
        case WM_PAINT:
            if (PopupState* s = StateOf(hwnd)) {
                Paint(hwnd, s);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND CreateMenuPopupWindow(HMENU menu, HWND owner, int maxHeight) {
    if (!LiveMenu(menu)) return nullptr;
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, kMenuPopupClass, u"", WS_POPUP, 0, 0, 1, 1, owner,
                                nullptr, nullptr, menu);
    PopupState* s = StateOf(hwnd);
    if (!s) return nullptr;
    const SIZE size = LayOut(s, maxHeight);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return LiveHandle(hwnd);
}

HMENU PopupMenuOf(HWND popup) {
    PopupState* s = StateOf(popup);
    return s ? s->menu : nullptr;
}

int PopupSelection(HWND popup) {
    PopupState* s = StateOf(popup);
    return s ? s->selected : -1;
}

void SetPopupSelection(HWND popup, int index) {
    PopupState* s = StateOf(popup);
    if (!s || s->selected == index) return;
    for (int i : {s->selected, index}) {
        if (i >= 0 && static_cast<std::size_t>(i) < s->rows.size()) {
            InvalidateRect(popup, &s->rows[static_cast<std::size_t>(i)], FALSE);
        }
    }
    s->selected = index;
    ScrollIntoView(popup, s, index);
}

int PopupItemAt(HWND popup, POINT screenPt) {
    PopupState* s = StateOf(popup);
    MenuRecord* m = s ? LiveMenu(s->menu) : nullptr;
    if (!m) return -1;
    POINT p = screenPt;
    ScreenToClient(popup, &p);
    const RECT area = ItemArea(popup, s);
    if (!PtInRect(&area, p)) return -1;
    for (std::size_t i = 0; i < s->rows.size() && i < m->items.size(); ++i) {
        const RECT row = ShownRow(s, i);
        if (PtInRect(&row, p)) return IsSeparatorItem(m->items[i]) ? -1 : static_cast<int>(i);
    }
    return -1;
}

RECT PopupItemScreenRect(HWND popup, int index) {
    PopupState* s = StateOf(popup);
    if (!s || index < 0 || static_cast<std::size_t>(index) >= s->rows.size()) return RECT{};
    const RECT area = ItemArea(popup, s);
    const RECT shown = ShownRow(s, static_cast<std::size_t>(index));
    RECT r;
    if (!IntersectRect(&r, &shown, &area)) return RECT{};
    POINT tl{r.left, r.top};
    ClientToScreen(popup, &tl);
    OffsetRect(&r, tl.x - r.left, tl.y - r.top);
    return r;
}

bool PopupScrolls(HWND popup) {
    PopupState* s = StateOf(popup);
    return s && s->scrolls;
}

int PopupFirstShown(HWND popup) {
    PopupState* s = StateOf(popup);
    return s ? s->first : 0;
}

bool PopupPointerAt(HWND popup, POINT screenPt, bool pressed) {
    PopupState* s = StateOf(popup);
    if (!s) return false;
    int step = 0;
    if (s->scrolls) {
        POINT p = screenPt;
        ScreenToClient(popup, &p);
        const RECT up = UpStrip(s), down = DownStrip(s);
        if (PtInRect(&up, p)) step = -1;
        if (PtInRect(&down, p)) step = 1;
    }
    if (step == 0) {
        StopHoverScroll(popup, s);
        return false;
    }
    if (pressed) ScrollTo(popup, s, s->first + step);
    if (s->hoverStep != step) {
        StopHoverScroll(popup, s);
        s->hoverStep = step;
        SetTimer(popup, kScrollTimer, kScrollStepMs, nullptr);
    }
    return true;
}

void StopPopupScroll(HWND popup) {
    if (PopupState* s = StateOf(popup)) StopHoverScroll(popup, s);
}

bool ScrollPopupByWheel(HWND popup, int delta) {
    PopupState* s = StateOf(popup);
    if (!s || !s->scrolls || delta == 0) return false;
    const int items = std::max(1, std::abs(delta) * kWheelItemsPerNotch / WHEEL_DELTA);
    return ScrollTo(popup, s, s->first + (delta > 0 ? -items : items));
}
