// Starting SDL's video: the drivers that may be used, the hints the program runs under, and the
// compose-table cache and the session bus for the length of SDL_Init.
#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/internal/compose_cache.h"
#include "platform/sdl/internal/session_bus.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/text.h"

using sdlscreen::ComposeCacheForInit;
using sdlscreen::SessionBusForInit;

// Opens SDL's video. Without SDL_VIDEODRIVER only a real display will do: SDL would otherwise
// fall back to its invisible drivers and the program would run where nobody sees it.
bool OpenSdlVideo() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen == nullptr || *chosen == 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // A reader does not keep the screen awake (that is a session-bus call).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A click that gives the window the focus is a click like any other, as on Win32; SDL
    // would drop one that comes within moments of the focus, so a tap on an unfocused window
    // did nothing.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The end signals are the program's own (PlatformCloseOnEndSignals), for all four alike.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        ComposeCacheForInit composeCache;
        SessionBusForInit sessionBus;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    }
    // The window surface would otherwise be a texture of a GPU renderer. Wayland has no other
    // kind of window surface, so it keeps SDL's choice there.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    } else {
        // The window's decorations are drawn by a library that uses fontconfig as well.
        ShareFontconfigWithOtherLibraries();
    }
    return true;
}
