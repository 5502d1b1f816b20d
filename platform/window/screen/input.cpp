// Input from the screen backend, in screen coordinates: keys and characters to the focus
// window, mouse input to the window under the pointer (or the capture, or the scroll bar being
// dragged), resize and close. Input to a disabled window is dropped.
#include <cstdlib>

#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/window.h"
#include "platform/window/internal/scroll_bar.h"
#include "platform/window/internal/window_position.h"
#include "platform/window/internal/z_order.h"

namespace {

constexpr DWORD kDoubleClickMs = 500;  // Win32's default double-click time

// Disabled itself or inside a disabled window (a modal dialog's owner).
bool Blocked(WindowRecord* w) {
    for (; w; w = w->parent) {
        if (!w->enabled) return true;
    }
    return false;
}

HWND KeyTarget() {
    WindowManager& wm = Wm();
    HWND t = LiveHandle(wm.focus);
    if (!t) t = LiveHandle(wm.active);
    if (!t || Blocked(LiveWindow(t))) return nullptr;
    return t;
}

BYTE LiveModifiers() {
    const WindowManager& wm = Wm();
    auto down = [&](UINT a, UINT b, UINT c) {
        return wm.keyDown[a] || wm.keyDown[b] || wm.keyDown[c];
    };
    return static_cast<BYTE>((down(VK_SHIFT, VK_LSHIFT, VK_RSHIFT) ? kShiftDown : 0) |
                             (down(VK_CONTROL, VK_LCONTROL, VK_RCONTROL) ? kControlDown : 0) |
                             (down(VK_MENU, VK_LMENU, VK_RMENU) ? kAltDown : 0));
}

// Posts an input message stamped with the modifiers held now (see GetKeyState).
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& queue = Wm().queue;
    if (!PostMessageW(hwnd, msg, wParam, lParam) || queue.empty()) return;
    PostedMessage& m = queue.back();
    if (m.hwnd != hwnd || m.message != msg) return;
    m.fromInput = true;
    m.modifiers = LiveModifiers();
}

