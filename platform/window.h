// Windows and messages: classes, creation and destruction, geometry, focus and activation,
// the message queue and loop, and painting. Win32 meanings; where this layer differs on purpose,
// the declaration says so. One thread only.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Classes. Registering a name twice fails (0); class names compare without regard to case.
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* out);

// Creation runs WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (-1 destroys and gives null), then
// WM_SIZE and WM_MOVE, then shows the window when WS_VISIBLE is set. A top-level window (no
// WS_CHILD) created with CW_USEDEFAULT for x fills the screen and follows its size.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                     void* param);
inline HWND CreateWindowW(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                          void* param) {
    return CreateWindowExW(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                           instance, param);
}
// Owned top-level windows are destroyed first, then WM_DESTROY goes to the window and then to
// its children (parent first), WM_NCDESTROY last. The handle stays safe to pass to any call
// (it fails) until the loop next waits.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

BOOL ShowWindow(HWND hwnd, int cmdShow);    // gives whether it was visible before
BOOL IsWindowVisible(HWND hwnd);            // the window and all its ancestors
BOOL UpdateWindow(HWND hwnd);               // sends WM_PAINT now when the window is invalid
BOOL EnableWindow(HWND hwnd, BOOL enable);  // gives whether it was disabled before
BOOL IsWindowEnabled(HWND hwnd);

// Positions are in the parent's client coordinates for children and in screen coordinates for
// top-level windows. WM_WINDOWPOSCHANGED carries the WINDOWPOS; WM_MOVE and WM_SIZE follow it
// even when the procedure does not pass WM_WINDOWPOSCHANGED on (unlike Win32, so a procedure
// that handles it alone still learns its new size).
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetClientRect(HWND hwnd, RECT* out);  // left and top are 0
BOOL GetWindowRect(HWND hwnd, RECT* out);  // screen coordinates
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL ScreenToClient(HWND hwnd, POINT* pt);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

HWND GetParent(HWND hwnd);  // the parent of a child, the owner of a top-level window
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND WindowFromPoint(POINT screenPt);
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);
// Searches this process's top-level windows; either argument may be null (matches any).
// A hook lets the running-copy link answer for another process (see SetFindWindowHook).
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName);
int GetClassNameW(HWND hwnd, LPWSTR out, int maxCount);

int GetWindowTextW(HWND hwnd, LPWSTR out, int maxCount);
int GetWindowTextLengthW(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
// GWL_* indices, or byte offsets into the class's cbWndExtra bytes (a dialog's DWLP_* slots);
// an offset whose pointer-sized value does not fit in those bytes reads 0 and stores nothing.
LONG_PTR GetWindowLongW(HWND hwnd, int index);
LONG_PTR SetWindowLongW(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    return GetWindowLongW(hwnd, index);
}
inline LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    return SetWindowLongW(hwnd, index, value);
}

// Focus and activation (within this process). A top-level window is activated when shown,
// brought to the top of the z-order, and given the keyboard focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The state of a key as the screen last reported it: the high bit (result < 0) while it is
// down, the low bit toggled by each press. VK_LBUTTON follows the left mouse button. While a
// procedure handles a key, character or mouse message from the screen, VK_SHIFT, VK_CONTROL
// and VK_MENU read as they were when that message came, as Win32 keeps them with the queue.
short GetKeyState(int vk);

int GetSystemMetrics(int index);
// The dpi that default text and the layer's own drawing are sized for: the screen's, raised to
// 96 times the drawing scale of the command bar, menus and scroll bars when that is larger (a
// phone-sized screen at 96 dpi draws them at 2x), so text at the default size keeps pace with
// the chrome around it. Win32 gives the system's dpi; here it follows the one screen.
UINT GetDpiForSystem();
DWORD GetSysColor(int index);
// The brush of a system colour; it follows the colour when SetSysColors changes it.
HBRUSH GetSysColorBrush(int index);
// Sets count system colours (elements[i] to values[i]); every top-level window then hears
// WM_SYSCOLORCHANGE and is drawn again. FALSE when an element is not a known colour (the known
// ones are still set).
BOOL SetSysColors(int count, const int* elements, const COLORREF* values);
DWORD GetTickCount();

// Messages. SendMessageW calls the procedure directly (re-entry allowed); PostMessageW queues.
// GetMessageW takes posted messages first, then WM_QUIT once the queue is empty after
// PostQuitMessage, then WM_PAINT for an invalid window; with nothing to do it presents the
// composed screen and waits for input (see platform/screen_backend.h). The hwnd and range
// filters are honoured for posted messages only.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GetMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR for the keys that carry a character but come only as key presses from the
// screen (Backspace, Tab, Enter, Escape); typed text arrives as WM_CHAR by itself.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
void PostQuitMessage(int exitCode);
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Timers: WM_TIMER comes after posted messages and paints, once per due timer; with proc set,
// DispatchMessageW calls it instead of the window procedure. A null hwnd gets a fresh id.
// Destroying the window kills its timers.
using TIMERPROC = void (*)(HWND hwnd, UINT msg, UINT_PTR id, DWORD tickMs);
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// WM_CLOSE destroys; WM_ERASEBKGND fills with the class brush; WM_PAINT validates; the mouse
// wheel over a WS_VSCROLL window becomes WM_VSCROLL line steps (one per 40 units of delta, so
// a wheel notch moves three lines); the non-client area (border, vertical scroll bar) is
// measured, hit-tested, drawn and tracked here.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Painting. The update region is kept as its bounding rectangle.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // null hwnd: every window
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// One context per window, valid for the window's life; drawing through it at any time reaches
// the screen when the loop next goes idle. ReleaseDC restores the default objects' state only
// in the sense that it is harmless: the context stays usable.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// The whole window, non-client area included (origin at the window's top-left corner): for
// procedures that draw their own frame or caption in WM_NCPAINT.
HDC GetWindowDC(HWND hwnd);
HWND WindowFromDC(HDC hdc);

// Rectangle helpers.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT pt);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// Windows of another process. The running-copy link installs these; each is asked only when the
// handle (or the search) matches no window of this process, and answers false when the handle
// is none of its own either. Null members are skipped.
struct ForeignWindowHooks {
    HWND (*find)(LPCWSTR className, LPCWSTR windowName);
    bool (*send)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool (*post)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool (*getParent)(HWND hwnd, HWND* parent);
    bool (*setForeground)(HWND hwnd);
    bool (*isWindow)(HWND hwnd);
    // Asked when this process has no foreground window of its own (a new copy asks the
    // running copy which of its windows is in front); false: no answer.
    bool (*getForeground)(HWND* out);
};
void SetForeignWindowHooks(const ForeignWindowHooks* hooks);  // copied; null removes them
