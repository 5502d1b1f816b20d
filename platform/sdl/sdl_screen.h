// The interactive screen: one resizable SDL2 window whose drawable area is the handheld's
// screen. Start reading at RunOnSdlScreen.
#pragma once

#include "platform/types.h"

// The first size of the real window, in window points: $PELMORA_WINDOW_SIZE as "WIDTHxHEIGHT",
// or a portrait 480x800 when unset or unreadable (an unreadable one is reported on stderr).
// Either way the window is then fitted inside the display's usable area.
constexpr int kDefaultWindowWidth = 480;
constexpr int kDefaultWindowHeight = 800;
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// Reads "WIDTHxHEIGHT" (a lower-case x, each side kMinWindowSide..kMaxWindowSide, nothing
// after). Unset text gives the default and true; unreadable text the default and false.
bool ParseWindowSize(const char* text, int* width, int* height);

// Shrinks *width x *height, keeping its shape, until it fits in areaWidth x areaHeight (the
// display's usable area less the window's frame); never below kMinWindowSide a side.
void FitWindowSize(int* width, int* height, int areaWidth, int areaHeight);

// Starts SDL's video as RunOnSdlScreen does (the same drivers, hints and compose-table cache);
// false when no display could be opened. For the start-up benchmark; SDL_Quit ends it.
bool OpenSdlVideo();

// Opens the real window, runs programMain(instance, showCommand) on it and closes the window
// again; gives programMain's exit code, or 1 (with a message on stderr) when no window could be
// opened. Only a real display (X11 or Wayland) is used unless SDL_VIDEODRIVER names a driver,
// so SDL_VIDEODRIVER=offscreen runs it without one.
// With sizeKey (a path under HKEY_CURRENT_USER), the window's size in points and its display
// are brought back from the values "WindowSize" ("WIDTHxHEIGHT") and "WindowDisplay" there when
// PELMORA_WINDOW_SIZE is unset, and stored there when the program's shut-down asks the screen
// to (StorePlacement), inside the same rewrite as its settings.
int RunOnSdlScreen(int (*programMain)(HINSTANCE, int), int showCommand, LPCWSTR sizeKey = nullptr);
