// Reading order and stored order of right-to-left records, over the tool's code vectors. The rule
// itself (reversal, mirrored brackets, digit runs kept in order) is ReverseKeepingDigitRuns in
// glyphs/, which the Search dialog's edit shares.
#pragma once

#include "tools/pelmora-content/hebrew_text.h"

// The rule reads the same in both directions, so the two functions undo each other.
Codes ToStoredOrder(const Codes& reading);
Codes ToReadingOrder(const Codes& stored);
