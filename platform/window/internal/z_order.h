// The stacking order of windows, owned by platform/window/z_order.cpp. Top-level windows are
// kept bottom to top in Wm().topLevels, children bottom to top in their parent's children;
// changing the order marks the screen as changed and sends nothing.
#pragma once

#include "platform/window/internal/window_record.h"

// Brings a top-level window (and the windows it owns) to the top of the z-order.
void RaiseTopLevel(WindowRecord* w);
// Moves a top-level window to the bottom of the z-order.
void LowerTopLevel(WindowRecord* w);
// Places a top-level window just below another top-level window.
void PlaceTopLevelBelow(WindowRecord* w, WindowRecord* above);
// Moves a child to the top of its siblings.
void RaiseChild(WindowRecord* w);
// The topmost visible, enabled top-level window other than skip, or null: the one that
// becomes active when the active window goes away.
WindowRecord* TopmostEnabledOther(WindowRecord* skip);
