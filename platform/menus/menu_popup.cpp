// The drop-down window's layout and painting: a frame, then one row per item with a column
// for the check mark, the text with its "&" mnemonic underlined, the shortcut after a tab
// right-aligned, and an arrow for an item that opens a further drop-down. Separators are thin
// rows with a line. Everything is measured in 1x pixels times UiScale.
#include "platform/menus/menu_popup.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/internal/ui_scale.h"
#include "platform/internal/window_record.h"
#include "platform/menu.h"
#include "platform/menus/menu_record.h"
#include "platform/text.h"
#include "platform/window.h"

namespace {

// Creates, lays out and paints the window that shows one menu, and answers questions about its
// rows. CreateMenuPopupWindow passes the menu through CreateWindowExW to MenuPopupProc, which
// keeps a PopupState in the window's extra slot; LayOut then fills the row rectangles and the
// window is resized to fit. Painting, hit testing and selection work from those stored rows, while
// item text and state are read from the live menu record each time. The code that drives the
// window moves the highlight with SetPopupSelection.
constexpr int kFramePx = 1;
constexpr int kCheckColumnPx = 16;
constexpr int kArrowColumnPx = 14;
constexpr int kShortcutGapPx = 14;
// Multiplied by the scale but added to a font height used as measured: a 13-pixel font at scale 1
// gives 21-pixel rows.
constexpr int kRowPaddingPx = 8;  // added to the font's height: rows a finger can hit
constexpr int kSeparatorPx = 7;
// Applies to the width inside the frame, so the narrowest window at scale 1 is 62 pixels.
constexpr int kMinWidthPx = 60;
constexpr LRESULT kNoActivate = 3;  // MA_NOACTIVATE
constexpr int kStateSlot = 0;       // the window extra slot holding the state record

// The private state of one drop-down window, made at WM_CREATE, freed at WM_NCDESTROY.
struct PopupState {
    HMENU menu = nullptr;
    std::vector<RECT> rows;  // one per item, client coordinates
    int selected = -1;       // highlighted item
    int scale = 1;           // UiScale when laid out
};

// The class check must come before the cast, because slot 0 of another class's window would not
// hold a PopupState.
PopupState* StateOf(HWND popup) {
    WindowRecord* w = LiveWindow(popup);
    if (!w || !w->cls || w->cls->name != kMenuPopupClass) return nullptr;
    return reinterpret_cast<PopupState*>(GetWindowLongW(popup, kStateSlot));
}

// The label and the shortcut (the part after a tab) of an item's text.
void SplitText(const std::u16string& text, std::u16string* label, std::u16string* shortcut) {
    // "Open\tCtrl+O" gives "Open" and "Ctrl+O". Only the first tab splits; without one the whole
    // text is the label.
    const std::size_t tab = text.find(u'\t');
    *label = text.substr(0, tab);
    *shortcut = tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

// DT_CALCRECT makes DrawTextW grow the empty rectangle to fit the text instead of drawing.
SIZE TextSize(HDC dc, const std::u16string& text) {
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// Rows for every item and the window size they need.
SIZE LayOut(PopupState* s) {
    const int k = UiScale();
    s->scale = k;
    s->rows.clear();
    MenuRecord* m = LiveMenu(s->menu);
    DeviceContext measuring;
    // Must be the font Paint selects, or the measured columns would not fit the drawn text.
    measuring.font = UiFont();
    TEXTMETRICW tm{};
    GetTextMetricsW(&measuring, &tm);
    const int rowPx = tm.tmHeight + kRowPaddingPx * k;
    int labelPx = 0, shortcutPx = 0;
    int y = kFramePx * k;
    // The conditional yields a temporary, so the loop runs over a copy of the items; a dead menu
    // gives no rows and a window of minimum width.
    for (const MenuItem& it : m ? m->items : std::vector<MenuItem>()) {
        const int h = IsSeparatorItem(it) ? kSeparatorPx * k : rowPx;
        // The right edge stays 0 until the widest item is known, and is set after the loop.
        s->rows.push_back(RECT{kFramePx * k, y, 0, y + h});
        y += h;
        std::u16string label, shortcut;
        SplitText(it.text, &label, &shortcut);
        labelPx = std::max<int>(labelPx, TextSize(&measuring, label).cx);
        if (!shortcut.empty()) {
            shortcutPx = std::max<int>(shortcutPx, TextSize(&measuring, shortcut).cx);
        }
    }
    // With a 50-pixel label and a 30-pixel shortcut at scale 1: 16 + 50 + 14 is 80, the gap and
    // shortcut make 124, and the frame makes 126. Rows then run from 1 to 125.
    int width = kCheckColumnPx * k + labelPx + kArrowColumnPx * k;
    if (shortcutPx > 0) width += kShortcutGapPx * k + shortcutPx;
    width = std::max(width, kMinWidthPx * k) + 2 * kFramePx * k;
    for (RECT& r : s->rows) r.right = width - kFramePx * k;
    return SIZE{width, y + kFramePx * k};
}

// A tick in a 7 x 7 grid of k-pixel cells, two cells tall, centred on (cx, cy).
void DrawCheck(HDC dc, int cx, int cy, int k, COLORREF color) {
    static constexpr int kTickRows[7] = {3, 4, 5, 4, 3, 2, 1};
    // Multiplying before halving keeps the half cell: at k = 2 the offset is 7 pixels, not 6.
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
        // The extra cell on the right is the centre one: a half width of 2 covers five cells, 1
        // covers three.
        FillSolid(dc, RECT{cx - kHalfWidths[i] * k, y, cx + (kHalfWidths[i] + 1) * k, y + k},
                  color);
    }
}

// A right-pointing triangle, 4 cells wide and 7 tall, its tip at the right.
void DrawArrow(HDC dc, int left, int cy, int k, COLORREF color) {
    for (int i = 0; i < 4; ++i) {
        // The columns shrink from 7 cells to 5, 3 and 1, which makes the point.
        const int half = 3 - i;
        FillSolid(dc, RECT{left + i * k, cy - half * k, left + (i + 1) * k, cy + (half + 1) * k},
                  color);
    }
}

void PaintRow(HDC dc, const PopupState* s, const MenuItem& it, const RECT& row, bool selected) {
    const int k = s->scale;
    if (IsSeparatorItem(it)) {
        // Taking k off before halving centres the line: a row from 22 to 29 at scale 1 puts it at
        // 25, with three pixels on either side.
        const int y = (row.top + row.bottom - k) / 2;
        FillSolid(dc, RECT{row.left + 2 * k, y, row.right - 2 * k, y + k},
                  GetSysColor(COLOR_BTNSHADOW));
        return;
    }
    // MFS_GRAYED has two bits, so an item with either MF_GRAYED or MF_DISABLED is drawn grey, even
    // when highlighted.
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
    // Label and shortcut share this rectangle, one from the left and one from the right; LayOut's
    // width keeps the gap between them.
    RECT text{row.left + kCheckColumnPx * k, row.top, row.right - kArrowColumnPx * k, row.bottom};
    DrawTextW(dc, label.data(), static_cast<int>(label.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty()) {
        // DT_NOPREFIX draws an "&" in the shortcut as itself, not as a mnemonic mark.
        DrawTextW(dc, shortcut.data(), static_cast<int>(shortcut.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
    if (it.sub) DrawArrow(dc, row.right - kArrowColumnPx * k + 4 * k, cy, k, ink);
}

void Paint(HWND hwnd, PopupState* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    const int k = s->scale;
    FillSolid(dc, client, GetSysColor(COLOR_WINDOWFRAME));
    // The inset leaves a border of k pixels, which must match kFramePx in LayOut.
    FillSolid(dc, RECT{k, k, client.right - k, client.bottom - k}, GetSysColor(COLOR_MENU));
    HGDIOBJ oldFont = SelectObject(dc, UiFont());
    if (MenuRecord* m = LiveMenu(s->menu)) {
        // Items may have been added or removed since the layout, so painting stops at the shorter
        // list.
        const std::size_t n = std::min(m->items.size(), s->rows.size());
        for (std::size_t i = 0; i < n; ++i) {
            PaintRow(dc, s, m->items[i], s->rows[i], static_cast<int>(i) == s->selected);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            auto* s = new (std::nothrow) PopupState;
            if (!s) return FALSE;
            // The menu arrives as the last argument of CreateWindowExW.
            s->menu = static_cast<HMENU>(cs->lpCreateParams);
            SetWindowLongW(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(s));
            return TRUE;
        }
        case WM_NCDESTROY:
            delete reinterpret_cast<PopupState*>(GetWindowLongW(hwnd, kStateSlot));
            // Clearing the slot makes StateOf give null for any later call on this window.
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

// The window starts as 1 x 1 because its state, which LayOut fills, exists only once creation has
// run. It is left hidden at 0, 0 for the caller to place.
HWND CreateMenuPopupWindow(HMENU menu, HWND owner) {
    if (!LiveMenu(menu)) return nullptr;
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, kMenuPopupClass, u"", WS_POPUP, 0, 0, 1, 1, owner,
                                nullptr, nullptr, menu);
    PopupState* s = StateOf(hwnd);
    if (!s) return nullptr;
    const SIZE size = LayOut(s);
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

// Moving from row 1 to row 3 invalidates just those two rows; -1 or an index past the end has no
// row to repaint.
void SetPopupSelection(HWND popup, int index) {
    PopupState* s = StateOf(popup);
    if (!s || s->selected == index) return;
    for (int i : {s->selected, index}) {
        if (i >= 0 && static_cast<std::size_t>(i) < s->rows.size()) {
            InvalidateRect(popup, &s->rows[static_cast<std::size_t>(i)], FALSE);
        }
    }
    s->selected = index;
}

// Rows exclude their bottom edge, so a point on a shared border belongs to the lower row.
int PopupItemAt(HWND popup, POINT screenPt) {
    PopupState* s = StateOf(popup);
    MenuRecord* m = s ? LiveMenu(s->menu) : nullptr;
    if (!m) return -1;
    POINT p = screenPt;
    ScreenToClient(popup, &p);
    for (std::size_t i = 0; i < s->rows.size() && i < m->items.size(); ++i) {
        if (PtInRect(&s->rows[i], p))
            return IsSeparatorItem(m->items[i]) ? -1 : static_cast<int>(i);
    }
    return -1;
}

RECT PopupItemScreenRect(HWND popup, int index) {
    PopupState* s = StateOf(popup);
    if (!s || index < 0 || static_cast<std::size_t>(index) >= s->rows.size()) return RECT{};
    RECT r = s->rows[static_cast<std::size_t>(index)];
    POINT tl{r.left, r.top};
    ClientToScreen(popup, &tl);
    // Both corners shift by the same amount: with the client origin at (100, 200), a row at (1,
    // 22) moves to (101, 222) and keeps its size.
    OffsetRect(&r, tl.x - r.left, tl.y - r.top);
    return r;
}
