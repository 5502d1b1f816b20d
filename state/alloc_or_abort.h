// The allocator of last resort, for the paths that cannot go on without memory (the settings'
// registry readers, the index and the search). It lives below the subsystems that use it; the
// shut-down it runs on failure is the shell's, handed in at start-up.
#pragma once

#include <cstddef>

// malloc, or on failure the "not enough memory" message, the shut-down handed in (when there
// is one) and null.
void* AllocOrAbort(std::size_t byteCount);

// The shut-down AllocOrAbort runs when memory runs out (the shell's ShutDown); null for none.
void SetOutOfMemoryShutDown(void (*shutDown)());
