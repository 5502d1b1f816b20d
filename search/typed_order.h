// Typing into the Search dialog's edit in reading order. The edit holds the pattern as
// ToDisplayText shows it: stored order drawn left to right, or its mirror under the Reverse
// switch. A unit typed (or pasted) at the caret goes where it belongs when the text is read, so
// a word typed as it is read lands in stored order, as taps on the keyboard picture build it;
// a run of digits keeps its left-to-right order, as the content tool stores digit runs.
#pragma once

#include "platform/types.h"
#include "search/matcher.h"

struct TypedEdit {
    WCHAR Text[kSearchPatternMax + 1];  // zero-terminated
    int Length;
    int Caret;         // 0..Length, between units
    int ReadingCaret;  // where the next unit goes in reading order; -1 when not known
};

// Puts unit into edit as the next unit in reading order at the caret, and the caret where the
// unit after it goes; reversed says the edit shows the mirror of stored order. The reading
// position comes from ReadingCaret when known (the edit is as the last call left it), else from
// the units beside the caret. False, and nothing changed, when the text holds
// kSearchPatternMax units already.
bool TypeInReadingOrder(TypedEdit* edit, WCHAR unit, bool reversed);
