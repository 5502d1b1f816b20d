// The interactive screen: one resizable SDL2 window whose drawable area is the handheld's
// screen. Start reading at RunOnSdlScreen.
#pragma once

#include "platform/types.h"

// The first size of the real window, in window points: $PELMORA_WINDOW_SIZE as "WIDTHxHEIGHT",
// or a portrait 480x800 when unset or unreadable.
constexpr int kDefaultWindowWidth = 480;
constexpr int kDefaultWindowHeight = 800;

// Opens the real window, runs programMain(instance, showCommand) on it and closes the window
// again; gives programMain's exit code, or 1 (with a message on stderr) when no window could be
// opened. Only a real display (X11 or Wayland) is used unless SDL_VIDEODRIVER names a driver,
// so SDL_VIDEODRIVER=offscreen runs it without one.
int RunOnSdlScreen(int (*programMain)(HINSTANCE, int), int showCommand);
