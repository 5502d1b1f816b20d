// The standard vertical scroll bar of a WS_VSCROLL window: its range, page and position, drawn
// in the non-client strip on the right and driven by the mouse through DefWindowProcW.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// bar is SB_VERT (SB_HORZ and SB_CTL are not supported and fail). The position is kept within
// nMin .. nMax - max(nPage - 1, 0). Gives the new position.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // gives the previous position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
