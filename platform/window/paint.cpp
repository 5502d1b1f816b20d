// Painting: update regions (kept as a bounding box), WM_PAINT and WM_ERASEBKGND in Win32's
// order, BeginPaint/EndPaint, and the per-window context GetDC hands out.
#include "platform/window/internal/paint.h"

#include "platform/gdi.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/system/internal/display.h"
#include "platform/window.h"
#include "platform/window/internal/message_loop.h"
#include "platform/window/internal/window_position.h"

namespace {

// Tracks what each window still has to draw and hands out the contexts to draw it with.
// Invalidating grows a window's update box and may pass down to its children; the message loop or
// UpdateWindow then sends WM_PAINT, and BeginPaint turns the box into the context's clip and
// empties it. EndPaint reports the painted area as changed, so the compositor has something to
// present. Boxes are in client coordinates, while clips are in the coordinates of the top-level's
// surface. The contexts live inside the window record, so nothing is allocated or freed for them.
RECT ClientBounds(WindowRecord* w) {
    return RECT{0, 0, w->clientRect.right - w->clientRect.left,
                w->clientRect.bottom - w->clientRect.top};
}

RECT Union(const RECT& a, const RECT& b) {
    RECT r;
    UnionRect(&r, &a, &b);
    return r;
}

}  // namespace

void InvalidateWindow(WindowRecord* w, const RECT* rect, bool erase, bool children) {
    const RECT bounds = ClientBounds(w);
    const RECT r = rect ? IntersectRects(*rect, bounds) : bounds;
    if (!IsRectEmptyValue(r)) {
        // One box holds everything: adding (90,90,100,100) to (0,0,10,10) makes (0,0,100,100), so
        // the area between is repainted too.
        w->update = Union(w->update, r);
        if (erase) w->eraseNeeded = true;
    }
    if (!children) return;
    for (WindowRecord* c : w->children) {
        if (!c->visible) continue;
        // The child's client area in this window's client coordinates.
        RECT inChild = IntersectRects(r, c->rect);
        if (IsRectEmptyValue(inChild)) continue;
        // Both child rectangles are in the parent's client coordinates. With a child client area
        // starting at (12,12), an overlap of (10,10,50,50) becomes (-2,-2,38,38), and the
        // recursive call clips it to (0,0,38,38).
        OffsetRect(&inChild, -c->clientRect.left, -c->clientRect.top);
        InvalidateWindow(c, &inChild, erase, true);
        if (rect == nullptr || !IsRectEmptyValue(IntersectRects(r, c->rect))) c->ncDirty = true;
    }
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // A null window means every top-level in full; rect is ignored.
        for (WindowRecord* t : Wm().topLevels) InvalidateWindow(t, nullptr, erase != FALSE, true);
        return TRUE;
    }
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    // Without WS_CLIPCHILDREN the parent's paint covers its children, so they repaint too.
    InvalidateWindow(w, rect, erase != FALSE, (w->style & WS_CLIPCHILDREN) == 0);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (!rect) {
        w->update = RECT{0, 0, 0, 0};
        w->eraseNeeded = false;
        return TRUE;
    }
    // A box region can only shrink when the validated part covers whole sides of it.
    RECT u = w->update;
    const RECT& v = *rect;
    if (v.left <= u.left && v.right >= u.right) {
        // Validating (0,0,100,40) of a box (0,0,100,100) moves its top to 40. A band from 40 to 60
        // touches neither edge and changes nothing, since a box cannot hold a hole.
        if (v.top <= u.top && v.bottom > u.top) u.top = v.bottom;
        if (v.bottom >= u.bottom && v.top < u.bottom) u.bottom = v.top;
    }
    if (v.top <= u.top && v.bottom >= u.bottom) {
        if (v.left <= u.left && v.right > u.left) u.left = v.right;
        if (v.right >= u.right && v.left < u.right) u.right = v.left;
    }
    // Validating the whole box leaves crossed edges, such as top 100 and bottom 0; they are stored
    // as a plain empty rectangle.
    w->update = IsRectEmptyValue(u) ? RECT{0, 0, 0, 0} : u;
    if (IsRectEmptyValue(w->update)) w->eraseNeeded = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (out) *out = w->update;
    const bool any = !IsRectEmptyValue(w->update);
    if (any && erase && w->eraseNeeded) {
        // Cleared before the send, so a BeginPaint inside the handler does not erase a second
        // time.
        w->eraseNeeded = false;
        SendMessageW(w->handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(GetDC(HandleOf(w))), 0);
    }
    return any ? TRUE : FALSE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) {
        InvalidateWindow(w, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
    }
    if (flags & RDW_FRAME) w->ncDirty = true;
    // Last, so that the update sees the box and frame flag set above.
    if (flags & RDW_UPDATENOW) UpdateWindow(HandleOf(w));
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (w->ncDirty && w->visible) PaintNonClient(w);
    // Drawing the frame runs the window's procedure, which may have destroyed or hidden it.
    // WM_PAINT is sent directly, ahead of anything queued; the children's boxes are left to the
    // loop.
    if (IsLive(w) && w->visible && !IsRectEmptyValue(w->update)) {
        SendMessageW(w->handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !ps) return nullptr;
    if (w->ncDirty && w->visible) PaintNonClient(w);
    DeviceContext* dc = &w->paintDc;
    // Each paint starts from the default objects, whatever the previous one left selected.
    SelectDefaultObjects(dc);
    // Must come before the origin is used below, and before the clip is narrowed, as it recomputes
    // both.
    RefreshContexts(w);
    RECT box = w->update;
    const RECT visible = VisibleClientInSurface(w);
    RECT boxInSurface = box;
    // With the client origin at (20,30), a box of (0,0,50,10) becomes (20,30,70,40) on the
    // surface.
    OffsetRect(&boxInSurface, dc->origin.x, dc->origin.y);
    dc->clip = IntersectRects(boxInSurface, visible);
    const bool erase = w->eraseNeeded;
    // Emptied before any drawing, so what is invalidated during the erase or the paint stays for
    // the next WM_PAINT.
    w->update = RECT{0, 0, 0, 0};
    w->eraseNeeded = false;
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    // The box as invalidated, not cut to the visible part; only the clip is.
    ps->rcPaint = box;
    ps->fErase = FALSE;
    if (erase) {
        // fErase tells the procedure the background is still to be erased.
        ps->fErase =
            SendMessageW(w->handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    MarkScreenChangedIn(w->paintDc.clip);  // the paint drew nothing outside its box
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        // The screen's context: enough to measure with; drawing on it lands nowhere.
        static Surface scratch;
        static DeviceContext screen;
        // Set up on the first call; later callers share the same context and whatever was selected
        // into it.
        if (!screen.surface) {
            scratch.Resize(1, 1);
            screen.surface = &scratch;
            SelectDefaultObjects(&screen);
        }
        return &screen;
    }
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return nullptr;
    w->dcTaken = true;
    RefreshContexts(w);
    // The same context each time, so objects selected into it stay from one GetDC to the next.
    return &w->dc;
}

HDC GetWindowDC(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return nullptr;
    RefreshContexts(w);
    return &w->windowDc;
}

int ReleaseDC(HWND, HDC hdc) {
    // There is nothing to give back: the context belongs to its window record.
    return hdc ? 1 : 0;
}

HWND WindowFromDC(HDC hdc) {
    return hdc ? LiveHandle(hdc->window) : nullptr;
}
