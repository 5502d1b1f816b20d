// What platform/window/message_loop.cpp shares with the rest of the window manager: the
// window a WM_PAINT goes to next, non-client painting, and the timers.
#pragma once

#include "platform/window/internal/window_record.h"

// The window with an invalid region to paint next (non-client areas that need it are drawn
// on the way), or null.
WindowRecord* NextWindowToPaint();
// Draws the non-client area now (WM_NCPAINT).
void PaintNonClient(WindowRecord* w);
// The clock timers run on, in milliseconds; tests put a clock of their own in (null restores
// the steady clock).
void SetTimerClock(long long (*nowMs)());
// Drops the timers of a window being destroyed.
void KillWindowTimers(HWND hwnd);
// Drops every timer and watched descriptor and restores the steady clock (platform reset).
void ResetMessageLoop();
