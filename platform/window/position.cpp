// Position and visibility: SetWindowPos and its messages in Win32's order, ShowWindow, the
// rectangle queries, coordinate mapping and hit testing by point, and the windows that fill
// the screen.
#include <algorithm>

#include "platform/system/internal/display.h"
#include "platform/system/internal/rect.h"
#include "platform/window.h"
#include "platform/window/internal/focus.h"
#include "platform/window/internal/paint.h"
#include "platform/window/internal/window_hooks.h"
#include "platform/window/internal/window_position.h"
#include "platform/window/internal/z_order.h"

namespace {

// Sends WM_SIZE/WM_MOVE after a geometry change.
void ApplyRect(WindowRecord* w, const RECT& r, UINT flags, HWND insertAfter) {
    // Both old rectangles are kept up front, because w->rect and w->clientRect are overwritten
    // below and are then compared with these to decide which messages go out.
    const RECT old = w->rect;
    const RECT oldClient = w->clientRect;
    WINDOWPOS pos{HandleOf(w), insertAfter, r.left, r.top, RectWidth(r), RectHeight(r), flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        // The window procedure may edit pos in place, so the new rectangle is built from pos
        // rather than r. It may also destroy the window, hence the IsLive test after the send.
        SendMessageW(w->handle, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!IsLive(w)) return;
    }
    // A negative width or height becomes zero: x 10 with cx -5 gives left 10 and right 10.
    RECT nr{pos.x, pos.y, pos.x + (pos.cx > 0 ? pos.cx : 0), pos.y + (pos.cy > 0 ? pos.cy : 0)};
    if (flags & SWP_NOMOVE) {
        // The right and bottom edges come first, since RectWidth(nr) still needs the requested
        // left. With old at (10, 20) and a request of 0, 0, 100, 50 the result is 10, 20, 110, 70.
        nr.right = old.left + RectWidth(nr);
        nr.bottom = old.top + RectHeight(nr);
        nr.left = old.left;
        nr.top = old.top;
    }
    // Runs after the SWP_NOMOVE step so that it builds on the final corner; with both flags set nr
    // equals old.
    if (flags & SWP_NOSIZE) {
        nr.right = nr.left + RectWidth(old);
        nr.bottom = nr.top + RectHeight(old);
    }
    w->rect = nr;
    // A new size starts the surface blank; a move, or a SetWindowPos to the size it has (the
    // screen told its size again), keeps the picture, since nothing would repaint it.
    if (!w->parent && (RectWidth(nr) != RectWidth(old) || RectHeight(nr) != RectHeight(old))) {
        w->surface->Resize(RectWidth(nr), RectHeight(nr));
    }
    // Needs the new w->rect, and must come before the size test below, which reads the new client
    // rectangle.
    RecalcClientRect(w);
    RefreshContexts(w);
    const bool moved = nr.left != old.left || nr.top != old.top;
    // A changed client area counts as a new size even when the outer size stays, so a frame change
    // that alters the client size still sends WM_SIZE.
    const bool sized = RectWidth(nr) != RectWidth(old) || RectHeight(nr) != RectHeight(old) ||
                       RectWidth(w->clientRect) != RectWidth(oldClient) ||
                       RectHeight(w->clientRect) != RectHeight(oldClient);
    // SetWindowPos has already added SWP_NOZORDER for HWND_BOTTOM and for a named window, so what
    // is left here means the top.
    if (!(flags & SWP_NOZORDER) && !w->parent) RaiseTopLevel(w);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(w->handle, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(w->handle, SW_HIDE);
    if (!IsLive(w)) return;
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        // A resized top-level surface starts blank, so it repaints even with SWP_NOREDRAW.
        if (!(flags & SWP_NOREDRAW) || (sized && !w->parent)) {
            InvalidateWindow(w, nullptr, true, true);
            w->ncDirty = true;
            if (w->parent) {
                if (WindowRecord* p = LiveWindow(HandleOf(w->parent))) {
                    // The uncovered part of the parent repaints.
                    RECT inParent = old;
                    // A child's rect is kept in its parent's client coordinates, so the old one
                    // can be passed on unconverted.
                    InvalidateWindow(p, &inParent, true, false);
                }
            }
        }
        MarkScreenChanged();
    }
    // The flags may have overridden the requested values, so pos is refilled with what was
    // applied.
    pos.x = nr.left;
    pos.y = nr.top;
    pos.cx = RectWidth(nr);
    pos.cy = RectHeight(nr);
    SendMessageW(w->handle, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!IsLive(w)) return;
    if (moved) {
        // WM_MOVE carries the client area's corner, not the window's.
        SendMessageW(w->handle, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->clientRect.left),
                                static_cast<WORD>(w->clientRect.top)));
    }
    // A command bar follows its parent's width before the parent hears its own new size.
    if (sized && IsLive(w)) RunSizeChanged(w->handle);
    if (sized && IsLive(w)) {
        SendMessageW(w->handle, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(RectWidth(w->clientRect)),
                                static_cast<WORD>(RectHeight(w->clientRect))));
    }
}

