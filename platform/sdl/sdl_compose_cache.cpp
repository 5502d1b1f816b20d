// The compose-table cache folder: the program's own below the user's cache folder, made and
// checked as the link's folder is, set in XCOMPOSECACHE for the length of SDL_Init only.
#include <cstdlib>
#include <string>

#include "platform/sdl/internal/compose_cache.h"
#include "platform/user_folders.h"

namespace sdlscreen {

ComposeCacheForInit::ComposeCacheForInit() {
    if (std::getenv("XCOMPOSECACHE") != nullptr) return;
    // libX11 writes where it is pointed: a folder someone else made or could write in first
    // (a cache folder in a shared place) is not used.
    const std::string folder = PrivateProgramFolder(UserFolder::Cache);
    const std::string dir = folder + "/compose";
    if (folder.empty() || !MakePrivateFolder(dir)) return;
    set_ = setenv("XCOMPOSECACHE", dir.c_str(), 1) == 0;
}

ComposeCacheForInit::~ComposeCacheForInit() {
    if (set_) unsetenv("XCOMPOSECACHE");
}

}  // namespace sdlscreen
