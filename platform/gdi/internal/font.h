// The text code's operations on fonts, shared by the text files: the font of a context, the
// glyph cache and the face-name helpers. The records themselves are in font_record.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/internal/device_context.h"
#include "platform/gdi/internal/font_record.h"
#include "platform/types.h"
#include "platform/unicode.h"

// The font a context draws with: its own, or the platform default when it has none.
FontRecord* FontOfContext(HDC dc);
// The monospace stock font (OEM_FIXED_FONT, ANSI_FIXED_FONT, SYSTEM_FIXED_FONT).
HFONT PlatformFixedFont();
// Null when handle is not a font.
FontRecord* FontFromHandle(HGDIOBJ handle);

// Rasterises (once) and gives the glyph of a code point; GlyphOf's slow path.
const Glyph& LoadGlyph(FontRecord* font, std::uint32_t codePoint);

// The glyph of a code point, rasterised on first use (from a fallback face when the font's
// own face lacks it; the face's missing-glyph box when no installed face has it). Inline
// because measuring a run is one of these per unit.
inline const Glyph& GlyphOf(FontRecord* font, std::uint32_t codePoint) {
    if (codePoint < 0x10000) {
        const GlyphPage* page = font->bmpPages[codePoint >> 8].get();
        if (page && page->loaded[codePoint & 0xFF]) return page->glyphs[codePoint & 0xFF];
    }
    return LoadGlyph(font, codePoint);
}

// Decodes one code point at text[i] (i < count), advancing i by 1 or 2; a lone surrogate is
// taken as itself.
inline std::uint32_t NextCodePoint(const WCHAR* text, int count, int& i) {
    const std::uint32_t u = text[i++];
    if (u >= 0xD800 && u <= 0xDBFF && i < count) {
        const std::uint32_t v = text[i];
        if (v >= 0xDC00 && v <= 0xDFFF) {
            ++i;
            return 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
        }
    }
    return u;
}

// A Hebrew presentation form (a letter with a dagesh, a dot or a holam) that the font's own face
// lacks, made from the face's own letter and the marks (its own, or another face's where it
// draws them empty) into glyph; false when c is no such form or the face lacks the letter too.
bool ComposeMissingForm(FontRecord* font, std::uint32_t codePoint, Glyph* glyph);

// Writes a UTF-8 family name as a zero-filled lfFaceName; false (and a cut name) when it needs
// more than LF_FACESIZE - 1 units, since such a name could not select the family again.
// The pixel height of a font asked for with lfHeight 0: 16 at 96 dpi, following the screen.
LONG DefaultCellPx();

bool FaceNameFromUtf8(const std::string& utf8, WCHAR* out);
// Length of a zero-terminated UTF-16 string.
int WideLength(const WCHAR* text);
