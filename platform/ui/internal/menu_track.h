// Tracking a menu: the nested loop that owns the keyboard and the mouse while drop-downs are
// open. TrackPopupMenuEx runs it for one drop-down; the command bar runs it for its menu bar,
// through the host below, so Left and Right and the pointer move between its titles.
#pragma once

#include "platform/types.h"

// A menu bar drawn by someone else (the command bar). Coordinates are screen pixels.
struct MenuBarHost {
    HWND bar;
    HMENU menu;  // its items are the titles; their drop-downs open below them
    int (*titleAt)(HWND bar, POINT screenPt);  // -1: no title there
    RECT (*titleRect)(HWND bar, int index);
    void (*setHot)(HWND bar, int index);  // draws title index as open (-1: none)
};

// Opens title index of the bar (its drop-down, or the title alone when it is a command) and
// tracks until a choice, which is posted to owner as WM_COMMAND, or a cancel. byMouse: the
// left button went down on the title and its release there keeps the menu open.
void TrackMenuBar(const MenuBarHost& host, int index, HWND owner, bool byMouse);
// Whether a menu is being tracked now.
bool IsTrackingMenu();
