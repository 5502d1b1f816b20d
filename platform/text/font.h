// The font record behind an HFONT and its glyph cache, shared by the text operations.
// A font owns one FreeType size per face it draws from (its own face and any fallback faces);
// faces themselves are shared and cached in face_cache. Glyphs are rasterised once per font,
// on first use, and kept in pages of 256 code points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/internal/device_context.h"
#include "platform/internal/gdi_object.h"
#include "platform/types.h"
#include "platform/unicode.h"

struct FaceEntry;
struct FT_SizeRec_;

// One rasterised glyph: whole-pixel advance and an 8-bit coverage bitmap placed relative to
// the pen (left: pixels right of the pen; top: rows above the baseline).
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, row-major; empty when no ink
};

struct GlyphPage {
    std::array<bool, 256> loaded{};
    std::array<Glyph, 256> glyphs;
};

// Vertical metrics in whole pixels, computed once when the font is made.
struct FontMetrics {
    int height = 0;  // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = 400;
    int underlinePos = 1;  // rows below the baseline of the underline's top row
    int underlineThickness = 1;
    bool hebrew = false;  // the face covers U+05D0..U+05EA
};

struct FontRecord : GdiObject {
    FontRecord() : GdiObject(GdiKind::Font) {}
    ~FontRecord() override;
    int Describe(int size, void* out) const override;

    LOGFONTW logFont{};   // as created (what GetObjectW gives)
    bool synthetic = false;
    int emPx = 0;          // synthetic face: the em (character height) in pixels
    long charSize26 = 0;   // FreeType character size, 26.6 pixels
    bool wantBold = false;    // embolden when the face found is lighter than asked
    bool wantItalic = false;  // slant when the face found is upright
    FaceEntry* face = nullptr;
    FontMetrics metrics;

    // FreeType sizes of this font, one per face drawn from (the own face first).
    std::vector<std::pair<FaceEntry*, FT_SizeRec_*>> sizes;

    std::array<std::unique_ptr<GlyphPage>, 256> bmpPages;  // U+0000..U+FFFF
    std::unordered_map<std::uint32_t, std::unique_ptr<GlyphPage>> astralPages;
};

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

// Face names compared as Win32 does, without regard to case (LF_FACESIZE units at most).
bool SameFaceName(const WCHAR* a, const WCHAR* b);
// Writes a UTF-8 family name as a zero-filled lfFaceName; false (and a cut name) when it needs
// more than LF_FACESIZE - 1 units, since such a name could not select the family again.
bool FaceNameFromUtf8(const std::string& utf8, WCHAR* out);
// Length of a zero-terminated UTF-16 string.
int WideLength(const WCHAR* text);
