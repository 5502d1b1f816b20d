// Window geometry as the records give it, sending nothing: where a client area lies in its
// top-level surface and on the screen, what of it is visible, and the contexts that follow it.
#include "platform/system/internal/rect.h"
#include "platform/window/internal/window_position.h"

POINT ClientOriginInSurface(WindowRecord* w) {
    POINT o{w->clientRect.left - w->rect.left, w->clientRect.top - w->rect.top};
    if (w->parent) {
        const POINT po = ClientOriginInSurface(w->parent);
        o.x += w->rect.left + po.x;
        o.y += w->rect.top + po.y;
    }
    return o;
}

POINT ClientOriginOnScreen(WindowRecord* w) {
    const POINT s = ClientOriginInSurface(w);
    WindowRecord* top = TopLevelOf(w);
    return POINT{s.x + top->rect.left, s.y + top->rect.top};
}

RECT VisibleClientInSurface(WindowRecord* w) {
    for (WindowRecord* a = w; a; a = a->parent) {
        if (!a->visible) return RECT{0, 0, 0, 0};
    }
    const POINT o = ClientOriginInSurface(w);
    RECT r{o.x, o.y, o.x + RectWidth(w->clientRect), o.y + RectHeight(w->clientRect)};
    if (w->parent) {
        r = IntersectRects(r, VisibleClientInSurface(w->parent));
    } else {
        r = IntersectRects(r, RECT{0, 0, RectWidth(w->rect), RectHeight(w->rect)});
    }
    return r;
}

void RefreshContexts(WindowRecord* w) {
    WindowRecord* top = TopLevelOf(w);
    const POINT o = ClientOriginInSurface(w);
    const RECT clip = VisibleClientInSurface(w);
    for (DeviceContext* dc : {&w->dc, &w->paintDc}) {
        dc->surface = top->surface.get();
        dc->window = w->handle;
        dc->origin = o;
    }
    w->dc.clip = clip;
    w->paintDc.clip = IntersectRects(w->paintDc.clip, clip);
    // The window context starts at the window's corner and sees all of it that is visible.
    w->windowDc.surface = top->surface.get();
    w->windowDc.window = w->handle;
    w->windowDc.origin =
        POINT{o.x - (w->clientRect.left - w->rect.left), o.y - (w->clientRect.top - w->rect.top)};
    bool shown = true;
    for (WindowRecord* a = w; a; a = a->parent) shown = shown && a->visible;
    RECT whole{w->windowDc.origin.x, w->windowDc.origin.y,
               w->windowDc.origin.x + (w->rect.right - w->rect.left),
               w->windowDc.origin.y + (w->rect.bottom - w->rect.top)};
    if (w->parent) whole = IntersectRects(whole, VisibleClientInSurface(w->parent));
    w->windowDc.clip = shown ? whole : RECT{0, 0, 0, 0};
    for (WindowRecord* c : w->children) RefreshContexts(c);
}
