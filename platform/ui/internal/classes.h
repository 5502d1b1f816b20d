// The window procedures of the built-in classes, registered together from the table in
// platform/ui/classes.cpp, and what each of controls/, menus/ and commandbar/ hands the window
// manager when its class is registered. Nothing outside the layer includes this.
#pragma once

#include "platform/types.h"

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CommandBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // commandbar/
LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // menus/
LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // commandbar/

// The keyboard's way into the menu bar and the bar's fit to its parent's width
// (platform/window/internal/window_hooks.h). commandbar/
void HookCommandBarIntoWindowManager();
// WM_CANCELMODE ending a menu being tracked. menus/
void HookMenusIntoWindowManager();

// Registers the built-in classes the first time it is called; later calls do nothing. The
// window manager calls it before every class lookup.
void RegisterSystemClasses();
