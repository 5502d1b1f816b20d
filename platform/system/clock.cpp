// GetTickCount: milliseconds on the steady clock.
#include <chrono>

#include "platform/window.h"

DWORD GetTickCount() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