LPARAM ScreenLParam(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

LPARAM ClientLParam(WindowRecord* w, int x, int y) {
    POINT p{x, y};
    ScreenToClient(w->handle, &p);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// A second press on the same window of a CS_DBLCLKS class, soon and near the first, is a
// double click; the press after it starts again.
bool IsDoubleClick(WindowRecord* w, int x, int y) {
    static HWND lastWindow = nullptr;
    static DWORD lastMs = 0;
    static POINT lastAt{0, 0};
    const DWORD now = GetTickCount();
    const bool dbl = (w->cls->wc.style & CS_DBLCLKS) && w->handle == lastWindow &&
                     now - lastMs <= kDoubleClickMs &&
                     std::abs(x - lastAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                     std::abs(y - lastAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    lastWindow = dbl ? nullptr : w->handle;
    lastMs = now;
    lastAt = POINT{x, y};
    return dbl;
}

// Posts a mouse message to the window under the point: client or non-client by hit test.
void PostMouse(UINT clientMsg, UINT ncMsg, int x, int y, WPARAM keys) {
    WindowManager& wm = Wm();
    if (WindowRecord* cap = LiveWindow(wm.capture)) {
        PostInput(cap->handle, clientMsg, keys, ClientLParam(cap, x, y));
        return;
    }
    WindowRecord* w = LiveWindow(WindowFromPoint(POINT{x, y}));
    if (!w) return;
    // A disabled child passes the mouse to its parent; a disabled top-level drops it.
    while (w && !w->enabled && w->parent) w = w->parent;
    if (!w || Blocked(w)) return;
    if (clientMsg == WM_LBUTTONDOWN) {
        WindowRecord* top = TopLevelOf(w);
        if (wm.active != HandleOf(top)) SetActiveWindow(top->handle);
        if (!IsLive(w)) return;
    }
    LRESULT hit = SendMessageW(w->handle, WM_NCHITTEST, 0, ScreenLParam(x, y));
    // A window transparent to the mouse (a static without SS_NOTIFY) lets it reach its parent.
    while (hit == HTTRANSPARENT && IsLive(w) && w->parent && !Blocked(w->parent)) {
        w = w->parent;
        hit = SendMessageW(w->handle, WM_NCHITTEST, 0, ScreenLParam(x, y));
    }
    if (!IsLive(w)) return;
    if (clientMsg == WM_LBUTTONDOWN && hit == HTCLIENT && IsDoubleClick(w, x, y)) {
        clientMsg = WM_LBUTTONDBLCLK;
    }
    if (hit == HTCLIENT) {
        // Moves pile up faster than a program reads them; only the latest one matters.
        if (clientMsg == WM_MOUSEMOVE && !wm.queue.empty() && wm.queue.back().hwnd == HandleOf(w) &&
            wm.queue.back().message == WM_MOUSEMOVE) {
            wm.queue.back().wParam = keys;
            wm.queue.back().lParam = ClientLParam(w, x, y);
            return;
        }
        PostInput(w->handle, clientMsg, keys, ClientLParam(w, x, y));
    } else if (hit != HTNOWHERE && hit != HTTRANSPARENT) {
        PostInput(w->handle, ncMsg, static_cast<WPARAM>(hit), ScreenLParam(x, y));
    }
}

}  // namespace

void InjectKey(UINT vk, bool down) {
    WindowManager& wm = Wm();
    bool wasDown = false;
    if (vk < 256) {
        wasDown = wm.keyDown[vk] != 0;
        if (down && !wasDown) wm.keyToggled[vk] ^= 1;
        wm.keyDown[vk] = down ? 1 : 0;
    }
    HWND t = KeyTarget();
    if (!t) return;
    // Repeat count 1; bit 30 is the previous state (set for auto-repeat), bit 31 the release,
    // bit 29 Alt held. Keys with Alt held, Alt itself and F10 are system keys, as in Win32.
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool system = alt || vk == VK_F10 || vk == VK_MENU;
    LPARAM lp =
        down ? static_cast<LPARAM>(wasDown ? 0x40000001u : 1u) : static_cast<LPARAM>(0xC0000001u);
    if (alt) lp |= 0x20000000;
    const UINT msg = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    PostInput(t, msg, vk, lp);
}

void InjectChar(WCHAR ch) {
    HWND t = KeyTarget();
    if (t) PostInput(t, WM_CHAR, ch, 1);
}

void InjectMouseButton(bool down, int x, int y) {
    WindowManager& wm = Wm();
    wm.lastMouse = POINT{x, y};
    wm.mouseDown = down;
    wm.keyDown[VK_LBUTTON] = down ? 1 : 0;
    if (wm.scrollWindow) {
        if (!down) ScrollBarMouseUp(POINT{x, y});
        return;
    }
    if (down) {
        PostMouse(WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, x, y, MK_LBUTTON);
    } else {
        PostMouse(WM_LBUTTONUP, WM_NCLBUTTONUP, x, y, 0);
    }
}

void InjectMouseMove(int x, int y) {
    WindowManager& wm = Wm();
    wm.lastMouse = POINT{x, y};
    if (wm.scrollWindow) {
        ScrollBarMouseMove(POINT{x, y});
        return;
    }
    PostMouse(WM_MOUSEMOVE, WM_NCMOUSEMOVE, x, y, wm.mouseDown ? MK_LBUTTON : 0);
}

void InjectWheel(int delta, int x, int y) {
    WindowRecord* w = LiveWindow(WindowFromPoint(POINT{x, y}));
    if (!w) w = LiveWindow(KeyTarget());
    if (!w || Blocked(w)) return;
    // The low word carries the buttons and modifiers held, as Win32's does (Ctrl+wheel zooms).
    const BYTE held = LiveModifiers();
    const WORD keys =
        static_cast<WORD>((Wm().mouseDown ? MK_LBUTTON : 0) | ((held & kShiftDown) ? MK_SHIFT : 0) |
                          ((held & kControlDown) ? MK_CONTROL : 0));
    PostInput(w->handle, WM_MOUSEWHEEL,
              MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta))), ScreenLParam(x, y));
}

void InjectResize(int width, int height) {
    SetScreenSize(width, height);
    FitWindowsToScreen();
}

void InjectClose() {
    if (HWND main = GetMainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
}

short GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    const WindowManager& wm = Wm();
    bool down = wm.keyDown[vk] != 0;
    // While an input message is handled, the side-less modifiers are as they were when it came,
    // so a Ctrl+C handled after Ctrl went up is still Ctrl+C.
    if (wm.handlingInput && (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)) {
        const BYTE bit = vk == VK_SHIFT ? kShiftDown : vk == VK_CONTROL ? kControlDown : kAltDown;
        return static_cast<short>(((wm.handledModifiers & bit) ? 0x8000 : 0) |
                                  (wm.keyToggled[vk] & 1));
    }
    // The side-less modifiers are down when either side is.
    if (vk == VK_SHIFT) down |= wm.keyDown[VK_LSHIFT] || wm.keyDown[VK_RSHIFT];
    if (vk == VK_CONTROL) down |= wm.keyDown[VK_LCONTROL] || wm.keyDown[VK_RCONTROL];
    if (vk == VK_MENU) down |= wm.keyDown[VK_LMENU] || wm.keyDown[VK_RMENU];
    return static_cast<short>((down ? 0x8000 : 0) | (wm.keyToggled[vk] & 1));
}
