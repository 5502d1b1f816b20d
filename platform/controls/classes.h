// The window procedures of the built-in classes, registered together from the table in
// classes.cpp. Nothing outside the layer includes this.
#pragma once

#include "platform/types.h"

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CommandBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);  // commandbar/
LRESULT MenuPopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // menus/
LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);     // commandbar/
