// The records behind HWND and window classes, and the window manager's state: the top-level
// z-order, focus, activation, capture, the posted-message queue and the input state. Owned by
// platform/window/records.cpp, which keeps the records alive and answers which handle names a
// live window; every file of the window manager (and the dialogs, controls and menus built on
// it) includes this. It declares no behaviour beyond the records': positions are in
// window_position.h, focus and activation in focus.h, the z-order in z_order.h, painting in
// paint.h, the queue and timers in message_loop.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/internal/device_context.h"
#include "platform/surface.h"
#include "platform/types.h"

struct ClassRecord {
    std::u16string name;  // as registered; compared without regard to case
    WNDCLASSW wc{};
};

// The vertical scroll bar's state and, while the mouse holds it, its tracking.
struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100;  // Win32's default range for a WS_VSCROLL window
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT disabledArrows = 0;  // ESB_* bits
    bool hidden = false;
};

struct WindowRecord {
    ClassRecord* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string title;
    HWND handle = nullptr;                // this window's entry in the window table
    WindowRecord* parent = nullptr;       // children only
    WindowRecord* owner = nullptr;        // top-level only
    std::vector<WindowRecord*> children;  // bottom to top
    int id = 0;                           // control id (children)
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;

    RECT rect{};        // window rectangle: parent client coordinates, or screen for top-levels
    RECT clientRect{};  // client area in the same coordinates as rect
    bool fillsScreen = false;  // created with CW_USEDEFAULT: follows the screen's size

    bool alive = true;
    bool created = false;  // WM_CREATE returned
    bool visible = false;
    bool enabled = true;

    RECT update{};  // invalid part of the client area, client coordinates; empty when valid
    bool eraseNeeded = false;
    bool ncDirty = false;  // the non-client area (border, scroll bar) needs drawing

    ScrollBarState vscroll;

    std::unique_ptr<Surface> surface;  // top-level windows: the pixels of the whole window
    DeviceContext dc;                  // GetDC's context
    DeviceContext paintDc;             // BeginPaint's context
    DeviceContext windowDc;            // GetWindowDC's: the whole window, non-client included
    bool dcTaken = false;              // GetDC was called: keep dc current through moves

    LONG_PTR userData = 0;
    std::vector<BYTE> extra;  // cbWndExtra bytes, for GetWindowLongW at offsets >= 0
};

struct PostedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    bool fromInput = false;  // posted by the input router for a key, character or the mouse
    BYTE modifiers = 0;      // then: kShiftDown, kControlDown and kAltDown as they were
};

// The modifier keys held when an input message was posted; while a procedure handles that
// message, GetKeyState answers for them as they were, as Win32's queue-synchronous key state.
constexpr BYTE kShiftDown = 1;
constexpr BYTE kControlDown = 2;
constexpr BYTE kAltDown = 4;

// Mouse tracking of a scroll bar (button held on it).
enum class ScrollDrag { None, LineUp, LineDown, PageUp, PageDown, Thumb };

// One entry of the window table. A handle is kHandleTag | generation << 16 | slot index; the
// slot's generation moves on when its window is destroyed, so an old handle to the slot stops
// naming anything, however many windows later reuse it.
struct WindowSlot {
    WindowRecord* record = nullptr;  // null while free
    std::uint16_t generation = 1;    // never 0
};

struct WindowManager {
    std::vector<WindowSlot> slots;
    std::deque<std::uint32_t> freeSlots;  // oldest freed first, so a slot rests before reuse
    std::vector<std::unique_ptr<ClassRecord>> classes;
    std::vector<WindowRecord*> live;       // every live window, creation order
    std::vector<WindowRecord*> topLevels;  // visible or not, bottom to top
    std::vector<WindowRecord*> graveyard;  // destroyed, freed when the loop next waits
    HWND mainWindow = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    std::deque<PostedMessage> queue;
    bool quitPosted = false;
    int quitCode = 0;
    int sendDepth = 0;  // procedures running; records are freed only at 0

    // Scroll-bar tracking.
    HWND scrollWindow = nullptr;
    ScrollDrag scrollDrag = ScrollDrag::None;
    int dragOffsetPx = 0;  // pointer position within the thumb

    POINT lastMouse{0, 0};
    bool mouseDown = false;
    BYTE keyDown[256] = {};      // 1 while the key is down
    BYTE keyToggled[256] = {};   // flips on each press
    bool handlingInput = false;  // the message last taken came from the input router
    BYTE handledModifiers = 0;   // and these modifiers were down when it was posted
};

WindowManager& Wm();

// Enters a new record in the window table and gives its handle; null when the table is full.
HWND AllocateWindowHandle(WindowRecord* w);
// Frees the record's table entry: from now on its handle names no window.
void ReleaseWindowHandle(WindowRecord* w);
// A live window for a handle, or null (destroyed, stale, foreign or never a window).
WindowRecord* LiveWindow(HWND hwnd);
// Whether a record (kept until the graveyard frees it) is still a live window: the test after
// sending a message, whose procedure may have destroyed it.
inline bool IsLive(const WindowRecord* w) {
    return w && LiveWindow(w->handle) == w;
}
// The handle itself when it names a live window, else null.
inline HWND LiveHandle(HWND hwnd) {
    return LiveWindow(hwnd) ? hwnd : nullptr;
}
// The handle of a record, or null for null.
inline HWND HandleOf(const WindowRecord* w) {
    return w ? w->handle : nullptr;
}
// The top-level window a window belongs to (itself for a top-level).
WindowRecord* TopLevelOf(WindowRecord* w);
// Whether hwnd is root or one of its descendants (false for null or a dead handle).
bool IsInTree(WindowRecord* root, HWND hwnd);
// Removes a record from a list of records (z-order, children, live list).
inline void EraseRecord(std::vector<WindowRecord*>& v, WindowRecord* w) {
    v.erase(std::remove(v.begin(), v.end(), w), v.end());
}
// Frees destroyed records when no procedure runs.
void CollectGraveyard();
// The hooks the running-copy link installed (all null when none).
struct ForeignWindowHooks;
const ForeignWindowHooks& ForeignHooks();
