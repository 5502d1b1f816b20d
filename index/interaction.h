// Taps and scrolling on the outline: which row a tap hits and what it does, opening and closing
// groups, and moving TopRow by whole visible rows.
#pragma once

#include <cstdint>

#include "index/index_record.h"

// HitTestIndex: a tap below the last row that fits in the view (nothing happened).
constexpr std::int32_t kHitBelowRows = INT32_MIN;
// How far right of a row's text a tap still counts as on the row: the gap and the marker.
constexpr int kMarkerHitPx = 13;

// x, y in client coordinates. Gives the Number of the article row tapped (over its text or
// marker); -(Number) of a group tapped anywhere right of its text's left edge, which is toggled
// and repainted; kHitBelowRows below the rows drawn; 0 for anything else (no document, outside
// the view, left of a text, the indent right of an article's marker). A tap on the boundary
// between two rows belongs to the upper one. Only the rows PaintIndex draws are tested.
std::int32_t HitTestIndex(IndexView* view, int x, int y);

// Opens or closes the group of row index g (by g's OpenBit; every row of the group's own text
// takes the new bit, and none of them is hidden or shown). Closing hides every row below it at
// least as deep as its first child; opening shows the rows at the child depth (direct children
// with all their rows), deeper ones stay as they are. Recomputes MaxTopRow when VisibleRows changed
// (TopRow stays), repaints and gives
// -(Number).
std::int32_t ToggleGroup(IndexView* view, int g);

// TopRow + delta, clamped to 0..MaxTopRow; repaints when it moved. 0 when it moved, 1 when not.
int ScrollIndex(IndexView* view, int delta);
