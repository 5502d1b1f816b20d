// The search pattern as text: which ReaderCode a unit of the Search dialog's edit stands for,
// the pattern stored from the edit's text, and the edit's text as other programs read it. The edit
// shows the pattern as ToDisplayText gives it (the current code base's units, reversed under the
// Reverse switch), and reading it back undoes exactly that, so a pattern opened and confirmed
// unchanged searches for the same thing.
#pragma once

#include <string>

#include "glyphs/reader_code.h"
#include "platform/types.h"

// The ReaderCode that unit stands for, or 0 for none. First the current code base's own units
// (the inverse of CodeUnits; where several codes share a unit, the plain letter); then what a
// keyboard or a paste gives in any base: Hebrew letters, points and presentation forms (their
// letter; a point its PointCode), the Latin letters a..z and '{' that stand for the 27 letters
// (capitals as small letters), ASCII from the space to '@' and '[' to '`' as itself, and the
// punctuation of PunctuationCode (Hebrew punctuation, dashes, curly quotes, the no-break space
// and the tab) as the ASCII the articles store for it. Everything else gives 0.
ReaderCode CodeOfUnit(WCHAR unit);

// Writes gApp.SearchString from the edit's zero-terminated text (at most 33 units are read).
// Under the Reverse switch (not in base 97) the text is turned back into stored order first. A
// unit that stands for a space (a tab, a no-break space) directly followed by another is left
// out, so a run of spaces becomes one; units that stand for no code are left out.
void StoreSearchText(const WCHAR* text);

// The edit's units shown[0 .. n - 1] as Unicode in reading order, what a copy from the edit hands
// other programs: the inverse of a paste, which types Unicode read in order into the edit. Under
// the Reverse switch the units are first turned back into stored order; each unit becomes its
// code's Unicode spelling; a unit that stands for no code is kept as it is.
std::u16string UnicodeInReadingOrder(const WCHAR* shown, int n);
