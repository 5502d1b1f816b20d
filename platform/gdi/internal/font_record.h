// The font record behind an HFONT and its glyph cache: what font.cpp and the synthetic face
// (synthetic_face.cpp) share.
// A font owns one FreeType size per face it draws from (its own face and any fallback faces);
// faces themselves are shared and cached in face_cache. Glyphs are rasterised once per font,
// on first use, and kept in pages of 256 code points.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/internal/gdi_object.h"
#include "platform/types.h"

struct ByteFaceLayout;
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
    // width * height, row-major, then kCoverageSlack zero bytes so the blend can read a row's
    // last pixels four or eight at a time; empty when no ink.
    std::vector<std::uint8_t> coverage;
};

constexpr std::size_t kCoverageSlack = 7;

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
    int maxCharWidth = 0;  // below 0 until first asked for (a real face)
    int weight = 400;
    int underlinePos = 1;  // rows below the baseline of the underline's top row
    int underlineThickness = 1;
    bool hebrew = false;  // the face covers U+05D0..U+05EA
};

struct FontRecord : GdiObject {
    FontRecord() : GdiObject(GdiKind::Font) {}
    ~FontRecord() override;
    int Describe(int size, void* out) const override;

    LOGFONTW logFont{};  // as created (what GetObjectW gives)
    bool synthetic = false;
    int emPx = 0;             // synthetic face: the em (character height) in pixels
    long charSize26 = 0;      // FreeType character size, 26.6 pixels
    bool wantBold = false;    // embolden when the face found is lighter than asked
    bool wantItalic = false;  // slant when the face found is upright
    FaceEntry* face = nullptr;
    const ByteFaceLayout* byteLayout = nullptr;  // a derived 8-bit face (byte_faces.h), or none
    FontMetrics metrics;
    double declaredMaxPx = 0;  // the face's declared widest advance at this size, pixels

    // FreeType sizes of this font, one per face drawn from (the own face first).
    std::vector<std::pair<FaceEntry*, FT_SizeRec_*>> sizes;
    // Where marks go on their bases (mark_place.cpp), by base, mark and the shape of their
    // boxes: the offset of the mark's cell from the base's, or none when the box serves.
    std::unordered_map<std::uint64_t, std::pair<bool, POINT>> markPlaces;
    // The answers met last, one per slot by key, ahead of the map: every point drawn asks.
    struct RecentMark {
        std::uint64_t key = ~std::uint64_t{0};
        bool placed = false;
        POINT offset{};
    };
    std::unique_ptr<std::array<RecentMark, 1024>> recentMarks;

    std::array<std::unique_ptr<GlyphPage>, 256> bmpPages;  // U+0000..U+FFFF
    std::unordered_map<std::uint32_t, std::unique_ptr<GlyphPage>> astralPages;
};
