// Reading order and stored order of right-to-left records. Stored order is what the reader draws
// left to right: the reading order reversed, with brackets mirrored as ReverseText mirrors them,
// except that runs of digits keep their own left-to-right order, as they read on a page.
#pragma once

#include "tools/pelmora-content/hebrew_text.h"

// A left-to-right run: digits and '%', with one of . , : / + - between two of them.
// The rule reads the same in both directions, so the two functions undo each other.
Codes ToStoredOrder(const Codes& reading);
Codes ToReadingOrder(const Codes& stored);
