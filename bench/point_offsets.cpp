// How far the reader's points stand from where HarfBuzz puts them: every pointed letter of the
// articles, as often as the articles have it, drawn by the reader's own glyph placement and
// shaped by HarfBuzz in the same face and size. Prints, per face and size, the mean horizontal
// distance between the two points' ink centres, for the placement the reader uses and for the
// plain box rule (every point centred in its letter's box), and the final kaf's worst distance.
//
//   point-offsets [FACE...]     (DejaVu Sans, Frank Ruehl CLM, David CLM and Ezra SIL by default)
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "glyphs/code_base.h"
#include "glyphs/draw.h"
#include "glyphs/reader_code.h"
#include "glyphs/width_table.h"
#include "platform/api.h"
#include "tests/support/pointed_letters.h"

namespace {

using pointed_letters::PointedLetter;

// Size in pixels of the bitmap that main selects into the memory context; InkCentre clears and
// scans exactly this area, so the two must stay equal.
constexpr int kWidth = 240;
constexpr int kHeight = 200;
constexpr WCHAR kHolam = 0x05B9;

// Used in two frames: InkCentre gives surface pixels, while Shaper::Points gives pixels from the
// letter's origin on the baseline, y down. When inked is false, x and y are only their zero
// defaults and must not be compared.
struct Centre {
    double x = 0;
    double y = 0;
    bool inked = false;
};

// The ink centre of what draw paints alone on the memory context, in surface pixels.
template <typename Draw>
Centre InkCentre(HDC dc, Draw draw) {
    // Everything is wiped first, because ink left from the point measured before would widen the
    // box found below.
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    draw();
    Centre c;
    // The bounds start inverted, so the first dark pixel sets all four, and right still at -1
    // after the scan means that nothing was drawn.
    int left = kWidth, right = -1, top = kHeight, bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The low byte of a COLORREF is red, which is enough for black text on white: 192 is
            // skipped, 191 counts as ink.
            if ((GetPixel(dc, x, y) & 0xFF) > 255 - 64)
                continue;  // a quarter dark, as the check has it
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return c;
    // A pixel covers the span from x to x + 1, hence the extra 1: dark columns 10 to 12 give 11.5,
    // the middle of 10..13, which can be compared with an outline's centre.
    c.x = (left + right + 1) / 2.0;
    c.y = (top + bottom + 1) / 2.0;
    c.inked = true;
    return c;
}

// Callback for PlaceGlyphs; data is the vector to fill. The order of the calls is kept, and
// Measure pairs points with HarfBuzz's centres by that order.
void Collect(HDC, const GlyphPiece& piece, void* data) {
    static_cast<std::vector<GlyphPiece>*>(data)->push_back(piece);
}

// An outline's control box in font units, and its contours' boxes.
struct Box {
    // Starts inside out, so the first Add takes over the other box whole and adding an empty box
    // changes nothing. A box that is still empty shows as xMax < xMin.
    double xMin = 1e9, yMin = 1e9, xMax = -1e9, yMax = -1e9;
    void Add(const Box& b) {
        xMin = std::min(xMin, b.xMin);
        yMin = std::min(yMin, b.yMin);
        xMax = std::max(xMax, b.xMax);
        yMax = std::max(yMax, b.yMax);
    }
};

// One box for each contour, in the font's own units with y up. The result is empty if the glyph
// can't be loaded or isn't an outline; a blank glyph gives no boxes either. Loading replaces what
// the face's glyph slot held.
std::vector<Box> Contours(FT_Face face, unsigned int glyph) {
    std::vector<Box> boxes;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return boxes;
    }
    const FT_Outline& o = face->glyph->outline;
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        Box b;
        // contours[c] is the index of the contour's last point, inclusive: with ends 3 and 9 the
        // contours are points 0 to 3 and 4 to 9.
        for (int i = first; i <= o.contours[c]; ++i) {
            b.Add(Box{static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y),
                      static_cast<double>(o.points[i].x), static_cast<double>(o.points[i].y)});
        }
        first = o.contours[c] + 1;
        boxes.push_back(b);
    }
    return boxes;
}

// HarfBuzz's placement of the points of one pointed letter: the centre of each point's outline
// from the letter's origin, in pixels (y down), in the order the points' units come.
struct Shaper {
    // OpenShaper fills these in; Shaper has no destructor, so Measure releases the face and the
    // font itself.
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;
    double scale = 0;  // pixels per font unit

