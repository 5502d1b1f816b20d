// The scale of what the layer draws itself (menus, the command bar): whole multiples of the
// handheld's 1x pixels, so a high-DPI or phone-sized screen gets the same picture, larger and
// still crisp.
#pragma once

#include "platform/types.h"

// 1 on a handheld-sized 96 dpi screen; the screen's dpi / 96 rounded, or its short side / 400
// (1080 x 1920 gives 2), whichever is larger. It follows the display, so system/display.cpp
// owns it (GetSystemMetrics scales the scroll bar by it); the rest is internal/ui_scale.cpp's.
int UiScale();
constexpr int kMaxUiScale = 8;
// The dialog face at the scale's character height (a stock object: never delete it).
HFONT UiFont();
// Fills r with one colour (a brush made and deleted around it).
void FillSolid(HDC dc, const RECT& r, COLORREF color);
