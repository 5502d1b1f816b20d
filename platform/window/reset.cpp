// ResetPlatform: the window manager, the loop and the display back to their start-up state.
#include "platform/reset.h"

#include <utility>

#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/system/internal/sys_colours.h"
#include "platform/window.h"
#include "platform/window/internal/message_loop.h"
#include "platform/window/internal/window_record.h"

void ResetPlatform() {
    WindowManager& wm = Wm();
    while (!wm.topLevels.empty()) DestroyWindow(wm.topLevels.back()->handle);
    CollectGraveyard();
    // A fresh state record, keeping what outlives a session: the classes, and the table whose
    // generations keep old handles dead.
    WindowManager fresh;
    fresh.classes = std::move(wm.classes);
    fresh.slots = std::move(wm.slots);
    fresh.freeSlots = std::move(wm.freeSlots);
    fresh.graveyard = std::move(wm.graveyard);
    wm = std::move(fresh);
    ResetMessageLoop();
    SetScreenBackend(nullptr);
    SetScreenSize(240, 320);
    ResetSysColours();
}

void FreeDestroyedWindows() {
    CollectGraveyard();
}
