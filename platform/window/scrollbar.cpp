// The vertical scroll bar of a WS_VSCROLL window: its state (SetScrollInfo and friends), its
// layout in the non-client strip (arrows, track, thumb), its drawing, and the mouse tracking
// that turns presses and drags into WM_VSCROLL codes.
#include "platform/scrollbar.h"

#include <algorithm>

#include "platform/gdi.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/gdi/internal/ui_scale.h"
#include "platform/system/internal/display.h"
#include "platform/window.h"
#include "platform/window/internal/paint.h"
#include "platform/window/internal/scroll_bar.h"
#include "platform/window/internal/window_position.h"

namespace {

// Keeps one vertical bar per window in its vscroll state and works out the layout afresh whenever
// it draws, hit-tests or drags. A press records the window and the pressed part in the window
// manager; moves, the repeat timer and the release read these back and send WM_VSCROLL. Mouse
// input never changes pos itself: the window procedure is expected to answer with SetScrollInfo or
// SetScrollPos, which clamp and redraw. A handler may destroy the window or end the tracking, so
// code that goes on after a send checks again.
constexpr int kMinThumbPx = 8;  // at 1x; the layer's drawing scale multiplies it
// Holding an arrow or the track repeats its step, after a pause, as Win32 does.
constexpr UINT kScrollRepeatDelayMs = 400;
constexpr UINT kScrollRepeatMs = 50;
// The one pending timer, or 0. Each timer serves for a single step: Repeat stops it and starts
// another, which is how the first wait can be 400 ms and the later ones 50 ms.
UINT_PTR gRepeatTimer = 0;

// The highest position the thumb can reach: a page shows nPage positions at once.
int MaxScrollPos(const ScrollBarState& s) {
    // With positions 0 to 99 and a page of 10 the last position is 99 - 9 = 90. Without a page the
    // thumb can reach maxPos itself. The max below keeps the result from falling under minPos.
    const int page = s.page > 0 ? static_cast<int>(s.page) - 1 : 0;
    return std::max(s.minPos, s.maxPos - page);
}

void ClampPos(ScrollBarState& s) {
    // MaxScrollPos is at least minPos, as std::clamp requires of its bounds.
    s.pos = std::clamp(s.pos, s.minPos, MaxScrollPos(s));
}

// Only SB_VERT has state here. A dead handle or another bar gives null, which the public functions
// turn into 0 or FALSE.
ScrollBarState* VerticalState(HWND hwnd, int bar) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || bar != SB_VERT) return nullptr;
    return &w->vscroll;
}

void Redraw(WindowRecord* w) {
    if (!(w->style & WS_VSCROLL) || !IsWindowVisible(w->handle)) return;
    DrawScrollBar(w);
}

