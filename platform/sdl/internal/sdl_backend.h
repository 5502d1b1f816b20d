// The SDL screen's record, shared by the files that make it up, one per concern: the window
// (sdl_window.cpp), presenting (sdl_framebuffer.cpp), event translation (sdl_events.cpp), the
// wait (sdl_wait.cpp), video start (sdl_video.cpp) and the loss of the display
// (sdl_display_loss.cpp). RunOnSdlScreen (sdl_screen.cpp) makes one for the program's run.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/screen_backend.h"
#include "platform/sdl/internal/display_loss.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/types.h"

namespace sdlscreen {

constexpr int kBaseDpi = 96;

class SdlScreen final : public ScreenBackend {
  public:
    ~SdlScreen() override;
    bool Open(const WindowPlacement& first, FitWindowFn fit);
    void FitIntoDisplay(int width, int height, FitWindowFn fit);
    void FitOnceFramed();
    bool ReportPlacement(WindowPlacement* placement) const override;
    void Present(const Surface& composed, const RECT& dirty) override;
    bool LendPicture(PixelTarget* target) override;
    void PresentLent(const RECT& dirty) override;
    void WaitForInput(int timeoutMs, const int* fds, int fdCount) override;
    int Dpi() const override { return dpi_; }
    bool HasFocus() const override { return focused_; }
    void Raise() override {
        if (!gDisplayLost) SDL_RaiseWindow(window_);
    }
    void SetClipboardText(const std::string& utf8) override {
        if (!gDisplayLost) SDL_SetClipboardText(utf8.c_str());
    }
    std::string ClipboardText() override {
        if (gDisplayLost) return "";
        char* text = SDL_GetClipboardText();  // an empty string, never null, when there is none
        std::string out = text != nullptr ? text : "";
        SDL_free(text);
        return out;
    }
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }

  private:
    bool HandlePending();
    void HandleEvent(const SDL_Event& e);
    void ReadDrawableSize();
    void NotePlacement() const;
    void ShowFirstTime();
    void SendToScreen(SDL_Surface* target, RECT area);
    void ShowSurface();
    void SyncTitle();
    void SyncIcon(HWND main);
    bool StartWaiting();  // chooses the wait the driver allows; false when it cannot be had
    void StopWaiting();
    void WaitNative(int timeoutMs, const int* fds, int fdCount);
    void WaitPolling(int timeoutMs, const int* fds, int fdCount);
    int ToScreenX(int x) const { return static_cast<int>(x * scaleX_); }
    int ToScreenY(int y) const { return static_cast<int>(y * scaleY_); }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // the window surface last drawn into (SDL owns it)
    bool shown_ = false;
    FitWindowFn fit_ = nullptr;  // the program's fit, again once the desktop's frame is known
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    float scaleX_ = 1.0f;  // drawable pixels per window point
    float scaleY_ = 1.0f;
    int dpi_ = kBaseDpi;
    int mouseX_ = 0;  // last pointer position, screen pixels
    int mouseY_ = 0;
    bool nativeWait_ = true;
    bool focused_ = true;         // until the desktop says otherwise
    bool displayClosed_ = false;  // the close that followed the display's loss was sent
    int wakeFd_ = -1;
    int connectionFd_ = -1;  // the X server's socket, waited on directly
    std::string title_;
    HICON icon_ = nullptr;  // the main window's class icon last shown by the desktop
    // Where the window was after the last window event: still known once the desktop has taken
    // the window away (closed from outside, the session's end), when SDL may not be asked.
    mutable WindowPlacement placement_;
};

}  // namespace sdlscreen
