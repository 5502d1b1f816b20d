// Where windows are: client origins and visible client areas in surface and screen
// coordinates, the contexts that follow them, and the client rectangle WM_NCCALCSIZE gives.
// Owned by platform/window/coords.cpp (pure geometry over the records, sending nothing) and
// platform/window/position.cpp (changes of position that send messages).
#pragma once

#include "platform/window/internal/window_record.h"

// --- coords.cpp: geometry of the records, no messages.
// The window's client origin in its top-level surface's coordinates.
POINT ClientOriginInSurface(WindowRecord* w);
// The client area that is visible, in surface coordinates (clipped by every ancestor); empty
// when the window or an ancestor is hidden.
RECT VisibleClientInSurface(WindowRecord* w);
// The client origin in screen coordinates.
POINT ClientOriginOnScreen(WindowRecord* w);
// Recomputes the origin and clip of the window's contexts, and of its children's.
void RefreshContexts(WindowRecord* w);

// --- position.cpp
// Recomputes the client rectangle through WM_NCCALCSIZE.
void RecalcClientRect(WindowRecord* w);
// Resizes the windows that fill the screen.
void FitWindowsToScreen();
