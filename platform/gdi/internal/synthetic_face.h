// The synthetic test face, chosen by the reserved face name "Synthetic Test Boxes"
// (kSyntheticFaceName in platform/text.h). Its geometry is fixed so tests can check pixels:
//
//   E = the em in pixels: -lfHeight when lfHeight < 0, lfHeight when > 0 (cell = em, no
//       internal leading), 16 when 0.
//   tmAscent = round(E * 4 / 5), tmDescent = E - tmAscent, tmHeight = E.
//   Advance A = round(E * 3 / 5) for every code point, except the zero-advance marks below;
//       tmAveCharWidth = tmMaxCharWidth = A. Weight and slant change nothing but tmWeight.
//   Ink: a spacing glyph is a solid box A wide covering the whole cell (tmAscent above the
//       baseline to tmDescent below); U+0020 and U+00A0 have no ink.
//   Zero-advance marks: U+0300..U+036F and the Hebrew points and accents U+0591..U+05C7 except
//       the spacing U+05BE, U+05C0, U+05C3, U+05C6. Their ink is a solid square of side
//       P = max(1, round(E / 5)) standing left of the pen (x from -P to 0) with its bottom on
//       the bottom of the cell.
//   Underline: one row, the first row below the baseline.
#pragma once

#include <cstdint>

#include "platform/gdi/internal/font_record.h"

struct SyntheticGeometry {
    int em;
    int ascent;
    int descent;
    int advance;
    int pointSide;
};

SyntheticGeometry SyntheticGeometryFor(LONG lfHeight);
bool SyntheticIsMark(std::uint32_t codePoint);
// True when name (zero-terminated, LF_FACESIZE units at most) is the reserved name, any case.
bool IsSyntheticFaceName(const WCHAR* name);
void SetUpSyntheticFont(FontRecord* font);
void MakeSyntheticGlyph(const FontRecord* font, std::uint32_t codePoint, Glyph* glyph);