    // The result runs parallel to points: entry k is for points[k], and stays un-inked if no
    // shaped glyph with an outline was found for it. units must begin with the letter, which the
    // single-glyph case below reads as units[0].
    std::vector<Centre> Points(const std::u16string& units, const std::vector<WCHAR>& points) {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(units.data()),
                            static_cast<int>(units.size()), 0, static_cast<int>(units.size()));
        // Right-to-left output comes back in visual order, so a point's glyph may stand before its
        // letter's. That is why one pass finds the letter's origin and a second measures the
        // points from it.
        hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
        hb_buffer_set_script(buffer, HB_SCRIPT_HEBREW);
        hb_buffer_set_language(buffer, hb_language_from_string("he", -1));
        hb_shape(font, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        std::vector<Centre> found(points.size());
        // The letter: the glyph that advances. Its origin is where the points are measured from.
        double pen = 0, baseX = 0, baseY = 0;
        // count serves as "no letter found yet". Only the first glyph with an advance is taken; if
        // none has one, the origin stays at 0 and no glyph is skipped as the letter.
        unsigned int baseIndex = count;
        for (unsigned int i = 0; i < count; ++i) {
            if (pos[i].x_advance != 0 && baseIndex == count) {
                baseIndex = i;
                baseX = pen + pos[i].x_offset;
                baseY = pos[i].y_offset;
            }
            pen += pos[i].x_advance;
        }
        // The pen is rewound so that both passes measure from the same start. Positions are in
        // 64ths of a pixel: a point at 448 with its letter at 128 gives x = 320, which is 5
        // pixels.
        pen = 0;
        std::vector<bool> used(points.size(), false);
        for (unsigned int i = 0; i < count; ++i) {
            const double x = pen + pos[i].x_offset - baseX;
            const double y = pos[i].y_offset - baseY;
            pen += pos[i].x_advance;
            if (i == baseIndex) continue;
            // Which point: the one whose own glyph this is, else the first not yet found.
            std::size_t k = 0;
            // The used check lets a point that occurs twice claim two separate entries instead of
            // the same one again.
            for (; k < points.size(); ++k) {
                hb_codepoint_t g = 0;
                if (!used[k] && hb_font_get_nominal_glyph(font, points[k], &g) &&
                    g == info[i].codepoint) {
                    break;
                }
            }
            // The font may have substituted another glyph for the point, so no nominal glyph
            // matches; the first free entry takes it. With no entry free, the glyph is passed
            // over.
            if (k == points.size()) {
                k = 0;
                while (k < points.size() && used[k]) ++k;
                if (k == points.size()) continue;
            }
            Box b;
            for (const Box& part : Contours(face, info[i].codepoint)) b.Add(part);
            // A glyph without an outline leaves its entry unclaimed, so a later glyph can still
            // take it.
            if (b.xMax < b.xMin) continue;
            used[k] = true;
            // The offset is in 64ths of a pixel, the box in font units. At 16 px with 2048 units
            // per em, scale is 0.0078125, so x = 128 and a box from 200 to 456 give 2 + 2.56 =
            // 4.56 px. Both y terms are negated because HarfBuzz and the outline count upwards.
            found[k] = Centre{x / 64.0 + (b.xMin + b.xMax) / 2 * scale,
                              -y / 64.0 - (b.yMin + b.yMax) / 2 * scale, true};
        }
        // One glyph for letter and point: the point is what its outline has beyond the letter's.
        if (count == 1 && points.size() == 1) {
            hb_codepoint_t letter = 0;
            if (hb_font_get_nominal_glyph(font, units[0], &letter) && letter != info[0].codepoint) {
                const std::vector<Box> plain = Contours(face, letter);
                Box extra;
                for (const Box& part : Contours(face, info[0].codepoint)) {
                    // A contour counts as the letter's own if its four edges differ from one of
                    // the plain letter's by less than a fiftieth of an em in total, about 41 units
                    // at 2048 per em. The slack allows for small differences between the two
                    // drawings.
                    const bool letters = std::any_of(plain.begin(), plain.end(), [&](const Box& p) {
                        return std::abs(p.xMin - part.xMin) + std::abs(p.yMin - part.yMin) +
                                   std::abs(p.xMax - part.xMax) + std::abs(p.yMax - part.yMax) <
                               face->units_per_EM / 50.0;
                    });
                    if (!letters) extra.Add(part);
                }
                if (extra.xMax >= extra.xMin) {
                    found[0] = Centre{(extra.xMin + extra.xMax) / 2 * scale,
                                      -(extra.yMin + extra.yMax) / 2 * scale, true};
                }
            }
        }
        // info and pos point into the buffer, so it can go only after the last use of either.
        hb_buffer_destroy(buffer);
        return found;
    }
};

