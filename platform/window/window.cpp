// Window records' life and attributes: creation and destruction with their messages, the
// parent, owner and control-id relations, enabling, text and the window longs. Position is in
// position.cpp, the z-order in z_order.cpp, focus and activation in focus.cpp, classes in
// class.cpp; messages and painting in message_loop.cpp and paint.cpp.
#include "platform/window.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/internal/gdi_objects.h"
#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/system/internal/rect.h"
#include "platform/window/internal/focus.h"
#include "platform/window/internal/message_loop.h"
#include "platform/window/internal/paint.h"
#include "platform/window/internal/window_class.h"
#include "platform/window/internal/window_position.h"

namespace {

// Creates window records, links them to parents and owners, changes their attributes and takes
// them down again. Handles are resolved through LiveWindow, and because a sent message can run a
// procedure that destroys windows, code after a send checks again before going on. Creation links
// a record before its first message, so the procedure can already use the handle. Destruction
// sends its messages first, then unlinks the record and parks it in the graveyard, so pointers
// held by outer calls stay readable. Text travels by message, while styles, ids and longs are read
// and written on the record.
std::u16string FromWide(LPCWSTR s) {
    return s ? std::u16string(s) : std::u16string();
}

// The recursive part of DestroyWindow. A parent hears WM_DESTROY before its children are taken
// down and WM_NCDESTROY after them, so it can still reach them in the first and finds them gone in
// the second.
void DestroyTree(WindowRecord* w) {
    WindowManager& wm = Wm();
    // Owned top-level windows go first.
    std::vector<WindowRecord*> owned;
    // Collected before destroying, as each destruction erases an entry from topLevels.
    for (WindowRecord* t : wm.topLevels) {
        if (t->alive && t->owner == w) owned.push_back(t);
    }
    for (WindowRecord* t : owned) DestroyWindow(t->handle);
    // A procedure of an owned window may have destroyed w in the meantime.
    if (!w->alive) return;

    SendMessageW(w->handle, WM_DESTROY, 0, 0);
    // A copy, since each child erases itself from w->children. The IsLive test skips children that
    // a handler has already destroyed.
    std::vector<WindowRecord*> kids = w->children;
    for (WindowRecord* c : kids) {
        if (IsLive(c)) DestroyTree(c);
    }
    SendMessageW(w->handle, WM_NCDESTROY, 0, 0);

    // The messages are over; from here the record leaves the lists and the manager's fields. The
    // active window is not cleared here: DestroyWindow deals with it after this returns.
    w->alive = false;
    ReleaseWindowHandle(w);
    EraseRecord(wm.live, w);
    if (w->parent) {
        if (WindowRecord* p = LiveWindow(HandleOf(w->parent))) EraseRecord(p->children, w);
    } else {
        EraseRecord(wm.topLevels, w);
    }
    ReleaseSelections(&w->dc);
    ReleaseSelections(&w->paintDc);
    ReleaseSelections(&w->windowDc);
    // The contexts only borrow the pixels, so they let go before the surface is freed.
    w->dc.surface = nullptr;
    w->paintDc.surface = nullptr;
    w->windowDc.surface = nullptr;
    if (wm.capture == HandleOf(w)) wm.capture = nullptr;
    if (wm.scrollWindow == HandleOf(w)) {
        wm.scrollWindow = nullptr;
        wm.scrollDrag = ScrollDrag::None;
    }
    if (wm.focus == HandleOf(w)) wm.focus = nullptr;
    if (wm.mainWindow == HandleOf(w)) wm.mainWindow = nullptr;
    // Messages already posted to this window must not be delivered after its end.
    std::erase_if(wm.queue, [w](const PostedMessage& m) { return m.hwnd == HandleOf(w); });
    KillWindowTimers(HandleOf(w));
    // What the window held goes now; only the small record waits in the graveyard until no
    // procedure runs, as code below may still ask whether it lives. A dialog closed inside a box's
    // loop so gives its screen-sized pixels back at once, not when the box ends.
    w->surface.reset();
    // Swapping with an empty temporary frees the storage, which clear() need not do.
    std::u16string().swap(w->title);
    std::vector<WindowRecord*>().swap(w->children);
    std::vector<BYTE>().swap(w->extra);
    wm.graveyard.push_back(w);
}

}  // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     void* param) {
    WindowManager& wm = Wm();
    ClassRecord* cls = FindClass(className);
    if (!cls) return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    WindowRecord* parentRec = LiveWindow(parent);
    // A child needs a live parent. Any other window may do without one, but a handle that is given
    // must be live.
    if (child && !parentRec) return nullptr;
    if (parent && !parentRec) return nullptr;

    auto* w = new WindowRecord;
    if (!AllocateWindowHandle(w)) {
        delete w;
        return nullptr;
    }
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // Held back until the closing ShowWindow, so the window does not count as shown while its
    // creation messages run.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->title = FromWide(windowName);
    w->instance = instance;
    w->enabled = (style & WS_DISABLED) == 0;
    w->extra.assign(cls->wc.cbWndExtra > 0 ? static_cast<std::size_t>(cls->wc.cbWndExtra) : 0, 0);
    if (child) {
        w->parent = parentRec;
        // For a child the menu argument carries the control id.
        w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
    } else {
        // A top-level's "parent" is its owner, which must itself be top-level.
        w->owner = parentRec ? TopLevelOf(parentRec) : nullptr;
        w->menu = menuOrId;
        // Only top-level windows own pixels; children are drawn into the surface of their
        // top-level.
        w->surface = std::make_unique<Surface>();
    }
    // CW_USEDEFAULT in x makes a top-level window cover the display, whatever y, width and height
    // say.
    if (!child && x == CW_USEDEFAULT) {
        w->fillsScreen = true;
        x = 0;
        y = 0;
        width = Display().widthPx;
        height = Display().heightPx;
    } else {
        // For the rest a default x also zeroes y, and a default width also zeroes height.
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
        // At the bottom, as in Win32: the first child made is the first in z-order and tab order.
        parentRec->children.insert(parentRec->children.begin(), w);
    } else {
        wm.topLevels.push_back(w);
        // The first window without an owner becomes the main one. Once that is destroyed, the next
        // such window created takes its place.
        if (!w->owner && !LiveWindow(wm.mainWindow)) wm.mainWindow = HandleOf(w);
    }

    // The fields stand in Win32 order, height before width and y before x. The style is the
    // caller's own, with WS_VISIBLE still in it.
    CREATESTRUCTW cs{
        param,      instance,  menuOrId, parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    // Zero from WM_NCCREATE, like -1 from WM_CREATE below, refuses the window: it is destroyed and
    // the caller gets null. The procedure may have destroyed it already, hence the test before
    // DestroyWindow.
    if (!SendMessageW(w->handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) || !IsLive(w)) {
        if (IsLive(w)) DestroyWindow(w->handle);
        return nullptr;
    }
    // Done before WM_CREATE, whose handler may ask for the client size or a context.
    RecalcClientRect(w);
    RefreshContexts(w);
    if (SendMessageW(w->handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || !IsLive(w)) {
        if (IsLive(w)) DestroyWindow(w->handle);
        return nullptr;
    }
    w->created = true;
    SendMessageW(w->handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(RectWidth(w->clientRect)),
                            static_cast<WORD>(RectHeight(w->clientRect))));
    if (!IsLive(w)) return nullptr;
    SendMessageW(
        w->handle, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(w->clientRect.left), static_cast<WORD>(w->clientRect.top)));
    if (!IsLive(w)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(w->handle, SW_SHOW);
    return IsLive(w) ? w->handle : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    WindowManager& wm = Wm();
    // Noted now, because the teardown clears the focus and runs procedures that can change the
    // activation.
    const bool wasActive = wm.active == HandleOf(w);
    const bool hadFocus = IsInTree(w, wm.focus);
    WindowRecord* top = TopLevelOf(w);
    if (w->visible) {
        w->visible = false;
        // The parent is told to repaint the uncovered area while w is still linked to it.
        if (w->parent) InvalidateWindow(w->parent, &w->rect, true, false);
        RefreshContexts(w);
        MarkScreenChanged();
    }
    if (hadFocus) {
        // Cleared directly and not through SetFocus; a new focus is chosen only after the tree is
        // gone.
        wm.focus = nullptr;
    }
    DestroyTree(w);
    // The second test catches a window that was activated by a procedure during its own teardown.
    // If only a child held the focus, it passes to the top-level window, provided that is still
    // alive.
    if (wasActive || wm.active == HandleOf(w)) {
        ActivateNextTopLevel(w, top == w ? w->owner : nullptr);
    } else if (hadFocus && top != w && LiveWindow(HandleOf(top))) {
        SetFocus(top->handle);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    if (LiveWindow(hwnd)) return TRUE;
    // Handles unknown here are offered to the foreign hooks, where these are installed.
    if (hwnd && ForeignHooks().isWindow && ForeignHooks().isWindow(hwnd)) return TRUE;
    return FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* p = LiveWindow(parent);
    WindowRecord* w = LiveWindow(hwnd);
    // A window is not its own child, so equality is ruled out before the tree test.
    if (!p || !w || p == w) return FALSE;
    return IsInTree(p, HandleOf(w)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    // The result is the earlier state, not success: TRUE means the window was disabled before the
    // call.
    const bool wasDisabled = !w->enabled;
    const bool now = enable != FALSE;
    // Without a change no message is sent.
    if (now != w->enabled) {
        w->enabled = now;
        if (now)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        if (!now) {
            // As Win32: a window being disabled first ends any menu or drag it runs.
            SendMessageW(w->handle, WM_CANCELMODE, 0, 0);
            // The WM_CANCELMODE handler may have destroyed the window, so w is not used until this
            // is checked.
            if (!LiveWindow(hwnd)) return wasDisabled ? TRUE : FALSE;
            // Focus and capture leave the window and its descendants before it hears WM_ENABLE.
            if (IsInTree(w, Wm().focus)) SetFocus(nullptr);
            if (Wm().capture && IsInTree(w, Wm().capture)) ReleaseCapture();
        }
        SendMessageW(w->handle, WM_ENABLE, now ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    return (w && w->enabled) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) {
        HWND p = nullptr;
        if (hwnd && ForeignHooks().getParent && ForeignHooks().getParent(hwnd, &p)) return p;
        return nullptr;
    }
    return HandleOf(w->parent ? w->parent : w->owner);
}

HWND SetParent(HWND hwnd, HWND newParent) {
    WindowRecord* w = LiveWindow(hwnd);
    WindowRecord* p = LiveWindow(newParent);
    // Only a window that already has a parent can move, and not below itself or a descendant,
    // which would close the tree into a loop.
    if (!w || !w->parent || !p || IsInTree(w, HandleOf(p))) return nullptr;
    HWND old = HandleOf(w->parent);
    EraseRecord(w->parent->children, w);
    w->parent = p;
    // The end of the list is the top of the z-order; creation inserts at the front, the bottom.
    p->children.push_back(w);
    RefreshContexts(w);
    InvalidateWindow(w, nullptr, true, true);
    MarkScreenChanged();
    return old;
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = LiveWindow(dialog);
    if (!w) return nullptr;
    // Looks at direct children only; with duplicate ids the lowest in the z-order wins.
    for (WindowRecord* c : w->children) {
        if (c->id == id) return HandleOf(c);
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    // A top-level window gives 0, since its creation argument was a menu and not an id.
    return (w && w->parent) ? w->id : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    for (WindowRecord* t : Wm().topLevels) {
        if (!t->alive) continue;
        if (className && !IS_INTRESOURCE(className) && !ClassNameIs(t->cls, className)) continue;
        // Titles must match whole, and a null title accepts any. The foreign hook is asked only
        // when no window here fits.
        if (windowName && t->title != windowName) continue;
        return HandleOf(t);
    }
    if (ForeignHooks().find) return ForeignHooks().find(className, windowName);
    return nullptr;
}

int GetWindowTextW(HWND hwnd, LPWSTR out, int maxCount) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w || !out || maxCount <= 0) return 0;
    // Asked by message, so a procedure that answers WM_GETTEXT itself decides what the caller
    // reads.
    return static_cast<int>(SendMessageW(w->handle, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                         reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLengthW(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return 0;
    return static_cast<int>(SendMessageW(w->handle, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return FALSE;
    return SendMessageW(w->handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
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
            return reinterpret_cast<LONG_PTR>(GetParent(HandleOf(w)));
        case GWL_ID:
            return w->id;
        case GWL_STYLE:
            // Widened through an unsigned type, so a style of 0x80000000 stays positive in a
            // 64-bit LONG_PTR.
            return static_cast<LONG_PTR>(static_cast<std::uint32_t>(w->style));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(static_cast<std::uint32_t>(w->exStyle));
        case GWL_USERDATA:
            return w->userData;
        default:
            break;
    }
    // Must come before the cast below: -1 as a size_t plus 8 wraps round to 7 and could pass the
    // size test.
    if (index < 0) return 0;
    // Offsets into the window extra bytes, where dialogs keep their DWLP_* slots.
    if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        // Copied bytewise, because the offset need not be aligned for a LONG_PTR.
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
    return 0;
}

LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = LiveWindow(hwnd);
    if (!w) return 0;
    // Read before the change, through the getter, so both functions agree on what an index means.
    const LONG_PTR old = GetWindowLongW(hwnd, index);
    switch (index) {
        case GWL_WNDPROC:
            w->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWL_ID:
            w->id = static_cast<int>(value);
            return old;
        case GWL_STYLE: {
            // A style write cannot show or hide the window: the WS_VISIBLE bit stays as it was,
            // whatever the value holds.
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
        // These two can be read but not changed here; nothing is written and 0 comes back.
        case GWL_HWNDPARENT:
            return 0;
        default:
            break;
    }
    if (index < 0) return 0;
    // The whole value must fit: with 16 extra bytes and an 8-byte LONG_PTR, offset 8 is the last
    // one accepted.
    if (static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
    return 0;
}

HWND GetMainWindow() {
    return LiveHandle(Wm().mainWindow);
}
