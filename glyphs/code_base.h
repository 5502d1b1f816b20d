// The one code-base lookup: which code base and direction are in force, and the UTF-16 units
// one ReaderCode becomes in a code base. Converting, measuring, width tables and drawing all go
// through it. The code base and the Reverse switch come from AppState (Font.CodeBase, Flags) at
// every call; a view's own copy of the font settings only makes its fonts.
#pragma once

#include <cstdint>

#include "glyphs/code_tables.h"
#include "state/app_state.h"

// The code base in force.
inline int CurrentCodeBase() {
    return gApp.Font.CodeBase;
}

// Whether the reader's lines are drawn without their vowel points and dagesh (the points
// switch; only the pair bases draw points at all).
inline bool PointsHidden() {
    return gApp.HidePoints;
}

// The plain letter of a letter form with dagesh, a dot, mapiq or holam, or of a PairCode, as
// the folding bases show it; any other code is itself (a point too: it has no letter).
inline int PlainLetterCode(int code) {
    if (!IsTableCode(code)) return code;
    const int folded = FoldTable[code - kFirstTableCode];
    constexpr int kFoldedAlef = 0xE0;  // the folding table's letters run alef..tav from here
    return folded >= kFoldedAlef && folded <= kFoldedAlef + (RcTav - RcAlef)
               ? RcAlef + (folded - kFoldedAlef)
               : code;
}

// Bases 1488 and 128 keep a letter and its point as two units; the others fold them.
constexpr bool IsPairBase(int codeBase) {
    return codeBase == kCodeBaseUnicode || codeBase == kCodeBaseBytePairs;
}

// Whether a run converted in one piece is reversed: under the Reverse switch, in every base
// but the entered one (97), and never an empty run.
inline bool ConversionReverses(std::int32_t count) {
    return count > 0 && gApp.Font.CodeBase != kCodeBaseEntered && (gApp.Flags & ReverseBit) != 0;
}

// Writes the units code becomes in codeBase to units and gives their number: 1 for a code
// outside the tables (itself), 1 or 2 in the pair bases (letter, then its point when the pair has
// one), 0 or 1 in the folding bases (0 for a point they do not show).
inline int CodeUnits(int code, int codeBase, WCHAR units[2]) {
    if (!IsTableCode(code)) {
        units[0] = static_cast<WCHAR>(code);
        return 1;
    }
    const int i = code - kFirstTableCode;
    if (codeBase == kCodeBaseUnicode) {
        units[0] = UnicodePairs[i].First;
        units[1] = UnicodePairs[i].Second;
        return units[1] != 0 ? 2 : 1;
    }
    if (codeBase == kCodeBaseBytePairs) {
        units[0] = BytePairs[i].First;
        units[1] = BytePairs[i].Second;
        return units[1] != 0 ? 2 : 1;
    }
    units[0] = FoldTable[i];
    return units[0] != 0 ? 1 : 0;
}
