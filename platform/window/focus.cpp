// Focus, activation, capture and the foreground: which window takes keys, which top-level
// window is active, which takes the mouse, and how this process answers for the desktop's
// foreground through the screen backend and the running-copy hooks.
#include "platform/window/internal/focus.h"

#include "platform/screen_backend.h"
#include "platform/window.h"
#include "platform/window/internal/z_order.h"

namespace {

// Keeps the focus, active and capture handles in Wm() and tells windows when they change. Each
// change is stored before its messages go out, so a procedure that asks already gets the new
// answer, and state is checked again after a send because the procedure may have moved it or
// destroyed a window. SetFocus and ActivateTopLevel call each other: focusing a window first
// activates its top-level, and activating a top-level pulls the focus into it. Handles that this
// process does not know go to the foreign hooks, for the foreground calls only.
void SendFocusChange(HWND oldFocus, HWND newFocus) {
    if (oldFocus && LiveWindow(oldFocus)) {
        SendMessageW(oldFocus, WM_KILLFOCUS, reinterpret_cast<WPARAM>(newFocus), 0);
    }
    // The WM_KILLFOCUS procedure may have moved the focus on; WM_SETFOCUS would then reach a
    // window that no longer has it.
    if (newFocus && LiveWindow(newFocus) && Wm().focus == newFocus) {
        SendMessageW(newFocus, WM_SETFOCUS, reinterpret_cast<WPARAM>(oldFocus), 0);
    }
}

}  // namespace

void ActivateTopLevel(WindowRecord* w) {
    WindowManager& wm = Wm();
    HWND old = wm.active;
    // Also ends the recursion with SetFocus, which finds the top-level already active on the way
    // back.
    if (old == HandleOf(w)) return;
    wm.active = HandleOf(w);
    if (old && LiveWindow(old)) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(HandleOf(w)));
    }
    // The deactivation messages may have destroyed w or activated another window; that later
    // choice stands.
    if (w && IsLive(w) && wm.active == HandleOf(w)) {
        RaiseTopLevel(w);
        SendMessageW(w->handle, WM_NCACTIVATE, TRUE, 0);
        SendMessageW(w->handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0),
                     reinterpret_cast<LPARAM>(old));
        // Win32's default WM_ACTIVATE puts the focus on the window when it lies elsewhere.
        if (IsLive(w) && wm.active == HandleOf(w) && !IsInTree(w, wm.focus)) SetFocus(w->handle);
    }
}

void ActivateNextTopLevel(WindowRecord* w, WindowRecord* prefer) {
    // With no active window left, ActivateTopLevel sends no deactivation messages to the window
    // going away.
    Wm().active = nullptr;
    WindowRecord* next =
        (prefer && LiveWindow(HandleOf(prefer)) && prefer->visible) ? prefer : nullptr;
    if (!next) next = TopmostEnabledOther(w);
    if (next) ActivateTopLevel(next);
}

HWND SetFocus(HWND hwnd) {
    WindowManager& wm = Wm();
    HWND old = LiveHandle(wm.focus);
    if (hwnd && !LiveWindow(hwnd)) return nullptr;
    if (hwnd == old) return old;
    if (hwnd) {
        WindowRecord* top = TopLevelOf(LiveWindow(hwnd));
        if (wm.active != HandleOf(top)) {
            ActivateTopLevel(top);
            // A procedure run by the activation may have destroyed hwnd.
            if (!LiveWindow(hwnd)) return old;
        }
    }
    wm.focus = hwnd;
    SendFocusChange(old, hwnd);
    return old;
}

HWND GetFocus() {
    return LiveHandle(Wm().focus);
}

HWND SetActiveWindow(HWND hwnd) {
    WindowRecord* w = LiveWindow(hwnd);
    HWND old = LiveHandle(Wm().active);
    if (!w) return nullptr;
    ActivateTopLevel(TopLevelOf(w));
    return old;
}

HWND GetActiveWindow() {
    return LiveHandle(Wm().active);
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!LiveWindow(hwnd)) {
        if (hwnd && ForeignHooks().setForeground)
            return ForeignHooks().setForeground(hwnd) ? TRUE : FALSE;
        return FALSE;
    }
    // Activation comes first, so the right window is already on top of this process's stack when
    // the backend raises the screen.
    SetActiveWindow(hwnd);
    GetScreenBackend()->Raise();
    return TRUE;
}

HWND GetForegroundWindow() {
    if (GetScreenBackend()->HasFocus()) {
        // Having the backend's focus is not enough: with no live active window the question still
        // goes to the hook.
        if (HWND local = LiveHandle(Wm().active)) return local;
    }
    HWND foreign = nullptr;
    if (ForeignHooks().getForeground && ForeignHooks().getForeground(&foreign)) return foreign;
    return nullptr;
}

HWND SetCapture(HWND hwnd) {
    HWND old = LiveHandle(Wm().capture);
    // A dead or null handle leaves no capture at all.
    Wm().capture = LiveHandle(hwnd);
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old = LiveHandle(Wm().capture);
    Wm().capture = nullptr;
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return LiveHandle(Wm().capture);
}
