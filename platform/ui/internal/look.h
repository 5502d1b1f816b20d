// What the built-in controls share: the state record behind each control, the plain look
// (the window colour's ground, one-pixel frames and text in the window text's colour) and
// notifications to the parent.
#pragma once

#include "platform/types.h"

// The control's state record lives in window extra slot 0, set at creation, cleared at
// WM_DESTROY; null before and after.
void* ControlRecord(HWND hwnd);
void SetControlRecord(HWND hwnd, void* record);
template <class T>
T* RecordOf(HWND hwnd) {
    return static_cast<T*>(ControlRecord(hwnd));
}

// The font a control draws with: its own from WM_SETFONT, else the dialog font.
HFONT ControlFont(HFONT own);
// Asks the parent for the control's colours (WM_CTLCOLORSTATIC, _EDIT, _LISTBOX, _BTN) and
// sets them into dc; gives the ground brush, the window colour's when the parent gives none.
HBRUSH ControlColors(HWND hwnd, HDC dc, UINT ctlColorMsg);

void FillBox(HDC dc, const RECT& r, COLORREF color);
void FrameBox(HDC dc, const RECT& r, COLORREF color, int thicknessPx = 1);
// The dotted rectangle of the focus, drawn by inverting what is there.
void DrawFocusBox(HDC dc, const RECT& r);

// The look's colours, from the system colours so that every control follows SetSysColors.
COLORREF InkColour();      // text and frames (COLOR_WINDOWTEXT)
COLORREF GroundColour();   // the controls' ground (COLOR_WINDOW)
COLORREF GreyInkColour();  // text of a disabled control (COLOR_GRAYTEXT)
COLORREF PressedColour();  // a pressed check or radio box (COLOR_BTNFACE)

// Spacing in the handheld's 1x pixels, times the layer's drawing scale
// (platform/gdi/internal/ui_scale.h), so text keeps its room on a dense screen; frames stay one
// pixel.
int ScaledPx(int px);

// WM_COMMAND (id, code) from the control to its parent.
void NotifyParent(HWND hwnd, WORD code);
// Whether a key is down now (GetKeyState's high bit).
bool KeyIsDown(int vk);
