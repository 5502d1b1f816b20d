// The scale of what the layer draws itself (menus, the command bar): whole multiples of the
// handheld's 1x pixels, so a high-DPI or phone-sized screen gets the same picture, larger and
// still crisp.
#pragma once

#include "platform/system/internal/display.h"
#include "platform/types.h"

// UiScale() and kMaxUiScale, the scale itself, follow the display (display.h); the rest is
// ui_scale.cpp's.
// The dialog face at the scale's character height (a stock object: never delete it).
HFONT UiFont();
// The line height of UiFont, and the size DrawTextW gives text in it (DT_CALCRECT added to
// format; maxWidth bounds DT_WORDBREAK): what the layer's own chrome measures before it draws.
int UiFontHeight();
SIZE UiTextExtent(const char16_t* text, int length, UINT format, int maxWidth = 0);
// Fills r with one colour (a brush made and deleted around it).
void FillSolid(HDC dc, const RECT& r, COLORREF color);
