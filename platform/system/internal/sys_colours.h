// The table behind GetSysColor, for SetSysColors and ResetPlatform in the window part.
#pragma once

#include "platform/types.h"

// Sets one system colour; false for an index GetSysColor does not know.
bool StoreSysColour(int index, COLORREF colour);
// Puts back the colours the layer starts with.
void ResetSysColours();
