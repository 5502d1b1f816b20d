// The reader's view options beside Choose Font: zooming through the sizes the dialog offers
// (keys, Ctrl+wheel) and back to the default, and the vowel points hidden or shown.
#pragma once

#include "platform/types.h"

// The size one zoom step from size (0: the default, defaultPx tall) goes to: for step +1 the
// smallest size Choose Font offers above the current height, for -1 the largest below it, for 0
// the default (0). A step past the first or last offered size leaves size as it is.
int ZoomedFontSize(int size, int defaultPx, int step);

// Applies ZoomedFontSize to the reader's font: the view keeps its place, and the outline and
// the Search edit take the new size when they open. The size is stored at shut-down as one
// chosen in Choose Font (the default as 0). Nothing happens when the size stays.
void ZoomFont(HWND window, int step);

// A WM_MOUSEWHEEL delta with Ctrl held: one zoom step per notch (WHEEL_DELTA) forward to
// enlarge, backward to reduce; smaller deltas add up until they make a notch.
void ZoomByWheel(HWND window, int delta);

// Hides the vowel points and dagesh of the reader's text or shows them again; the letters keep
// their places, so the lines and the page stay as they are.
void TogglePoints(HWND window);
