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
// The line height of UiFont, and the size DrawTextW gives text in it (DT_CALCRECT added to
// format; maxWidth bounds DT_WORDBREAK): what the layer's own chrome measures before it draws.
int UiFontHeight();
SIZE UiTextExtent(const char16_t* text, int length, UINT format, int maxWidth = 0);
// Fills r with one colour (a brush made and deleted around it).
void FillSolid(HDC dc, const RECT& r, COLORREF color);