// The position travels in the high word, so only its low 16 bits arrive. While SB_THUMBTRACK is
// handled, GetScrollInfo with SIF_TRACKPOS gives the full value.
void Send(WindowRecord* w, WORD code, int pos = 0) {
    SendMessageW(w->handle, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

// The thumb's top for a position, within the track.
int ThumbTopFor(const ScrollBarLayout& l, const ScrollBarState& s, int pos) {
    // The thumb's free travel: a 100 px track with a 20 px thumb leaves 80. Over a span of 90,
    // position 45 then lies 45 * 80 / 90 = 40 px down the track. The product is taken in 64 bits,
    // as it can exceed an int.
    const int room = (l.track.bottom - l.track.top) - (l.thumb.bottom - l.thumb.top);
    const int span = MaxScrollPos(s) - s.minPos;
    if (span <= 0 || room <= 0) return l.track.top;
    return l.track.top + static_cast<int>(static_cast<long long>(pos - s.minPos) * room / span);
}

// The position for a thumb top, rounded to the nearest.
int PosForThumbTop(const ScrollBarLayout& l, const ScrollBarState& s, int top) {
    const int room = (l.track.bottom - l.track.top) - (l.thumb.bottom - l.thumb.top);
    const int span = MaxScrollPos(s) - s.minPos;
    if (span <= 0 || room <= 0) return s.minPos;
    // A pointer dragged beyond either end of the track holds the first or last position.
    const int offset = std::clamp(top - l.track.top, 0, room);
    // Half of room is added before dividing so that the result rounds: offset 39 with room 80 and
    // span 90 gives (3510 + 40) / 80 = 44, where plain division would give 43.
    return s.minPos + static_cast<int>((static_cast<long long>(offset) * span + room / 2) / room);
}

void FillWindowRect(DeviceContext* dc, const RECT& r, COLORREF c) {
    const RECT clipped = ClipToContext(dc, r);
    if (!IsRectEmptyValue(clipped)) FillSurface(dc->surface, clipped, PixelFromColorRef(c));
}

void DrawArrow(DeviceContext* dc, const RECT& box, bool up, bool enabled) {
    // Frame lines and the triangle's cells are k pixels, so the arrow grows with the bar.
    const int k = UiScale();
    FillWindowRect(dc, box, GetSysColor(COLOR_BTNFACE));
    const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
    FillWindowRect(dc, RECT{box.left, box.top, box.right, box.top + k}, frame);
    FillWindowRect(dc, RECT{box.left, box.bottom - k, box.right, box.bottom}, frame);
    FillWindowRect(dc, RECT{box.left, box.top, box.left + k, box.bottom}, frame);
    FillWindowRect(dc, RECT{box.right - k, box.top, box.right, box.bottom}, frame);
    // A small triangle, four rows high, centred in the box.
    const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int cx = (box.left + box.right) / 2 - k / 2;
    const int cy = (box.top + box.bottom) / 2 - 2 * k;
    for (int i = 0; i < 4; ++i) {
        // Row i is 2i + 1 cells wide, so the widths are 1, 3, 5 and 7. The down arrow places the
        // same rows in reverse, with its tip at the bottom.
        const int row = cy + (up ? i : 3 - i) * k;
        FillWindowRect(dc, RECT{cx - i * k, row, cx + (i + 1) * k, row + k}, ink);
    }
}

void StopRepeat() {
    if (gRepeatTimer) KillTimer(nullptr, gRepeatTimer);
    gRepeatTimer = 0;
}

// Steps again while the button stays down on the part that was pressed; the track stops
// repeating once the thumb reaches the pointer.
void Repeat(HWND, UINT, UINT_PTR, DWORD) {
    WindowManager& wm = Wm();
    WindowRecord* w = LiveWindow(wm.scrollWindow);
    // Stopped before the checks, so a dead window or a released button leaves no timer behind.
    StopRepeat();
    if (!w || !wm.mouseDown) return;
    RECT wr;
    GetWindowRect(w->handle, &wr);
    // The layout is relative to the window's top left corner, so the screen position is brought
    // there first.
    const POINT p{wm.lastMouse.x - wr.left, wm.lastMouse.y - wr.top};
    const ScrollBarLayout l = LayoutScrollBar(w);
    bool again = false;
    switch (wm.scrollDrag) {
        case ScrollDrag::LineUp:
            again = PtInRect(&l.upArrow, p);
            break;
        case ScrollDrag::LineDown:
            again = PtInRect(&l.downArrow, p);
            break;
        case ScrollDrag::PageUp:
            again = PtInRect(&l.track, p) && p.y < l.thumb.top;
            break;
        case ScrollDrag::PageDown:
            again = PtInRect(&l.track, p) && p.y >= l.thumb.bottom;
            break;
        default:
            break;
    }
    if (again) {
        // Indexed by ScrollDrag, so the enum must run None, LineUp, LineDown, PageUp, PageDown
        // from 0. A thumb drag never gets here, as the switch leaves again false for it.
        static const WORD codes[] = {0, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
        Send(w, codes[static_cast<int>(wm.scrollDrag)]);
    }
    // The timer goes on even if this round sent nothing, so stepping resumes when the pointer
    // comes back to the part with the button held. It ends if the handler destroyed the window or
    // the tracking moved on.
    if (IsLive(w) && wm.scrollWindow == HandleOf(w)) {
        gRepeatTimer = SetTimer(nullptr, 0, kScrollRepeatMs, Repeat);
    }
}

}  // namespace

// Gives rectangles relative to the window's corner, not the client area's. The strip starts where
// the client area ends, so clientRect must be up to date. A hidden bar gives all zeros; an empty
// thumb means there is nothing to drag or page, though the arrows may still work.
ScrollBarLayout LayoutScrollBar(WindowRecord* w) {
    ScrollBarLayout l{};
    l.visible = (w->style & WS_VSCROLL) && !w->vscroll.hidden;
    if (!l.visible) return l;
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int left = w->clientRect.right - w->rect.left;
    const int top = w->clientRect.top - w->rect.top;
    const int bottom = w->clientRect.bottom - w->rect.top;
    l.strip = RECT{left, top, left + cx, bottom};
    const int height = bottom - top;
    // In a short bar the arrows share the height: 20 px with 17 px arrows gives 10 each and an
    // empty track.
    const int arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), height / 2);
    l.upArrow = RECT{left, top, left + cx, top + arrow};
    l.downArrow = RECT{left, bottom - arrow, left + cx, bottom};
    l.track = RECT{left, top + arrow, left + cx, bottom - arrow};
    const ScrollBarState& s = w->vscroll;
    const int trackLen = l.track.bottom - l.track.top;
    const int span = MaxScrollPos(s) - s.minPos;
    if (span <= 0 || s.disabledArrows == ESB_DISABLE_BOTH || trackLen <= 0) {
        l.thumb = RECT{0, 0, 0, 0};
        return l;
    }
    int thumbLen = GetSystemMetrics(SM_CYVTHUMB);
    if (s.page > 0) {
        // The thumb takes the page's share of the track: page 10 of positions 0 to 99 on a 200 px
        // track gives 20 px. Without a page the system's thumb height stands.
        const long long range = static_cast<long long>(s.maxPos) - s.minPos + 1;
        const long long least = kMinThumbPx * UiScale();
        thumbLen = static_cast<int>(std::max<long long>(least, trackLen * s.page / range));
    }
    if (thumbLen >= trackLen) {
        l.thumb = RECT{0, 0, 0, 0};
        return l;
    }
    // Placed at the top of the track first, because ThumbTopFor reads the thumb's height from the
    // layout.
    l.thumb = RECT{left, l.track.top, left + cx, l.track.top + thumbLen};
    const int thumbTop = ThumbTopFor(l, s, s.pos);
    l.thumb.top = thumbTop;
    l.thumb.bottom = thumbTop + thumbLen;
    return l;
}

