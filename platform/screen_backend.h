// The seam between the window layer and a real or headless screen. The layer composes the
// top-level surfaces into one screen image and hands it to the backend when the loop goes
// idle; the backend feeds input back through the Inject* calls, in screen coordinates.
#pragma once

#include <string>

#include "platform/surface.h"
#include "platform/types.h"

// A real window on the desktop: its size in window points and the display it is on.
struct WindowPlacement {
    int width = 0;
    int height = 0;
    int display = 0;
};

class ScreenBackend {
  public:
    virtual ~ScreenBackend() = default;
    // The composed screen; dirty is the part that changed since the last Present.
    virtual void Present(const Surface& composed, const RECT& dirty) = 0;
    // A backend whose own picture already has the layer's pixel form may lend it: the screen is
    // then composed straight into it and handed back through PresentLent, so no second
    // screen-sized image is kept. False (the default) has the layer compose into its own image
    // and call Present.
    // Where the only window on the screen fills it, it is drawn straight into the lent picture,
    // and PresentLent gets only the part that changed. A backend whose lent picture is about to
    // go away (its window resized) calls ReclaimLentPicture first.
    virtual bool LendPicture(PixelTarget*) { return false; }
    virtual void PresentLent(const RECT&) {}
    // Blocks until input arrives, one of fds is readable or timeoutMs passes (-1: no limit).
    // The layer calls it only when its queue is empty and nothing needs painting, so a
    // backend that plays scripted input takes each step here.
    virtual void WaitForInput(int timeoutMs, const int* fds, int fdCount) = 0;
    virtual int Dpi() const { return 96; }
    // Whether the screen has the desktop's keyboard focus; while it has not, this process has
    // no foreground window. A screen of its own (headless) always has it.
    virtual bool HasFocus() const { return true; }
    // Asks the desktop to bring the screen to the front (SetForegroundWindow).
    virtual void Raise() {}
    // One line for the person or program watching (message boxes, opened addresses).
    virtual void Announce(const char* utf8Line);
    // The desktop's clipboard, as UTF-8 text (the edit control's cut, copy and paste). The
    // built-in and headless screens keep a clipboard of this process.
    virtual void SetClipboardText(const std::string& utf8);
    virtual std::string ClipboardText();
    // Whether an address handed to the shell (ShellExecuteExW) starts the desktop's opener; a
    // screen played by a script only announces it, unless its driver was asked to open it.
    virtual bool StartsOpeners() const { return true; }
    // Where the real window is (or was last seen, once the desktop has taken it away); false
    // for a screen with no window on a desktop.
    virtual bool ReportPlacement(WindowPlacement*) const { return false; }
};

// Installs the backend (not owned; null restores the built-in one, which presents nowhere and
// waits only on watched descriptors). The screen keeps its size; see SetScreenSize.
void SetScreenBackend(ScreenBackend* backend);
ScreenBackend* GetScreenBackend();
// Gives a window drawn straight into the backend's lent picture memory of its own again, with
// the picture's contents (see LendPicture). SetScreenBackend does so too.
void ReclaimLentPicture();
// Sets the screen size without sending anything (before windows exist); later changes come
// through InjectResize.
void SetScreenSize(int width, int height);
// Composes now and gives the composed screen (screenshots, tests). The image is the layer's own,
// made on the first call, also where the backend lends its picture for presenting.
const Surface& ComposeScreen();

// Input from the backend. Keys go to the focus window (or the active window), characters as
// WM_CHAR; mouse input to the window under the pointer in its client coordinates, or to the
// capture; input to a disabled window (one a modal dialog has disabled) is dropped.
void InjectKey(UINT vk, bool down);
void InjectChar(WCHAR ch);
void InjectMouseButton(bool down, int x, int y);
void InjectMouseMove(int x, int y);
void InjectWheel(int delta, int x, int y);
// Resizes the screen; windows that fill it follow, with WM_SIZE.
void InjectResize(int width, int height);
void InjectClose();  // WM_CLOSE to the main window
// The main window: the first unowned top-level window created while none existed.
HWND GetMainWindow();

// Descriptors the loop waits on besides the screen (the running-copy socket). onReadable runs
// from GetMessageW/PeekMessageW when the descriptor is readable. Gives an id > 0, or 0.
int PlatformWatchFd(int fd, void (*onReadable)(void* ctx), void* ctx);
void PlatformUnwatchFd(int id);

// Makes SIGHUP, SIGINT, SIGQUIT and SIGTERM end the program as the close box does (InjectClose,
// so WM_CLOSE to the main window), taken by the loop through a watched pipe: nothing runs in the
// handler. Call once at start, and again after ResetPlatform; false when the pipe, the watch or
// a handler could not be set up.
bool PlatformCloseOnEndSignals();

// Prints one line for whoever drives the program (see ScreenBackend::Announce).
void PlatformAnnounce(const char* utf8Line);
