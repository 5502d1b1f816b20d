// Names compared without regard to case, as Win32 compares window class names, face names and
// registry key and value names. One rule for all of them, the registry's: ASCII, Latin-1, Greek
// and Cyrillic letters fold to their capitals; every other character compares as it is.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/types.h"

// The capital a letter folds to under the rule above; other characters as they are.
char16_t FoldCase(char16_t c);
// Whether two names are equal but for case.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);
// The same for zero-terminated names, reading at most maxUnits units of each (a face name is
// LF_FACESIZE units, terminated or not).
bool EqualIgnoringCase(const WCHAR* a, const WCHAR* b, std::size_t maxUnits);
