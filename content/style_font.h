// The font heights and text colours of the articles' style keys, shared by the reader, the
// outline and the Search edit, so that one rule sizes and colours them all.
#pragma once

#include "platform/types.h"

// The lfHeight of a style key's font for the chosen size: large keys * 5/4, small keys * 6/8
// (multiplied first, C++ division rounding toward zero), the rest the size itself. With no size
// chosen (0) the large and small keys take 20 and 14 pixels at GetDpiForSystem's dpi and the
// rest 0, the platform's default height by the same rule: the reader, the outline and the
// Search edit all grow with the command bar and menus on a large screen.
long StyleFontHeight(int size, int key);
// The height in pixels that the default size (0) stands for: 16 at 96 dpi.
int DefaultFontHeightPx();
// The text colour of a style key in the current palette: the title colour for a key with both
// of StyleBlueBits, else the body text's.
COLORREF StyleTextColour(int key);
