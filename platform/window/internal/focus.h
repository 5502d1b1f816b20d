// Activation and focus, owned by platform/window/focus.cpp. The public calls (SetFocus,
// SetActiveWindow, SetCapture, ...) are in platform/window.h; these are what the rest of the
// window manager, dialogs and menus use when a window is shown, hidden, enabled or destroyed.
#pragma once

#include "platform/window/internal/window_record.h"

// Makes a top-level window the active one (null: none), raising it and sending
// WM_NCACTIVATE/WM_ACTIVATE to the old and new ones; the focus moves into it when it lay
// elsewhere, as Win32's default WM_ACTIVATE does.
void ActivateTopLevel(WindowRecord* w);
// When w (a top-level being hidden or destroyed) is active, clears the activation and
// activates the next candidate: prefer, when live and visible, else the topmost visible,
// enabled top-level window other than w.
void ActivateNextTopLevel(WindowRecord* w, WindowRecord* prefer);
