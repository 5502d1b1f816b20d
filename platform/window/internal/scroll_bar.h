// The standard vertical scroll bar of a WS_VSCROLL window, owned by platform/window/scrollbar.cpp:
// its geometry, drawing and mouse tracking, for DefWindowProcW and the input router.
#pragma once

#include "platform/window/internal/window_record.h"

// Scroll bar geometry within the window rectangle (window coordinates, origin at rect's
// top-left): the strip, both arrows and the thumb.
struct ScrollBarLayout {
    RECT strip, upArrow, downArrow, track, thumb;
    bool visible;
};
ScrollBarLayout LayoutScrollBar(WindowRecord* w);
void DrawScrollBar(WindowRecord* w);
// The scroll bar's mouse handling, called by DefWindowProcW and the input router.
void ScrollBarMouseDown(WindowRecord* w, POINT windowPt);
void ScrollBarMouseMove(POINT screenPt);
void ScrollBarMouseUp(POINT screenPt);
