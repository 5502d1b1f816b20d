// Conversion of a run of ReaderCode into the UTF-16 units the chosen font needs, and the Reverse
// step. The code base (gApp.Font.CodeBase) and the Reverse switch (ReverseBit of gApp.Flags) are
// read at every call, never passed in.
#pragma once

#include <cstdint>

#include "glyphs/reader_code.h"
#include "platform/types.h"

// A reusable output area. Text holds 2 * Capacity + 2 units; it only ever grows, so runs no
// longer than the longest seen so far convert without allocating.
struct ConversionBuffer {
    WCHAR* Text;            // malloc'ed, or null
    std::int32_t Capacity;  // the longest run, in codes, the area is known to hold
};

// The program-wide buffer of the measuring and drawing operations; never released.
extern ConversionBuffer gConversionBuffer;

// Converts at most count codes (fewer if a code 0 comes first) into a zero-terminated text for
// the current code base and gives it, or null when no memory could be had. The converted length
// is the number of codes read plus *extra (PairCodes add one unit each, points that a base does
// not show take one away); extra may be null. With buffer null the caller owns the text and frees
// it with free(); with a buffer the record owns it and it stays valid until the next conversion
// through that record. On allocation failure a buffer is left empty (null, 0). count < 0 counts
// as 0. If count > 0, the base is not 97 and ReverseBit is set, the text is given reversed.
WCHAR* ToDisplayText(const ReaderCode* codes, ConversionBuffer* buffer, std::int32_t count,
                     std::int32_t* extra);

// Reverses n units in place, exchanging ( with ), [ with ] and { with }. n <= 0 does nothing.
void ReverseText(WCHAR* text, std::int32_t n);
