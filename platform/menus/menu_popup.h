// The drop-down window: a top-level window that shows one menu's items and never takes the
// activation. The tracking loop (menu_track.cpp) drives it; it only lays out and paints.
#pragma once

#include "platform/types.h"

inline constexpr WCHAR kMenuPopupClass[] = u"PelmoraMenuPopup";

// The class's procedure, registered with the built-in classes.
LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A hidden drop-down for menu, owned by owner, sized to fit its items.
HWND CreateMenuPopupWindow(HMENU menu, HWND owner);
HMENU PopupMenuOf(HWND popup);
// The highlighted item (-1: none); setting it repaints.
int PopupSelection(HWND popup);
void SetPopupSelection(HWND popup, int index);
// The item under a screen point (-1: none, or a separator), and an item's screen rectangle.
int PopupItemAt(HWND popup, POINT screenPt);
RECT PopupItemScreenRect(HWND popup, int index);