// Walks the children from last to first, so the later of two overlapping siblings wins, and
// descends into the first hit. A hidden child is skipped with its whole subtree; w itself is the
// answer when no child contains the point.
WindowRecord* DeepestChildAt(WindowRecord* w, POINT screenPt) {
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowRecord* c = *it;
        if (!c->visible) continue;
        RECT r;
        GetWindowRect(c->handle, &r);
        if (PtInRect(&r, screenPt)) return DeepestChildAt(c, screenPt);
    }
    return w;
}

}  // namespace

// The window procedure cuts the frame off a copy of w->rect through WM_NCCALCSIZE. The result
// stays in the coordinates of w->rect; GetClientRect moves it to zero.
void RecalcClientRect(WindowRecord* w) {
    RECT r = w->rect;
    SendMessageW(w->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // A frame larger than the window would turn the rectangle inside out, so it is cut to empty.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    w->clientRect = r;
}

void FitWindowsToScreen() {
    // The windows are gathered first because SetWindowPos sends messages, whose handlers may
    // change topLevels during the walk. For the same reason each one is checked again before its
    // turn.
    std::vector<WindowRecord*> fit;
    for (WindowRecord* t : Wm().topLevels) {
        if (t->alive && t->fillsScreen) fit.push_back(t);
    }
    for (WindowRecord* t : fit) {
        if (LiveWindow(HandleOf(t))) {
            SetWindowPos(t->handle, nullptr, 0, 0, Display().widthPx, Display().heightPx,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    MarkScreenChanged();
}

// Returns whether the window was visible before, not whether the call succeeded, so showing a
// hidden window gives FALSE.
BOOL ShowWindow(HWND hwnd, int cmdShow) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if ((cmdShow == SW_SHOWMAXIMIZED) && !w->parent && !w->fillsScreen) {
        // Maximized on a handheld means the whole screen, and following it.
        w->fillsScreen = true;
        SetWindowPos(w->handle, nullptr, 0, 0, Display().widthPx, Display().heightPx,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (!IsLive(w)) return FALSE;
    }
    const bool was = w->visible;
    // Minimizing counts as hiding; every other command shows the window.
    const bool show = cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE;
    if (show != was) {
        SendMessageW(w->handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsLive(w)) return was;
        // Changes only after WM_SHOWWINDOW has been handled, so the handler still sees the old
        // visibility.
        w->visible = show;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        RefreshContexts(w);
        if (show) {
            InvalidateWindow(w, nullptr, true, true);
            w->ncDirty = true;
        } else if (w->parent) {
            InvalidateWindow(w->parent, &w->rect, true, false);
        }
        MarkScreenChanged();
    }
    // Outside the block above on purpose of effect: showing an already visible top-level window
    // still activates it.
    if (!w->parent) {
        const bool activate = show && cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE &&
                              cmdShow != SW_SHOWMINNOACTIVE;
        if (activate) {
            ActivateTopLevel(w);
        } else if (!show && Wm().active == HandleOf(w)) {
            ActivateNextTopLevel(w, nullptr);
        }
    } else if (!show && IsInTree(w, Wm().focus)) {
        // Keys go to the focus window, so focus moves out of a hidden child's subtree to its
        // top-level window.
        SetFocus(TopLevelOf(w)->handle);
    }
    return was ? TRUE : FALSE;
}

// True only if the window and all its ancestors are visible; a dead handle gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
    for (WindowRecord* w = LiveWindow(hwnd); w; w = w->parent) {
        if (!w->visible) return FALSE;
        if (!w->parent) return TRUE;
    }
    return FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER) && !w->parent) {
        // Z-order is settled before the geometry. A null insertAfter equals HWND_TOP and is left
        // to ApplyRect, while an insertAfter that is no live top-level window leaves the order as
        // it is.
        if (insertAfter == HWND_BOTTOM) {
            LowerTopLevel(w);
            flags |= SWP_NOZORDER;
        } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                   insertAfter != HWND_NOTOPMOST) {
            if (WindowRecord* after = LiveWindow(insertAfter); after && !after->parent) {
                PlaceTopLevelBelow(w, after);
            }
            flags |= SWP_NOZORDER;
        }
    }
    // A hidden window is not activated here; with SWP_SHOWWINDOW, ShowWindow does that once it is
    // visible.
    if (!(flags & SWP_NOACTIVATE) && !w->parent && w->visible) ActivateTopLevel(w);
    if (!IsLive(w)) return FALSE;
    ApplyRect(w, RECT{x, y, x + cx, y + cy}, flags, insertAfter);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* out) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out) return FALSE;
    *out = RECT{0, 0, RectWidth(w->clientRect), RectHeight(w->clientRect)};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* out) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out) return FALSE;
    if (!w->parent) {
        *out = w->rect;
        return TRUE;
    }
    const POINT o = ClientOriginOnScreen(w->parent);
    *out = w->rect;
    OffsetRect(out, o.x, o.y);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !pt) return FALSE;
    const POINT o = ClientOriginOnScreen(w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !pt) return FALSE;
    const POINT o = ClientOriginOnScreen(w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

// A null handle stands for the screen. With client origins (10, 30) and (4, 20) each point moves
// by (6, 10). The packed offset is returned, so 0 means either failure or no shift.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && !ClientToScreen(from, &a)) return 0;
    if (to && !ClientToScreen(to, &b)) return 0;
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
    if (!rect) return FALSE;
    // One pixel on each side: 0, 0, 100, 50 becomes -1, -1, 101, 51. The menu flag and extended
    // style play no part.
    if (style & (WS_BORDER | WS_DLGFRAME)) InflateRect(rect, 1, 1);
    if (style & WS_VSCROLL) rect->right += GetSystemMetrics(SM_CXVSCROLL);
    return TRUE;
}

HWND WindowFromPoint(POINT screenPt) {
    auto& tl = Wm().topLevels;
    // topLevels runs from bottom to top, so the walk goes backwards to meet the uppermost window
    // first.
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        WindowRecord* t = *it;
        if (t->visible && PtInRect(&t->rect, screenPt)) return DeepestChildAt(t, screenPt)->handle;
    }
    return nullptr;
}

// Looks at direct children only, hidden ones included, unlike WindowFromPoint. A point outside the
// client area gives null; one inside that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
    WindowRecord* p = LiveWindow(parent);
    if (!p) return nullptr;
    if (clientPt.x < 0 || clientPt.y < 0 || clientPt.x >= RectWidth(p->clientRect) ||
        clientPt.y >= RectHeight(p->clientRect)) {
        return nullptr;
    }
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        if (PtInRect(&(*it)->rect, clientPt)) return (*it)->handle;
    }
    return HandleOf(p);
}