// Lets fontconfig choose a regular upright file for the family and opens it at px pixels per em.
// On success the caller owns shaper's face and font; on false there is nothing to release.
bool OpenShaper(const std::string& family, int px, Shaper* shaper) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcChar8* file = nullptr;
    int index = 0;
    bool ok = match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // Made at the first successful match and kept for the rest of the run, since every face is
    // opened from it.
    static FT_Library library = nullptr;
    if (ok && !library) ok = FT_Init_FreeType(&library) == 0;
    if (ok) {
        ok = FT_New_Face(library, reinterpret_cast<const char*>(file), index, &shaper->face) == 0;
    }
    // file points into match's own storage, so the pattern has to outlive FT_New_Face.
    if (match) FcPatternDestroy(match);
    if (!ok) return false;
    FT_Select_Charmap(shaper->face, FT_ENCODING_UNICODE);
    // At 72 dpi a point is a pixel, so px * 64 in 26.6 format means px pixels per em. This must
    // come before the HarfBuzz font is created, which takes its scale from the face's current
    // size.
    FT_Set_Char_Size(shaper->face, 0, px * 64, 72, 72);
    // The font holds its own reference to the face, so Measure drops both: hb_font_destroy for
    // one, FT_Done_Face for the other.
    shaper->font = hb_ft_font_create_referenced(shaper->face);
    hb_ft_font_set_load_flags(shaper->font, FT_LOAD_NO_HINTING);
    shaper->scale = static_cast<double>(px) / shaper->face->units_per_EM;
    return true;
}

// Holds the figures of one face and size in Measure, and of the whole run in main. placed and
// boxed are sums until printing divides them by occurrences; the kaf figures are plain maxima, not
// weighted.
struct Tally {
    double occurrences = 0;
    double placed = 0;  // sum of |dx| times occurrences
    double boxed = 0;
    double kafWorstPlaced = 0;  // the final kaf's points: worst distance across or down
    double kafWorstBoxed = 0;
};

// The units of a pointed letter in reading order: the letter, then its points.
std::u16string ReadingUnits(const std::string& codes) {
    std::u16string units;
    for (const char c : codes) {
        WCHAR u[2];
        const int n = CodeUnits(static_cast<std::uint8_t>(c), kCodeBaseUnicode, u);
        units.append(u, u + n);
    }
    // The codes have the letter last, so reversing puts it first, as Shaper::Points needs. It is
    // the units that are reversed, so a code that yields two has those swapped too.
    std::reverse(units.begin(), units.end());
    return units;
}

bool IsFinalKafLetter(const std::string& codes) {
    // codes must not be empty. Going through uint8_t keeps codes above 127 positive where char is
    // signed.
    const int last = static_cast<std::uint8_t>(codes.back());
    return last == 'k' || (last >= RcQamatsFinalKaf && last <= RcShevaFinalKafDagesh) || last == 77;
}

