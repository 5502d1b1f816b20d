// The records behind HWND and window classes, and the window manager's state: the top-level
// z-order, focus, activation, capture and the posted-message queue. Shared by the files of
// platform/window/ and platform/screen/; nothing outside the layer includes it.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal/device_context.h"
#include "platform/internal/surface.h"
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
    HWND parent = nullptr;       // children only
    HWND owner = nullptr;        // top-level only
    std::vector<HWND> children;  // bottom to top
    int id = 0;                  // control id (children)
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
    std::vector<BYTE> extra;              // cbWndExtra bytes, for GetWindowLongW at offsets >= 0
    LONG_PTR dialogWords[3] = {0, 0, 0};  // DWL_MSGRESULT, DWL_DLGPROC, DWL_USER
};

struct PostedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

// Mouse tracking of a scroll bar (button held on it).
enum class ScrollDrag { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct WindowManager {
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

    int screenWidth = 240;
    int screenHeight = 320;
    unsigned long long drawGeneration = 1;  // bumped by every change the screen must show
    unsigned long long presentedGeneration = 0;

    // Scroll-bar tracking.
    HWND scrollWindow = nullptr;
    ScrollDrag scrollDrag = ScrollDrag::None;
    int dragOffsetPx = 0;  // pointer position within the thumb

    POINT lastMouse{0, 0};
    bool mouseDown = false;
    BYTE keyDown[256] = {};     // 1 while the key is down
    BYTE keyToggled[256] = {};  // flips on each press
};

WindowManager& Wm();

// A live window for a handle, or null (destroyed or never a window).
WindowRecord* LiveWindow(HWND hwnd);
// The top-level window a window belongs to (itself for a top-level).
WindowRecord* TopLevelOf(WindowRecord* w);
// The window's client origin in its top-level surface's coordinates.
POINT ClientOriginInSurface(WindowRecord* w);
// The client area that is visible, in surface coordinates (clipped by every ancestor); empty
// when the window or an ancestor is hidden.
RECT VisibleClientInSurface(WindowRecord* w);
// The client origin in screen coordinates.
POINT ClientOriginOnScreen(WindowRecord* w);
// Recomputes the origin and clip of the window's contexts, and of its children's.
void RefreshContexts(WindowRecord* w);
// Marks the screen as changed.
inline void MarkScreenChanged() {
    ++Wm().drawGeneration;
}
// Invalidates (client coordinates; null: all) and, when erase, asks for WM_ERASEBKGND.
void InvalidateWindow(WindowRecord* w, const RECT* rect, bool erase, bool children);
// Recomputes the client rectangle through WM_NCCALCSIZE.
void RecalcClientRect(WindowRecord* w);
// Draws the non-client area now (WM_NCPAINT).
void PaintNonClient(WindowRecord* w);
// Brings a top-level window (and the windows it owns) to the top of the z-order.
void RaiseTopLevel(WindowRecord* w);
// The window with an invalid region to paint next, or null.
WindowRecord* NextWindowToPaint();
// Frees destroyed records when no procedure runs.
void CollectGraveyard();
// Resizes the windows that fill the screen.
void FitWindowsToScreen();
// The clock timers run on, in milliseconds; tests put a clock of their own in (null restores
// the steady clock).
void SetTimerClock(long long (*nowMs)());
// Drops the timers of a window being destroyed.
void KillWindowTimers(HWND hwnd);
// Composes and presents the screen when something changed since the last time.
void PresentIfChanged();
// The hooks the running-copy link installed (all null when none).
struct ForeignWindowHooks;
const ForeignWindowHooks& ForeignHooks();

// Scroll bar geometry within the window rectangle (window coordinates, origin at rect's
// top-left): the strip, both arrows and the thumb.
struct ScrollBarLayout {
    RECT strip, upArrow, downArrow, track, thumb;
    bool visible;
};
ScrollBarLayout LayoutScrollBar(WindowRecord* w);
void DrawScrollBar(WindowRecord* w);
// The scroll bar's mouse handling, called by DefWindowProcW and the input router.
void ScrollBarMouseDown(WindowRecord* w, POINT windowPt);
void ScrollBarMouseMove(POINT screenPt);
void ScrollBarMouseUp(POINT screenPt);
