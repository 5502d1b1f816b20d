// The tooltip window: a small top-level box of text that never takes the activation or the
// mouse, shown by the command bar after the pointer rests on a button.
#pragma once

#include <string>

#include "platform/types.h"

inline constexpr WCHAR kToolTipClass[] = u"tooltips_class32";  // Win32's TOOLTIPS_CLASSW

// The class's procedure, registered with the built-in classes.
LRESULT ToolTipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A hidden tooltip owned by owner.
HWND CreateToolTipWindow(HWND owner);
// Sets the text, places the box with its top-left near (x, y) on the screen (kept inside it)
// and shows it.
void ShowToolTip(HWND tip, const std::u16string& text, int x, int y);