// Draws each pointed letter's points by both rules, shapes the same letter with HarfBuzz, and adds
// the weighted distances to tally. A face that can't be opened, or gives no point to compare,
// prints its line and leaves tally as it was.
void Measure(HDC dc, const std::string& family, int px, const std::vector<PointedLetter>& letters,
             Tally* tally) {
    Shaper shaper;
    if (!OpenShaper(family, px, &shaper)) {
        std::printf("%-18s %2d px  no such face\n", family.c_str(), px);
        return;
    }
    LOGFONTW lf{};
    // A negative height asks for the em height, not the cell height, which matches the size
    // OpenShaper gives FreeType.
    lf.lfHeight = -px;
    lf.lfWeight = FW_NORMAL;
    const std::u16string name(family.begin(), family.end());
    // At most LF_FACESIZE - 1 units are copied, so the zeroed structure keeps its terminator.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    std::uint16_t widths[kWidthTableSize];
    // Needs the font selected already, since the widths handed to PlaceGlyphs must be those of
    // this face and size.
    MeasureWidthTable(dc, widths);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    Tally mine;
    for (const PointedLetter& letter : letters) {
        std::vector<GlyphPiece> pieces;
        // Set anew for each letter because PlaceGlyphs takes it by address. It has no width,
        // stands at x = 150 and is twice px high: at 44 px it runs from 60 to 148, inside the 200
        // rows.
        RECT box{kWidth / 2 + 30, 60, kWidth / 2 + 30, 60 + px * 2};
        const auto* codes = reinterpret_cast<const std::uint8_t*>(letter.codes.data());
        PlaceGlyphs(dc, widths, codes, static_cast<int>(letter.codes.size()), &box, Collect,
                    &pieces);
        const GlyphPiece* base = nullptr;
        std::vector<WCHAR> points;
        for (const GlyphPiece& p : pieces) {
            if (!p.point && !base) base = &p;
            if (p.point) points.push_back(p.unit);
        }
        if (!base || points.empty()) continue;
        SIZE advance{};
        GetTextExtentPoint32W(dc, &base->unit, 1, &advance);
        // The letter's origin with its advance centred in the box. The halving is done on
        // integers: a box 13 wide with an advance of 10 starts the letter 1 pixel in.
        const double originX = base->box.left + (base->box.right - base->box.left - advance.cx) / 2;
        // The baseline with the text cell centred in the box: top 60, bottom 92, cell height 19
        // and ascent 15 give 60 + 6 + 15 = 81.
        const double baseline =
            base->box.top + (base->box.bottom - base->box.top - tm.tmHeight) / 2 + tm.tmAscent;
        const std::vector<Centre> wanted = shaper.Points(ReadingUnits(letter.codes), points);
        std::size_t k = 0;
        for (const GlyphPiece& p : pieces) {
            if (!p.point) continue;
            // k moves on before any of the skips below, or every later point would be compared
            // with the wrong centre.
            const Centre& hb = wanted[k++];
            if (!hb.inked) continue;
            const Centre placed = InkCentre(dc, [&] { PaintGlyphPiece(dc, p); });
            // The box rule: the point centred in its letter's box, a holam in its 3 pixels.
            RECT rule = base->box;
            // With the letter's box starting at 120, the strip is 120 to 123, or 118 to 121 for
            // the two codes 89 and 90.
            if (p.unit == kHolam) {
                const bool joined = static_cast<std::uint8_t>(letter.codes.back()) >= 89 &&
                                    static_cast<std::uint8_t>(letter.codes.back()) <= 90;
                rule.left = joined ? base->box.left - 2 : base->box.left;
                rule.right = rule.left + 3;
            }
            const Centre boxed = InkCentre(dc, [&] {
                RECT r = rule;
                DrawTextW(dc, &p.unit, 1, &r, kGlyphFormat);
            });
            // A point missing under either rule is left out of both sums, so the two means cover
            // the same points.
            if (!placed.inked || !boxed.inked) continue;
            const double n = letter.occurrences;
            // Taking off originX brings the surface position into HarfBuzz's frame: ink at 127.5
            // with the origin at 120 and HarfBuzz at 6.9 is 0.6 px off.
            const double dPlaced = std::abs(placed.x - originX - hb.x);
            const double dBoxed = std::abs(boxed.x - originX - hb.x);
            mine.occurrences += n;
            mine.placed += dPlaced * n;
            mine.boxed += dBoxed * n;
            if (IsFinalKafLetter(letter.codes)) {
                // Here the vertical distance counts as well, measured from the baseline; the means
                // above are horizontal only.
                mine.kafWorstPlaced =
                    std::max({mine.kafWorstPlaced, dPlaced, std::abs(placed.y - baseline - hb.y)});
                mine.kafWorstBoxed =
                    std::max({mine.kafWorstBoxed, dBoxed, std::abs(boxed.y - baseline - hb.y)});
            }
        }
    }
    // The font must be out of the context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    hb_font_destroy(shaper.font);
    FT_Done_Face(shaper.face);
    if (mine.occurrences == 0) {
        std::printf("%-18s %2d px  no point HarfBuzz draws with ink\n", family.c_str(), px);
        return;
    }
    std::printf(
        "%-18s %2d px  %7.0f points  mean |dx| %.2f px (box rule %.2f)  final kaf worst "
        "%.2f px (box rule %.2f)\n",
        family.c_str(), px, mine.occurrences, mine.placed / mine.occurrences,
        mine.boxed / mine.occurrences, mine.kafWorstPlaced, mine.kafWorstBoxed);
    // Sums are added, not means, so the closing line weighs each face and size by the points it
    // really compared.
    tally->occurrences += mine.occurrences;
    tally->placed += mine.placed;
    tally->boxed += mine.boxed;
    tally->kafWorstPlaced = std::max(tally->kafWorstPlaced, mine.kafWorstPlaced);
    tally->kafWorstBoxed = std::max(tally->kafWorstBoxed, mine.kafWorstBoxed);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> faces;
    for (int i = 1; i < argc; ++i) faces.push_back(argv[i]);
    if (faces.empty()) faces = {"DejaVu Sans", "Frank Ruehl CLM", "David CLM", "Ezra SIL"};
    gApp = AppState{};
    gApp.Flags = DefaultFlags;
    // The same code base that ReadingUnits passes to CodeUnits.
    gApp.Font.CodeBase = kCodeBaseUnicode;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // Text then adds only its ink to the white that InkCentre lays down.
    SetBkMode(dc, TRANSPARENT);
    const std::vector<PointedLetter> letters = pointed_letters::PointedLettersOfArticles();
    Tally all;
    for (const std::string& face : faces) {
        // Each call prints its own line and adds to all, which the closing line sums up.
        for (const int px : {16, 24, 44}) Measure(dc, face, px, letters, &all);
    }
    std::printf(
        "all: %.0f points, mean |dx| %.3f px (box rule %.3f), final kaf worst %.2f px "
        "(box rule %.2f)\n",
        all.occurrences, all.placed / all.occurrences, all.boxed / all.occurrences,
        all.kafWorstPlaced, all.kafWorstBoxed);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
