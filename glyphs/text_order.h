// Stored order and reading order of right-to-left text. Stored order is what the reader draws
// left to right: the reading order reversed, except that a run of digits keeps the left-to-right
// order it has on a page. The content tool stores articles this way and the Search dialog's edit
// turns typed text into it, so both must agree unit for unit; this is the one place the rule is
// written.
#pragma once

#include <cstdint>

#include "glyphs/reader_code.h"
#include "platform/types.h"

// Writes the other order of in[0 .. n - 1] to out (which must not overlap in): the units
// reversed with ( ) and [ ] mirrored, except that a digit run (digits and '%', with one of
// . , : / + - between two of them) keeps its order. Only ( ) [ ] mirror: '{' is the letter tav
// in ReaderCode. The rule reads the same both ways, so one call turns either order into the
// other. When from is not null, out[i] comes from in[from[i]]; when inRun is not null, inRun[k]
// tells whether in[k] stands in a digit run. n <= 0 writes nothing.
void ReverseKeepingDigitRuns(const ReaderCode* in, std::int32_t n, ReaderCode* out,
                             std::int32_t* from, bool* inRun);
// The same over the UTF-16 units of a converted text: digits, '%', the separators and the
// brackets are the same units in every code base.
void ReverseKeepingDigitRuns(const WCHAR* in, std::int32_t n, WCHAR* out, std::int32_t* from,
                             bool* inRun);
