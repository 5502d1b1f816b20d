// The derived 8-bit faces: for an installed face with the Hebrew letters and points, a face of
// the same glyphs at the 8-bit positions of the two older layouts, named by a suffix:
//   "<face> 8-bit 224": the letters at 0xE0..0xFA (alef to tav);
//   "<face> 8-bit 128": the letters at 0x80..0x9A, the dagesh and dotted forms at 0xA0..0xB9,
//                       the points at 0xC0..0xCB, and final kaf and lamed also at 0xEA and 0xEC
//                       (where the layout's point-and-letter pairs put them).
// Every other code point is the face's own. They report no Hebrew character set, since their
// Hebrew is not at the Unicode positions.
#pragma once

#include <cstdint>

#include "platform/types.h"

// One derived layout: code points 0x80..0xFF to Unicode (0 keeps the code point).
struct ByteFaceLayout {
    const WCHAR* suffix;  // " 8-bit 224", " 8-bit 128"
    std::uint16_t map[128];
};

// The two layouts, 224 first.
const ByteFaceLayout* ByteFaceLayouts(int* count);

// The layout whose suffix name ends with (any case), and the length of the name before it; null
// when name is no derived face's (or the suffix is all there is).
const ByteFaceLayout* ByteFaceLayoutOf(const WCHAR* name, int* baseLength);

inline std::uint32_t MapByteFaceCodePoint(const ByteFaceLayout* layout, std::uint32_t c) {
    if (!layout || c < 0x80 || c > 0xFF) return c;
    const std::uint16_t u = layout->map[c - 0x80];
    return u ? u : c;
}
