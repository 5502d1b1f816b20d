// Window classes and window records: creation, destruction, geometry, relations, text, window
// longs, focus, activation and capture. Messages and painting live in message_loop.cpp and
// paint.cpp; the non-client area in default_proc.cpp.
#include "platform/window.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/internal/gdi_objects.h"
#include "platform/internal/window_record.h"
#include "platform/screen_backend.h"

namespace {

ForeignWindowHooks gForeign{};

char16_t Fold(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool SameName(const std::u16string& a, LPCWSTR b) {
    std::size_t n = 0;
    for (; b[n]; ++n) {
        if (n >= a.size() || Fold(a[n]) != Fold(b[n])) return false;
    }
    return n == a.size();
}

std::u16string FromWide(LPCWSTR s) {
    return s ? std::u16string(s) : std::u16string();
}

ClassRecord* FindClass(LPCWSTR name) {
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (auto& c : Wm().classes) {
        if (SameName(c->name, name)) return c.get();
    }
    return nullptr;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

void EraseFrom(std::vector<WindowRecord*>& v, WindowRecord* w) {
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}

bool IsInTree(WindowRecord* root, HWND hwnd) {
    for (WindowRecord* w = LiveWindow(hwnd); w; w = w->parent ? LiveWindow(w->parent) : nullptr) {
        if (w == root) return true;
    }
    return false;
}

// The topmost visible, enabled top-level window, other than skip.
WindowRecord* TopmostOther(WindowRecord* skip) {
    auto& tl = Wm().topLevels;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        if (*it != skip && (*it)->alive && (*it)->visible && (*it)->enabled) return *it;
    }
    return nullptr;
}

void ActivateTopLevel(WindowRecord* w);

// Sends WM_SIZE/WM_MOVE after a geometry change.
void ApplyRect(WindowRecord* w, const RECT& r, UINT flags, HWND insertAfter) {
    const RECT old = w->rect;
    const RECT oldClient = w->clientRect;
    WINDOWPOS pos{w, insertAfter, r.left, r.top, Width(r), Height(r), flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageW(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!LiveWindow(w)) return;
    }
    RECT nr{pos.x, pos.y, pos.x + (pos.cx > 0 ? pos.cx : 0), pos.y + (pos.cy > 0 ? pos.cy : 0)};
    if (flags & SWP_NOMOVE) {
        nr.right = old.left + Width(nr);
        nr.bottom = old.top + Height(nr);
        nr.left = old.left;
        nr.top = old.top;
    }
    if (flags & SWP_NOSIZE) {
        nr.right = nr.left + Width(old);
        nr.bottom = nr.top + Height(old);
    }
    w->rect = nr;
    if (!w->parent) {
        w->surface->Resize(Width(nr), Height(nr));
    }
    RecalcClientRect(w);
    RefreshContexts(w);
    const bool moved = nr.left != old.left || nr.top != old.top;
    const bool sized = Width(nr) != Width(old) || Height(nr) != Height(old) ||
                       Width(w->clientRect) != Width(oldClient) ||
                       Height(w->clientRect) != Height(oldClient);
    if (!(flags & SWP_NOZORDER) && !w->parent) RaiseTopLevel(w);
    if (flags & SWP_SHOWWINDOW) ShowWindow(w, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(w, SW_HIDE);
    if (!LiveWindow(w)) return;
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        // A resized top-level surface starts blank, so it repaints even with SWP_NOREDRAW.
        if (!(flags & SWP_NOREDRAW) || (sized && !w->parent)) {
            InvalidateWindow(w, nullptr, true, true);
            w->ncDirty = true;
            if (w->parent) {
                if (WindowRecord* p = LiveWindow(w->parent)) {
                    // The uncovered part of the parent repaints.
                    RECT inParent = old;
                    InvalidateWindow(p, &inParent, true, false);
                }
            }
        }
        MarkScreenChanged();
    }
    pos.x = nr.left;
    pos.y = nr.top;
    pos.cx = Width(nr);
    pos.cy = Height(nr);
    SendMessageW(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!LiveWindow(w)) return;
    if (moved) {
        SendMessageW(w, WM_MOVE, 0,
                     MAKELPARAM(static_cast<WORD>(w->clientRect.left),
                                static_cast<WORD>(w->clientRect.top)));
    }
    if (sized && LiveWindow(w)) {
        SendMessageW(w, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(static_cast<WORD>(Width(w->clientRect)),
                                static_cast<WORD>(Height(w->clientRect))));
    }
}

void SendFocusChange(HWND oldFocus, HWND newFocus) {
    if (oldFocus && LiveWindow(oldFocus)) {
        SendMessageW(oldFocus, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
    }
    if (newFocus && LiveWindow(newFocus) && Wm().focus == newFocus) {
        SendMessageW(newFocus, WM_SETFOCUS, reinterpret_cast<WPARAM>(oldFocus), 0);
    }
}

void ActivateTopLevel(WindowRecord* w) {
    WindowManager& wm = Wm();
    HWND old = wm.active;
    if (old == w) return;
    wm.active = w;
    if (old && LiveWindow(old)) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(w));
    }
    if (w && LiveWindow(w) && wm.active == w) {
        RaiseTopLevel(w);
        SendMessageW(w, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(w, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
        // Win32's default WM_ACTIVATE puts the focus on the window when it lies elsewhere.
        if (LiveWindow(w) && wm.active == w && !IsInTree(w, wm.focus)) SetFocus(w);
    }
}

void DestroyTree(WindowRecord* w) {
    WindowManager& wm = Wm();
    // Owned top-level windows go first.
    std::vector<WindowRecord*> owned;
    for (WindowRecord* t : wm.topLevels) {
        if (t->alive && t->owner == w) owned.push_back(t);
    }
    for (WindowRecord* t : owned) DestroyWindow(t);
    if (!w->alive) return;

    SendMessageW(w, WM_DESTROY, 0, 0);
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (WindowRecord* cw = LiveWindow(c)) DestroyTree(cw);
    }
    SendMessageW(w, WM_NCDESTROY, 0, 0);

    w->alive = false;
    EraseFrom(wm.live, w);
    if (w->parent) {
        if (WindowRecord* p = LiveWindow(w->parent)) EraseFrom(p->children, w);
    } else {
        EraseFrom(wm.topLevels, w);
    }
    ReleaseSelections(&w->dc);
    ReleaseSelections(&w->paintDc);
    ReleaseSelections(&w->windowDc);
    w->dc.surface = nullptr;
    w->paintDc.surface = nullptr;
    w->windowDc.surface = nullptr;
    if (wm.capture == w) wm.capture = nullptr;
    if (wm.scrollWindow == w) {
        wm.scrollWindow = nullptr;
        wm.scrollDrag = ScrollDrag::None;
    }
    if (wm.focus == w) wm.focus = nullptr;
    if (wm.mainWindow == w) wm.mainWindow = nullptr;
    std::erase_if(wm.queue, [w](const PostedMessage& m) { return m.hwnd == w; });
    KillWindowTimers(w);
    wm.graveyard.push_back(w);
}

}  // namespace

WindowManager& Wm() {
    static WindowManager wm;
    return wm;
}

WindowRecord* LiveWindow(HWND hwnd) {
    if (!hwnd) return nullptr;
    auto& live = Wm().live;
    return std::find(live.begin(), live.end(), hwnd) != live.end() ? hwnd : nullptr;
}

WindowRecord* TopLevelOf(WindowRecord* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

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
    RECT r{o.x, o.y, o.x + Width(w->clientRect), o.y + Height(w->clientRect)};
    if (w->parent) {
        r = IntersectRects(r, VisibleClientInSurface(w->parent));
    } else {
        r = IntersectRects(r, RECT{0, 0, Width(w->rect), Height(w->rect)});
    }
    return r;
}

void RefreshContexts(WindowRecord* w) {
    WindowRecord* top = TopLevelOf(w);
    const POINT o = ClientOriginInSurface(w);
    const RECT clip = VisibleClientInSurface(w);
    for (DeviceContext* dc : {&w->dc, &w->paintDc}) {
        dc->surface = top->surface.get();
        dc->window = w;
        dc->origin = o;
    }
    w->dc.clip = clip;
    w->paintDc.clip = IntersectRects(w->paintDc.clip, clip);
    // The window context starts at the window's corner and sees all of it that is visible.
    w->windowDc.surface = top->surface.get();
    w->windowDc.window = w;
    w->windowDc.origin =
        POINT{o.x - (w->clientRect.left - w->rect.left), o.y - (w->clientRect.top - w->rect.top)};
    bool shown = true;
    for (WindowRecord* a = w; a; a = a->parent) shown = shown && a->visible;
    RECT whole{w->windowDc.origin.x, w->windowDc.origin.y,
               w->windowDc.origin.x + (w->rect.right - w->rect.left),
               w->windowDc.origin.y + (w->rect.bottom - w->rect.top)};
    if (w->parent) whole = IntersectRects(whole, VisibleClientInSurface(w->parent));
    w->windowDc.clip = shown ? whole : RECT{0, 0, 0, 0};
    for (HWND c : w->children) RefreshContexts(c);
}

void RecalcClientRect(WindowRecord* w) {
    RECT r = w->rect;
    SendMessageW(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    w->clientRect = r;
}

void RaiseTopLevel(WindowRecord* w) {
    auto& tl = Wm().topLevels;
    if (w->parent) return;
    EraseFrom(tl, w);
    tl.push_back(w);
    // Owned windows stay above their owner.
    std::vector<WindowRecord*> owned;
    for (WindowRecord* t : tl) {
        if (t != w && t->owner == w) owned.push_back(t);
    }
    for (WindowRecord* t : owned) RaiseTopLevel(t);
    MarkScreenChanged();
}

void CollectGraveyard() {
    WindowManager& wm = Wm();
    if (wm.sendDepth != 0) return;
    for (WindowRecord* w : wm.graveyard) delete w;
    wm.graveyard.clear();
}

void FitWindowsToScreen() {
    std::vector<WindowRecord*> fit;
    for (WindowRecord* t : Wm().topLevels) {
        if (t->alive && t->fillsScreen) fit.push_back(t);
    }
    for (WindowRecord* t : fit) {
        if (LiveWindow(t)) {
            SetWindowPos(t, nullptr, 0, 0, Wm().screenWidth, Wm().screenHeight,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    MarkScreenChanged();
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
        return 0;
    }
    if (FindClass(wc->lpszClassName)) return 0;
    auto rec = std::make_unique<ClassRecord>();
    rec->name = wc->lpszClassName;
    rec->wc = *wc;
    rec->wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
    rec->wc.lpszMenuName = nullptr;
    Wm().classes.push_back(std::move(rec));
    return static_cast<ATOM>(0xC000 + Wm().classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
    ClassRecord* c = FindClass(className);
    if (!c) return FALSE;
    for (WindowRecord* w : Wm().live) {
        if (w->cls == c) return FALSE;
    }
    auto& cl = Wm().classes;
    cl.erase(std::remove_if(cl.begin(), cl.end(), [c](auto& p) { return p.get() == c; }), cl.end());
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* out) {
    ClassRecord* c = FindClass(className);
    if (!c || !out) return FALSE;
    *out = c->wc;
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     void* param) {
    WindowManager& wm = Wm();
    ClassRecord* cls = FindClass(className);
    if (!cls) return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRec = LiveWindow(parent);
    if (child && !parentRec) return nullptr;
    if (parent && !parentRec) return nullptr;

    auto* w = new WindowRecord;
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->title = FromWide(windowName);
    w->instance = instance;
    w->enabled = (style & WS_DISABLED) == 0;
    w->extra.assign(cls->wc.cbWndExtra > 0 ? static_cast<std::size_t>(cls->wc.cbWndExtra) : 0, 0);
    if (child) {
        w->parent = parentRec;
        w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
    } else {
        // A top-level's "parent" is its owner, which must itself be top-level.
        w->owner = parentRec ? TopLevelOf(parentRec) : nullptr;
        w->menu = menuOrId;
        w->surface = std::make_unique<Surface>();
    }
    if (!child && x == CW_USEDEFAULT) {
        w->fillsScreen = true;
        x = 0;
        y = 0;
        width = wm.screenWidth;
        height = wm.screenHeight;
    } else {
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    w->rect = RECT{x, y, x + width, y + height};
    if (w->surface) w->surface->Resize(width, height);
    SelectDefaultObjects(&w->dc);
    SelectDefaultObjects(&w->paintDc);
    SelectDefaultObjects(&w->windowDc);

    wm.live.push_back(w);
    if (child) {
        parentRec->children.push_back(w);
    } else {
        wm.topLevels.push_back(w);
        if (!w->owner && !LiveWindow(wm.mainWindow)) wm.mainWindow = w;
    }

    CREATESTRUCTW cs{
        param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    if (!SendMessageW(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !LiveWindow(w)) {
        if (LiveWindow(w)) DestroyWindow(w);
        return nullptr;
    }
    RecalcClientRect(w);
    RefreshContexts(w);
    if (SendMessageW(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !LiveWindow(w)) {
        if (LiveWindow(w)) DestroyWindow(w);
        return nullptr;
    }
    w->created = true;
    SendMessageW(w, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(Width(w->clientRect)),
                            static_cast<WORD>(Height(w->clientRect))));
    if (!LiveWindow(w)) return nullptr;
    SendMessageW(
        w, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(w->clientRect.left), static_cast<WORD>(w->clientRect.top)));
    if (!LiveWindow(w)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(w, SW_SHOW);
    return LiveWindow(w);
}

BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    WindowManager& wm = Wm();
    const bool wasActive = wm.active == w;
    const bool hadFocus = IsInTree(w, wm.focus);
    WindowRecord* top = TopLevelOf(w);
    if (w->visible) {
        w->visible = false;
        if (w->parent) InvalidateWindow(w->parent, &w->rect, true, false);
        RefreshContexts(w);
        MarkScreenChanged();
    }
    if (hadFocus) {
        wm.focus = nullptr;
    }
    DestroyTree(w);
    if (wasActive || wm.active == w) {
        wm.active = nullptr;
        WindowRecord* next = nullptr;
        if (top == w && w->owner && LiveWindow(w->owner) && w->owner->visible) next = w->owner;
        if (!next) next = TopmostOther(w);
        if (next) ActivateTopLevel(next);
    } else if (hadFocus && top != w && LiveWindow(top)) {
        SetFocus(top);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    if (LiveWindow(hwnd)) return TRUE;
    if (hwnd && gForeign.isWindow && gForeign.isWindow(hwnd)) return TRUE;
    return FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* p = LiveWindow(parent);
    WindowRecord* w = LiveWindow(hwnd);
    if (!p || !w || p == w) return FALSE;
    return IsInTree(p, w) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int cmdShow) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if ((cmdShow == SW_SHOWMAXIMIZED) && !w->parent && !w->fillsScreen) {
        // Maximized on a handheld means the whole screen, and following it.
        w->fillsScreen = true;
        SetWindowPos(w, nullptr, 0, 0, Wm().screenWidth, Wm().screenHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (!LiveWindow(w)) return FALSE;
    }
    const bool was = w->visible;
    const bool show = cmdShow != SW_HIDE && cmdShow != SW_MINIMIZE;
    if (show != was) {
        SendMessageW(w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!LiveWindow(w)) return was;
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
    if (!w->parent) {
        const bool activate = show && cmdShow != SW_SHOWNA && cmdShow != SW_SHOWNOACTIVATE &&
                              cmdShow != SW_SHOWMINNOACTIVE;
        if (activate) {
            ActivateTopLevel(w);
        } else if (!show && Wm().active == w) {
            Wm().active = nullptr;
            if (WindowRecord* next = TopmostOther(w)) ActivateTopLevel(next);
        }
    } else if (!show && IsInTree(w, Wm().focus)) {
        SetFocus(TopLevelOf(w));
    }
    return was ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    for (WindowRecord* w = LiveWindow(hwnd); w; w = w->parent) {
        if (!w->visible) return FALSE;
        if (!w->parent) return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    const bool wasDisabled = !w->enabled;
    const bool now = enable != FALSE;
    if (now != w->enabled) {
        w->enabled = now;
        if (now)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        if (!now) {
            if (IsInTree(w, Wm().focus)) SetFocus(nullptr);
            if (Wm().capture && IsInTree(w, Wm().capture)) ReleaseCapture();
        }
        SendMessageW(w, WM_ENABLE, now ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    return (w && w->enabled) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER) && !w->parent) {
        auto& tl = Wm().topLevels;
        if (insertAfter == HWND_BOTTOM) {
            EraseFrom(tl, w);
            tl.insert(tl.begin(), w);
            MarkScreenChanged();
            flags |= SWP_NOZORDER;
        } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST &&
                   insertAfter != HWND_NOTOPMOST) {
            if (WindowRecord* after = LiveWindow(insertAfter); after && !after->parent) {
                EraseFrom(tl, w);
                auto it = std::find(tl.begin(), tl.end(), after);
                tl.insert(it, w);  // just below insertAfter
                MarkScreenChanged();
            }
            flags |= SWP_NOZORDER;
        }
    }
    if (!(flags & SWP_NOACTIVATE) && !w->parent && w->visible) ActivateTopLevel(w);
    if (!LiveWindow(w)) return FALSE;
    ApplyRect(w, RECT{x, y, x + cx, y + cy}, flags, insertAfter);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* out) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out) return FALSE;
    *out = RECT{0, 0, Width(w->clientRect), Height(w->clientRect)};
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
    if (style & (WS_BORDER | WS_DLGFRAME)) InflateRect(rect, 1, 1);
    if (style & WS_VSCROLL) rect->right += GetSystemMetrics(SM_CXVSCROLL);
    return TRUE;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) {
        HWND p = nullptr;
        if (hwnd && gForeign.getParent && gForeign.getParent(hwnd, &p)) return p;
        return nullptr;
    }
    return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    WindowRecord* w = LiveWindow(hwnd);
    WindowRecord* p = LiveWindow(newParent);
    if (!w || !w->parent || !p || IsInTree(w, p)) return nullptr;
    HWND old = w->parent;
    EraseFrom(w->parent->children, w);
    w->parent = p;
    p->children.push_back(w);
    RefreshContexts(w);
    InvalidateWindow(w, nullptr, true, true);
    MarkScreenChanged();
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.back();
    // Siblings in z-order from the top, as Win32 lists them.
    std::vector<WindowRecord*> sib;
    if (w->parent) {
        sib.assign(w->parent->children.rbegin(), w->parent->children.rend());
    } else {
        sib.assign(Wm().topLevels.rbegin(), Wm().topLevels.rend());
    }
    auto it = std::find(sib.begin(), sib.end(), w);
    switch (relation) {
        case GW_HWNDFIRST:
            return sib.front();
        case GW_HWNDLAST:
            return sib.back();
        case GW_HWNDNEXT:
            return (it + 1 < sib.end()) ? *(it + 1) : nullptr;
        case GW_HWNDPREV:
            return (it > sib.begin()) ? *(it - 1) : nullptr;
        default:
            return nullptr;
    }
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = LiveWindow(dialog);
    if (!w) return nullptr;
    for (HWND c : w->children) {
        if (c->id == id) return c;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    return (w && w->parent) ? w->id : 0;
}

namespace {
WindowRecord* DeepestChildAt(WindowRecord* w, POINT screenPt) {
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        WindowRecord* c = *it;
        if (!c->visible) continue;
        RECT r;
        GetWindowRect(c, &r);
        if (PtInRect(&r, screenPt)) return DeepestChildAt(c, screenPt);
    }
    return w;
}
}  // namespace

HWND WindowFromPoint(POINT screenPt) {
    auto& tl = Wm().topLevels;
    for (auto it = tl.rbegin(); it != tl.rend(); ++it) {
        WindowRecord* t = *it;
        if (t->visible && PtInRect(&t->rect, screenPt)) return DeepestChildAt(t, screenPt);
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
    WindowRecord* p = LiveWindow(parent);
    if (!p) return nullptr;
    if (clientPt.x < 0 || clientPt.y < 0 || clientPt.x >= Width(p->clientRect) ||
        clientPt.y >= Height(p->clientRect)) {
        return nullptr;
    }
    for (auto it = p->children.rbegin(); it != p->children.rend(); ++it) {
        if (PtInRect(&(*it)->rect, clientPt)) return *it;
    }
    return p;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    for (WindowRecord* t : Wm().topLevels) {
        if (!t->alive) continue;
        if (className && !IS_INTRESOURCE(className) && !SameName(t->cls->name, className)) continue;
        if (windowName && t->title != windowName) continue;
        return t;
    }
    if (gForeign.find) return gForeign.find(className, windowName);
    return nullptr;
}

int GetClassNameW(HWND hwnd, LPWSTR out, int maxCount) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out || maxCount <= 0) return 0;
    const int n = std::min<int>(static_cast<int>(w->cls->name.size()), maxCount - 1);
    std::copy_n(w->cls->name.data(), n, out);
    out[n] = 0;
    return n;
}

int GetWindowTextW(HWND hwnd, LPWSTR out, int maxCount) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out || maxCount <= 0) return 0;
    return static_cast<int>(
        SendMessageW(w, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLengthW(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return 0;
    return static_cast<int>(SendMessageW(w, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    return SendMessageW(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

LONG_PTR GetWindowLongW(HWND hwnd, int index) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWL_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(GetParent(w));
        case GWL_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG_PTR>(static_cast<std::uint32_t>(w->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<std::uint32_t>(w->exStyle));
        case GWL_USERDATA:
            return w->userData;
        default:
            break;
    }
    if (index < 0) return 0;
    // Offsets into the window extra bytes; dialogs keep DWL_* words there in Win32, here in
    // dialogWords when the class has no extra bytes for them.
    if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    if (index == DWL_MSGRESULT || index == DWL_DLGPROC || index == DWL_USER) {
        return w->dialogWords[index / 4];
    }
    return 0;
}

LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return 0;
    const LONG_PTR old = GetWindowLongW(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_ID:
            w->id = static_cast<int>(value);
            return old;
        case GWL_STYLE: {
            const DWORD vis = w->style & WS_VISIBLE;
            w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | vis;
            return old;
        }
        case GWL_EXSTYLE:
            w->exStyle = static_cast<DWORD>(value);
            return old;
        case GWL_USERDATA:
            w->userData = value;
            return old;
        case GWL_HINSTANCE:
        case GWL_HWNDPARENT:
            return 0;
        default:
            break;
    }
    if (index < 0) return 0;
    if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    if (index == DWL_MSGRESULT || index == DWL_DLGPROC || index == DWL_USER) {
        w->dialogWords[index / 4] = value;
        return old;
    }
    return 0;
}

HWND SetFocus(HWND hwnd) {
    WindowManager& wm = Wm();
    HWND old = LiveWindow(wm.focus);
    if (hwnd && !LiveWindow(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        WindowRecord* top = TopLevelOf(hwnd);
        if (wm.active != top) {
            ActivateTopLevel(top);
            if (!LiveWindow(hwnd)) return old;
        }
    }
    wm.focus = hwnd;
    SendFocusChange(old, hwnd);
    return old;
}

HWND GetFocus() {
    return LiveWindow(Wm().focus);
}

HWND SetActiveWindow(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    HWND old = LiveWindow(Wm().active);
    if (!w) return nullptr;
    ActivateTopLevel(TopLevelOf(w));
    return old;
}

HWND GetActiveWindow() {
    return LiveWindow(Wm().active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!LiveWindow(hwnd)) {
        if (hwnd && gForeign.setForeground) return gForeign.setForeground(hwnd) ? TRUE : FALSE;
        return FALSE;
    }
    SetActiveWindow(hwnd);
    GetScreenBackend()->Raise();
    return TRUE;
}

HWND GetForegroundWindow() {
    if (GetScreenBackend()->HasFocus()) {
        if (HWND local = LiveWindow(Wm().active)) return local;
    }
    HWND foreign = nullptr;
    if (gForeign.getForeground && gForeign.getForeground(&foreign)) return foreign;
    return nullptr;
}

BOOL BringWindowToTop(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    if (!w->parent) {
        RaiseTopLevel(w);
    } else {
        auto& sib = w->parent->children;
        EraseFrom(sib, w);
        sib.push_back(w);
        InvalidateWindow(w, nullptr, true, true);
    }
    MarkScreenChanged();
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    HWND old = LiveWindow(Wm().capture);
    Wm().capture = LiveWindow(hwnd);
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = LiveWindow(Wm().capture);
    Wm().capture = nullptr;
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return LiveWindow(Wm().capture);
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return Wm().screenWidth;
        case SM_CYSCREEN:
            return Wm().screenHeight;
        case SM_CXVSCROLL:
        case SM_CXHSCROLL:
            return 13;  // the handheld's thin scroll bar
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
            return 13;
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return 13;
        case SM_CYCAPTION:
            return 24;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 1;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYMENU:
            return 24;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        default:
            return 0;
    }
}

DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
        case COLOR_CAPTIONTEXT:
        case COLOR_MENU:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
        case COLOR_WINDOWFRAME:
        case COLOR_MENUTEXT:
        case COLOR_BTNTEXT:
        case COLOR_3DDKSHADOW:
        case COLOR_INFOTEXT:
            return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT:
        case COLOR_ACTIVECAPTION:
            return RGB(0, 0, 128);
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
        case COLOR_INACTIVECAPTION:
            return RGB(128, 128, 128);
        case COLOR_INFOBK:
            return RGB(255, 255, 225);
        case COLOR_3DLIGHT:
            return RGB(223, 223, 223);
        default:
            return RGB(192, 192, 192);  // scroll bar, button face, borders, workspace
    }
}

DWORD GetTickCount() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetForeignWindowHooks(const ForeignWindowHooks* hooks) {
    gForeign = hooks ? *hooks : ForeignWindowHooks{};
}

const ForeignWindowHooks& ForeignHooks() {
    return gForeign;
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* r) {
    return (!r || IsRectEmptyValue(*r)) ? TRUE : FALSE;
}
BOOL PtInRect(const RECT* r, POINT pt) {
    return (r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom) ? TRUE
                                                                                           : FALSE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = IntersectRects(*a, *b);
    return IsRectEmptyValue(*dst) ? FALSE : TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    if (IsRectEmptyValue(*a))
        *dst = *b;
    else if (IsRectEmptyValue(*b))
        *dst = *a;
    else
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    if (IsRectEmptyValue(*dst)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    return (a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
            a->bottom == b->bottom)
               ? TRUE
               : FALSE;
}
