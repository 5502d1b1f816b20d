// The SDL2 backend of the screen seam: presents the composed screen in a real window and turns
// SDL's events into the layer's input. The loop waits inside WaitForInput; nothing here spins.
// The screen's concerns have a file each: the window (sdl_window.cpp), presenting
// (sdl_framebuffer.cpp), events (sdl_events.cpp), the wait (sdl_wait.cpp), video start
// (sdl_video.cpp), the compose-table cache (sdl_compose_cache.cpp), the session bus
// (sdl_session_bus.cpp) and the display's loss (sdl_display_loss.cpp).
#include "platform/sdl/sdl_screen.h"

#include <SDL.h>

#include <cstdio>

#include "platform/reset.h"
#include "platform/resources.h"
#include "platform/screen_backend.h"
#include "platform/sdl/internal/sdl_backend.h"
#include "platform/user_folders.h"

namespace sdlscreen {

SdlScreen::~SdlScreen() {
    StopWaiting();
    if (gDisplayLost) return;  // every call would reach the broken connection
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

}  // namespace sdlscreen

using sdlscreen::SdlScreen;

int RunOnSdlScreen(int (*programMain)(HINSTANCE, int), int showCommand,
                   const WindowPlacement& first, FitWindowFn fit) {
    if (!OpenSdlVideo()) {
        std::fprintf(stderr, "%s: no display could be opened (%s)\n", ProgramName(),
                     SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SdlScreen screen;
    if (!screen.Open(first, fit)) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", ProgramName(), SDL_GetError());
        return 1;
    }
    SetScreenSize(screen.DrawableWidth(), screen.DrawableHeight());
    SetScreenBackend(&screen);
    const int code = programMain(GetModuleHandleW(nullptr), showCommand);
    FreeDestroyedWindows();
    SetScreenBackend(nullptr);
    return code;
}
