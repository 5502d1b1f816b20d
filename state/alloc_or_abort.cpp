// AllocOrAbort: malloc, and on failure the message and the program's orderly shut-down.
#include "state/alloc_or_abort.h"

#include <cstdlib>

#include "platform/api.h"

namespace {

void (*gOutOfMemoryShutDown)() = nullptr;

}  // namespace

void SetOutOfMemoryShutDown(void (*shutDown)()) {
    gOutOfMemoryShutDown = shutDown;
}

void* AllocOrAbort(std::size_t byteCount) {
    void* block = std::malloc(byteCount);
    if (block) return block;
    MessageBoxW(nullptr, u"There is not enough memory, aborting", u"Error", MB_ICONERROR);
    if (gOutOfMemoryShutDown) gOutOfMemoryShutDown();
    return nullptr;
}
