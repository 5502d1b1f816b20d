// The compose-table cache offered to libX11 while SDL starts (see sdl_compose_cache.cpp).
#pragma once

namespace sdlscreen {

// On X11, SDL_Init opens the input method, and libX11 then reads the keyboard's compose table:
// half a megabyte of text, about 7 ms of every start, unless it finds a cache of it. Its own
// cache folder is one the user has to make, so the program offers one of its own under the
// user's cache folder, for the length of SDL_Init only: the table read is the same, a user's
// own XCOMPOSECACHE is kept, and programs started later get the environment as it was.
class ComposeCacheForInit {
  public:
    ComposeCacheForInit();
    ~ComposeCacheForInit();
    ComposeCacheForInit(const ComposeCacheForInit&) = delete;
    ComposeCacheForInit& operator=(const ComposeCacheForInit&) = delete;

  private:
    bool set_ = false;
};

}  // namespace sdlscreen