void DrawScrollBar(WindowRecord* w) {
    const ScrollBarLayout l = LayoutScrollBar(w);
    WindowRecord* top = TopLevelOf(w);
    if (!l.visible || !top->surface) return;
    DeviceContext dc;
    dc.surface = top->surface.get();
    const POINT o = ClientOriginInSurface(w);
    // Moves back from the client corner to the window's corner, the origin the layout uses.
    dc.origin =
        POINT{o.x - (w->clientRect.left - w->rect.left), o.y - (w->clientRect.top - w->rect.top)};
    RECT clip = l.strip;
    OffsetRect(&clip, dc.origin.x, dc.origin.y);
    dc.clip = clip;
    // A child's bar must not paint outside the visible part of its parent's client area.
    if (w->parent) dc.clip = IntersectRects(dc.clip, VisibleClientInSurface(w->parent));
    const bool enabled = w->vscroll.disabledArrows != ESB_DISABLE_BOTH;
    FillWindowRect(&dc, l.track, GetSysColor(COLOR_SCROLLBAR));
    DrawArrow(&dc, l.upArrow, true, enabled && !(w->vscroll.disabledArrows & ESB_DISABLE_UP));
    DrawArrow(&dc, l.downArrow, false, enabled && !(w->vscroll.disabledArrows & ESB_DISABLE_DOWN));
    if (!IsRectEmptyValue(l.thumb)) {
        FillWindowRect(&dc, l.thumb, GetSysColor(COLOR_BTNTEXT));
        // The face colour laid k pixels inside the text colour leaves a border of that width.
        RECT inner = l.thumb;
        const int k = UiScale();
        InflateRect(&inner, -k, -k);
        FillWindowRect(&dc, inner, GetSysColor(COLOR_BTNFACE));
    }
    MarkScreenChanged();
}

// Takes p relative to the window's corner, as the layout is. The thumb is tested before the track
// that contains it, and a press on a track without a thumb does nothing.
void ScrollBarMouseDown(WindowRecord* w, POINT p) {
    WindowManager& wm = Wm();
    const ScrollBarLayout l = LayoutScrollBar(w);
    if (!l.visible || w->vscroll.disabledArrows == ESB_DISABLE_BOTH) return;
    ScrollDrag drag = ScrollDrag::None;
    if (PtInRect(&l.upArrow, p)) {
        drag = ScrollDrag::LineUp;
    } else if (PtInRect(&l.downArrow, p)) {
        drag = ScrollDrag::LineDown;
    } else if (!IsRectEmptyValue(l.thumb) && PtInRect(&l.thumb, p)) {
        drag = ScrollDrag::Thumb;
    } else if (PtInRect(&l.track, p) && !IsRectEmptyValue(l.thumb)) {
        drag = p.y < l.thumb.top ? ScrollDrag::PageUp : ScrollDrag::PageDown;
    }
    if (drag == ScrollDrag::None) return;
    // Recorded before the first send, so that a handler which destroys the window also clears the
    // tracking, and the test after the switch sees it.
    wm.scrollWindow = HandleOf(w);
    wm.scrollDrag = drag;
    switch (drag) {
        case ScrollDrag::LineUp:
            Send(w, SB_LINEUP);
            break;
        case ScrollDrag::LineDown:
            Send(w, SB_LINEDOWN);
            break;
        case ScrollDrag::PageUp:
            Send(w, SB_PAGEUP);
            break;
        case ScrollDrag::PageDown:
            Send(w, SB_PAGEDOWN);
            break;
        case ScrollDrag::Thumb:
            // Keeps the grabbed point under the pointer: a press 5 px below the thumb's top keeps
            // that distance through the drag.
            wm.dragOffsetPx = p.y - l.thumb.top;
            w->vscroll.trackPos = w->vscroll.pos;
            break;
        case ScrollDrag::None:
            break;
    }
    // A thumb drag follows mouse moves and needs no timer.
    if (drag != ScrollDrag::Thumb && wm.scrollWindow == HandleOf(w)) {
        StopRepeat();
        gRepeatTimer = SetTimer(nullptr, 0, kScrollRepeatDelayMs, Repeat);
    }
    // The button may have come up before this press was dispatched.
    if (!wm.mouseDown && wm.scrollWindow == HandleOf(w)) ScrollBarMouseUp(wm.lastMouse);
}

