// The drop-down window: a top-level window that shows one menu's items and never takes the
// activation. The tracking loop (menu_track.cpp) drives it; it only lays out and paints.
#pragma once

#include "platform/types.h"

inline constexpr WCHAR kMenuPopupClass[] = u"#32768";  // Win32's own name for the class

// The class's procedure, registered with the built-in classes.
LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A hidden drop-down for menu, owned by owner, sized to fit its items; when they need more than
// maxHeight pixels (and maxHeight is positive) it is no taller and scrolls them.
HWND CreateMenuPopupWindow(HMENU menu, HWND owner, int maxHeight);
HMENU PopupMenuOf(HWND popup);
// The highlighted item (-1: none); setting it repaints and scrolls it into view.
int PopupSelection(HWND popup);
void SetPopupSelection(HWND popup, int index);
// The item under a screen point (-1: none, a separator, or scrolled out of sight), and the
// shown part of an item's screen rectangle (empty when it is scrolled out of sight).
int PopupItemAt(HWND popup, POINT screenPt);
RECT PopupItemScreenRect(HWND popup, int index);
// Whether the drop-down scrolls, and the item shown at the top of it.
bool PopupScrolls(HWND popup);
int PopupFirstShown(HWND popup);
// The pointer at a screen point: resting on a scroll strip scrolls one item at a time until it
// leaves or the end shows; pressed scrolls one item at once as well. Gives whether the point is
// on a strip.
bool PopupPointerAt(HWND popup, POINT screenPt, bool pressed);
void StopPopupScroll(HWND popup);
// Wheel turns (WHEEL_DELTA a notch, positive away from the user) scroll a few items a notch;
// gives whether it moved.
bool ScrollPopupByWheel(HWND popup, int delta);
