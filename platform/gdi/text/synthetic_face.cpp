// The synthetic test face: metrics and box glyphs computed from the em, no font file involved.
// The geometry is documented in synthetic_face.h.
#include "platform/gdi/internal/synthetic_face.h"

#include <algorithm>

#include "platform/case_fold.h"
#include "platform/text.h"

namespace {

constexpr int kDefaultEmPx = 16;

// Rounds to the nearest whole number for the non-negative values used here: four fifths of 16 is
// (64 + 2) / 5 = 13.
int RoundedFraction(int value, int numerator, int denominator) {
    return (value * numerator + denominator / 2) / denominator;
}

}  // namespace

SyntheticGeometry SyntheticGeometryFor(LONG lfHeight) {
    SyntheticGeometry g{};
    g.em = lfHeight < 0 ? -lfHeight : lfHeight > 0 ? lfHeight : kDefaultEmPx;
    g.em = std::clamp(g.em, 1, 4096);
    g.ascent = RoundedFraction(g.em, 4, 5);
    // The remainder rather than a rounded fifth, so that ascent and descent always add up to the
    // em, which serves as the cell height.
    g.descent = g.em - g.ascent;
    g.advance = RoundedFraction(g.em, 3, 5);
    // An em of 1 or 2 would round to 0 and leave marks without ink.
    g.pointSide = std::max(1, RoundedFraction(g.em, 1, 5));
    return g;
}

bool SyntheticIsMark(std::uint32_t c) {
    if (c >= 0x0300 && c <= 0x036F) return true;
    if (c < 0x0591 || c > 0x05C7) return false;
    // These four are punctuation within the range of points and accents, and take up width like
    // letters.
    return c != 0x05BE && c != 0x05C0 && c != 0x05C3 && c != 0x05C6;
}

bool IsSyntheticFaceName(const WCHAR* name) {
    return EqualIgnoringCase(name, kSyntheticFaceName, LF_FACESIZE);
}

void SetUpSyntheticFont(FontRecord* font) {
    const SyntheticGeometry g = SyntheticGeometryFor(font->logFont.lfHeight);
    font->synthetic = true;
    font->emPx = g.em;
    FontMetrics& m = font->metrics;
    m.height = g.em;
    m.ascent = g.ascent;
    m.descent = g.descent;
    m.internalLeading = 0;
    m.externalLeading = 0;
    m.aveCharWidth = g.advance;
    m.maxCharWidth = g.advance;
    m.underlinePos = 1;
    m.underlineThickness = 1;
    m.hebrew = true;
}

void MakeSyntheticGlyph(const FontRecord* font, std::uint32_t c, Glyph* glyph) {
    // Worked out again from lfHeight, so it must not change after SetUpSyntheticFont or glyphs and
    // metrics would disagree.
    const SyntheticGeometry g = SyntheticGeometryFor(font->logFont.lfHeight);
    *glyph = Glyph{};
    if (SyntheticIsMark(c)) {
        glyph->advance = 0;
        glyph->left = -g.pointSide;
        // Puts the square's bottom edge on the cell's bottom: at em 16 the top is 3 - 3 = 0,
        // filling rows 13 to 15.
        glyph->top = g.pointSide - g.descent;
        glyph->width = g.pointSide;
        glyph->height = g.pointSide;
    } else {
        glyph->advance = g.advance;
        // Spaces advance the pen but keep their coverage empty, which the painting code takes as
        // no ink.
        if (c == 0x20 || c == 0xA0) return;
        glyph->left = 0;
        glyph->top = g.ascent;
        glyph->width = g.advance;
        glyph->height = g.em;
    }
    const std::size_t area = static_cast<std::size_t>(glyph->width) * glyph->height;
    if (area == 0) return;
    glyph->coverage.assign(area, 255);
    // The blenders read coverage in groups of four or eight bytes, which may run past the last
    // row.
    glyph->coverage.resize(area + kCoverageSlack, 0);
}