void ScrollBarMouseMove(POINT screenPt) {
    WindowManager& wm = Wm();
    WindowRecord* w = LiveWindow(wm.scrollWindow);
    if (!w || wm.scrollDrag != ScrollDrag::Thumb) return;
    RECT wr;
    GetWindowRect(w->handle, &wr);
    const ScrollBarLayout l = LayoutScrollBar(w);
    // A handler may have changed the range or page during the drag so that no thumb is left.
    if (IsRectEmptyValue(l.thumb)) return;
    const int pos = PosForThumbTop(l, w->vscroll, screenPt.y - wr.top - wm.dragOffsetPx);
    // Moves that stay within one position send nothing.
    if (pos == w->vscroll.trackPos) return;
    w->vscroll.trackPos = pos;
    Send(w, SB_THUMBTRACK, pos);
}

void ScrollBarMouseUp(POINT screenPt) {
    WindowManager& wm = Wm();
    WindowRecord* w = LiveWindow(wm.scrollWindow);
    const ScrollDrag drag = wm.scrollDrag;
    // Tracking is cleared before the sends, so a handler that starts or queries scrolling finds no
    // drag in progress.
    StopRepeat();
    wm.scrollWindow = nullptr;
    wm.scrollDrag = ScrollDrag::None;
    if (!w) return;
    (void)screenPt;
    if (drag == ScrollDrag::Thumb) Send(w, SB_THUMBPOSITION, w->vscroll.trackPos);
    if (IsLive(w)) Send(w, SB_ENDSCROLL);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
    ScrollBarState* s = VerticalState(hwnd, bar);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->minPos = info->nMin;
        // A reversed range shrinks to the single position nMin.
        s->maxPos = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) {
        // Range is applied before page, so the page is limited by the new range: a page of 200
        // over 0 to 99 is stored as 100.
        const long long range = static_cast<long long>(s->maxPos) - s->minPos + 1;
        s->page = static_cast<UINT>(std::min<long long>(info->nPage, range));
    }
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Needed even without SIF_POS: cutting the range from 0..99 to 0..49 with no page moves
    // position 80 to 49.
    ClampPos(*s);
    if (redraw) Redraw(LiveWindow(hwnd));
    return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    ScrollBarState* s = VerticalState(hwnd, bar);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->minPos;
        info->nMax = s->maxPos;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) {
        info->nTrackPos = Wm().scrollWindow == hwnd ? s->trackPos : s->pos;
    }
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarState* s = VerticalState(hwnd, bar);
    if (!s) return 0;
    // Callers get the previous position here, while SetScrollInfo returns the new one.
    const int old = s->pos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* s = VerticalState(hwnd, bar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    // SetScrollInfo may return position 0 on success, so the comma drops its result and the state
    // lookup decides the answer.
    return VerticalState(hwnd, bar) && (SetScrollInfo(hwnd, bar, &si, redraw), true) ? TRUE : FALSE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    ScrollBarState* s = VerticalState(hwnd, static_cast<int>(bar));
    if (!s) return FALSE;
    // With both bits set the layout also drops the thumb and presses are ignored.
    s->disabledArrows = arrows & ESB_DISABLE_BOTH;
    Redraw(LiveWindow(hwnd));
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || (bar != SB_VERT && bar != SB_BOTH)) return FALSE;
    // No change means no repaint and no WM_SIZE.
    if (w->vscroll.hidden == !show) return TRUE;
    w->vscroll.hidden = !show;
    // The client area changes width.
    RecalcClientRect(w);
    RefreshContexts(w);
    InvalidateWindow(w, nullptr, true, true);
    w->ncDirty = true;
    SendMessageW(w->handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(w->clientRect.right - w->clientRect.left),
                            static_cast<WORD>(w->clientRect.bottom - w->clientRect.top)));
    return TRUE;
}
