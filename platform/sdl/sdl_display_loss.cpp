// The display's loss: Xlib's handlers for a broken connection and for requests on a window
// destroyed from outside, which only mark the loss for the loop (see internal/display_loss.h).
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>

#include "platform/sdl/internal/display_loss.h"
#include "platform/user_folders.h"

namespace sdlscreen {

volatile bool gDisplayLost = false;

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

void OnDisplayLost() {
    gDisplayLost = true;
}

// Xlib's own ending for a broken connection, and for any failed request, is exit(): the
// settings would not be saved. Its exit handler (libX11 1.7 and later) may return instead, and
// Xlib then fails every later call on that display quietly; its default handler for a broken
// connection exits before the exit handler is asked, so ours only says so. Only a libX11 that
// SDL has already loaded is used, and only where that exit handler exists, since a returning
// I/O error handler alone still ends the process.
void OnConnectionEnd(Display*, void*) {
    OnDisplayLost();
}

int ReportConnectionLost(Display*) {
    std::fprintf(stderr, "%s: the display went away; closing\n", ProgramName());
    return 0;
}

// Our one window is all we draw on: a request that names a window or drawable that no longer
// exists means it was destroyed from outside. Other failed requests are reported and ignored.
int OnRequestFailed(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        if (!gDisplayLost)
            std::fprintf(stderr, "%s: the window was destroyed; closing\n", ProgramName());
        OnDisplayLost();
    } else {
        std::fprintf(stderr, "%s: an X request failed (error %d, request %d)\n", ProgramName(),
                     error->error_code, error->request_code);
    }
    return 0;
}

}  // namespace

int WatchDisplayLoss(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr) return -1;
    using ExitHandler = void (*)(Display*, void*);
    using SetExitHandler = void (*)(Display*, ExitHandler, void*);
    using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
    using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
    auto setExit = reinterpret_cast<SetExitHandler>(dlsym(x11, "XSetIOErrorExitHandler"));
    auto setIo = reinterpret_cast<SetIoHandler>(dlsym(x11, "XSetIOErrorHandler"));
    auto setError = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
    const bool watched = setExit != nullptr && setIo != nullptr && setError != nullptr;
    if (watched) {
        setExit(info.info.x11.display, OnConnectionEnd, nullptr);
        setIo(ReportConnectionLost);
        setError(OnRequestFailed);
    }
    dlclose(x11);  // SDL keeps its own reference
    return watched ? ConnectionNumber(info.info.x11.display) : -1;
}
#else
int WatchDisplayLoss(SDL_Window*) {
    return -1;
}
#endif

}  // namespace sdlscreen
