// Update regions, owned by platform/window/paint.cpp. A window's invalid part is kept as a
// bounding box in client coordinates; the loop hands out WM_PAINT for it (message_loop.cpp).
#pragma once

#include "platform/window/internal/window_record.h"

// Invalidates (client coordinates; null: all) and, when erase, asks for WM_ERASEBKGND;
// children: the visible children under the rectangle too.
void InvalidateWindow(WindowRecord* w, const RECT* rect, bool erase, bool children);
