// The interactive screen: one resizable SDL2 window whose drawable area is the handheld's
// screen. Start reading at RunOnSdlScreen.
#pragma once

#include "platform/screen_backend.h"
#include "platform/types.h"

// Changes *width x *height (window points) to what the window should be in an area of
// areaWidth x areaHeight: the display's usable area less the window's frame.
using FitWindowFn = void (*)(int* width, int* height, int areaWidth, int areaHeight);

// Starts SDL's video as RunOnSdlScreen does (the same drivers, hints and compose-table cache);
// false when no display could be opened. For the start-up benchmark; SDL_Quit ends it.
bool OpenSdlVideo();

// Opens the real window at first (its size in points, on its display, or the first display when
// that one is gone), lets fit change the size to suit the display (the window is then placed
// inside the usable area; null keeps the size), runs programMain(instance, showCommand) on it and
// closes the window again; gives programMain's exit code, or 1 (with a message on stderr) when no
// window could be opened. Only a real display (X11 or Wayland) is used unless SDL_VIDEODRIVER
// names a driver, so SDL_VIDEODRIVER=offscreen runs it without one. The screen reports the
// window's real size and display through ScreenBackend::ReportPlacement.
int RunOnSdlScreen(int (*programMain)(HINSTANCE, int), int showCommand,
                   const WindowPlacement& first, FitWindowFn fit = nullptr);
