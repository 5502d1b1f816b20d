// The real window's size policy: its first size ($PELMORA_WINDOW_SIZE, else the size and display
// stored at the last end, else a portrait 480x800), the shrink to fit the display, and the
// "WindowSize" and "WindowDisplay" values stored at the end. The screen opens the window it is
// given and reports where it really is.
#pragma once

#include "platform/screen_backend.h"

constexpr int kDefaultWindowWidth = 480;  // window points
constexpr int kDefaultWindowHeight = 800;
constexpr int kMinWindowSide = 64;
constexpr int kMaxWindowSide = 16384;

// Reads "WIDTHxHEIGHT" (a lower-case x, each side kMinWindowSide..kMaxWindowSide, nothing
// after). Unset text gives the default and true; unreadable text the default and false.
bool ParseWindowSize(const char* text, int* width, int* height);

// Shrinks *width x *height, keeping its shape, until it fits in areaWidth x areaHeight (the
// display's usable area less the window's frame); never below kMinWindowSide a side.
void FitWindowSize(int* width, int* height, int areaWidth, int areaHeight);

// The window to open: PELMORA_WINDOW_SIZE when set (an unreadable one is reported on stderr and
// the default used), else the stored "WindowSize" and "WindowDisplay" of SettingsKey, else the
// default on the first display. Fitted afterwards by the screen through FitWindowSize.
WindowPlacement FirstWindowPlacement();

// Stores the real window's size and display under SettingsKey, as the screen reports them;
// nothing on a screen without a real window. Called by the shut-down inside its one rewrite.
void StoreWindowPlacement();
