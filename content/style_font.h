// The font heights of the articles' style keys, shared by the reader, the outline and the
// Search edit, so that one rule sizes them all.
#pragma once

// The lfHeight of a style key's font for the chosen size: large keys * 5/4, small keys * 6/8
// (multiplied first, C++ division rounding toward zero), the rest the size itself. With no size
// chosen (0) the large and small keys take 20 and 14 pixels at GetDpiForSystem's dpi and the
// rest 0, the platform's default height by the same rule: the reader, the outline and the
// Search edit all grow with the command bar and menus on a large screen.
long StyleFontHeight(int size, int key);
// The height in pixels that the default size (0) stands for: 16 at 96 dpi.
int DefaultFontHeightPx();
