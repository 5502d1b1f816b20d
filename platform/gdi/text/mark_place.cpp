// PlaceMark: where a vowel point goes on its letter when centring it in the letter's box would
// not serve. Positions are worked out in the base's cell: x from the base's origin, y down from
// the cell's top. Whether a place is clear is judged on the glyphs as they are drawn (hinted);
// where the face's own data places a mark, that place comes from its outlines and mark rules.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>

#include "platform/gdi/internal/byte_faces.h"
#include "platform/gdi/internal/face_cache.h"
#include "platform/gdi/internal/font.h"
#include "platform/gdi/internal/text_render.h"
#include "platform/text.h"

namespace {

// Coverage from which a pixel counts as ink: a letter's half dark, a point's a quarter (a small
// point at a small size is mostly grey, and still seen).
constexpr std::uint8_t kLetterInk = 128;
constexpr std::uint8_t kPointInk = 64;
constexpr UINT kBoxFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

bool IsFinalKaf(std::uint32_t c) {
    return c == 0x05DA || c == 0xFB3A;
}
bool IsKafPoint(std::uint32_t c) {
    return c == 0x05B8 || c == 0x05B0;
}
// Marks that stand over their letter; the other points stand under it.
bool StandsAbove(std::uint32_t c) {
    return c == 0x05B9 || c == 0x05BA || c == 0x05BF || c == 0x05C1 || c == 0x05C2 ||
           (c >= 0x0591 && c <= 0x05AF);
}

// A glyph's ink pixels in cell coordinates when its cell's top-left is at (x, y).
struct Ink {
    const Glyph* glyph;
    int ascent;
    std::uint8_t least;
    bool At(int col, int row) const {
        return glyph->coverage[static_cast<std::size_t>(row) * glyph->width + col] >= least;
    }
    int X(int originX, int col) const { return originX + glyph->left + col; }
    int Y(int originY, int row) const { return originY + ascent - glyph->top + row; }
};

// How a mark at (x, y) fares against its base drawn at (0, 0).
struct Fit {
    int ink = 0;
    int hidden = 0;   // mark ink on base ink
    int outside = 0;  // mark ink outside the cell's rows
    bool Clear() const { return outside == 0 && hidden * 50 <= ink; }
    // Worse places compare greater: outside the cell first, then hidden ink.
    long long Badness() const { return outside * 1000000LL + (ink ? hidden * 10000LL / ink : 0); }
};

class Judge {
  public:
    Judge(FontRecord* font, const Glyph& base, const Glyph& mark)
        : base_{&base, font->metrics.ascent, kLetterInk},
          mark_{&mark, font->metrics.ascent, kPointInk},
          height_(font->metrics.height) {}

    Fit At(int x, int y) const {
        Fit fit;
        const Glyph& m = *mark_.glyph;
        const Glyph& b = *base_.glyph;
        for (int row = 0; row < m.height; ++row) {
            const int cy = mark_.Y(y, row);
            const int brow = cy - base_.Y(0, 0);
            for (int col = 0; col < m.width; ++col) {
                if (!mark_.At(col, row)) continue;
                ++fit.ink;
                if (cy < 0 || cy >= height_) ++fit.outside;
                const int bcol = mark_.X(x, col) - base_.X(0, 0);
                if (brow >= 0 && brow < b.height && bcol >= 0 && bcol < b.width &&
                    base_.At(bcol, brow)) {
                    ++fit.hidden;
                }
            }
        }
        return fit;
    }

    // The mark's ink columns and rows at (x, y); false without ink.
    bool MarkInk(int x, int y, int* left, int* right, int* top, int* bottom) const {
        const Glyph& m = *mark_.glyph;
        *left = *top = 1 << 20;
        *right = *bottom = -(1 << 20);
        for (int row = 0; row < m.height; ++row) {
            for (int col = 0; col < m.width; ++col) {
                if (!mark_.At(col, row)) continue;
                *left = std::min(*left, mark_.X(x, col));
                *right = std::max(*right, mark_.X(x, col));
                *top = std::min(*top, mark_.Y(y, row));
                *bottom = std::max(*bottom, mark_.Y(y, row));
            }
        }
        return *right >= *left;
    }

    // The base's lowest (or highest) ink row in columns [left, right]; false when none.
    bool BaseEdge(int left, int right, bool highest, int* edge) const {
        const Glyph& b = *base_.glyph;
        bool found = false;
        for (int row = 0; row < b.height; ++row) {
            for (int col = 0; col < b.width; ++col) {
                const int x = base_.X(0, col);
                if (x < left || x > right || !base_.At(col, row)) continue;
                const int y = base_.Y(0, row);
                if (!found || (highest ? y < *edge : y > *edge)) *edge = y;
                found = true;
            }
        }
        return found;
    }

  private:
    Ink base_;
    Ink mark_;
    int height_;
};

// An outline's control box in font units; false when it has no points.
struct Box {
    double xMin, yMin, xMax, yMax;
    double CentreX() const { return (xMin + xMax) / 2; }
    double CentreY() const { return (yMin + yMax) / 2; }
};

bool OutlineBox(FT_Face face, unsigned int index, Box* box, std::vector<Box>* contours) {
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return false;
    }
    const FT_Outline& o = face->glyph->outline;
    if (o.n_points <= 0) return false;
    *box = Box{1e9, 1e9, -1e9, -1e9};
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        Box part{1e9, 1e9, -1e9, -1e9};
        for (int i = first; i <= o.contours[c]; ++i) {
            const double x = o.points[i].x, y = o.points[i].y;
            part = Box{std::min(part.xMin, x), std::min(part.yMin, y), std::max(part.xMax, x),
                       std::max(part.yMax, y)};
        }
        first = o.contours[c] + 1;
        *box = Box{std::min(box->xMin, part.xMin), std::min(box->yMin, part.yMin),
                   std::max(box->xMax, part.xMax), std::max(box->yMax, part.yMax)};
        if (contours) contours->push_back(part);
    }
    return true;
}

bool SameBox(const Box& a, const Box& b, double dx, double dy, double tolerance) {
    return std::abs(a.xMin - b.xMin - dx) <= tolerance &&
           std::abs(a.xMax - b.xMax - dx) <= tolerance &&
           std::abs(a.yMin - b.yMin - dy) <= tolerance &&
           std::abs(a.yMax - b.yMax - dy) <= tolerance;
}

// Where a glyph composed of base and mark has the mark, as the offset of the mark glyph's
// origin from the base's, in font units (y up): the contours the composed glyph has beyond the
// base's, matched to the mark's outline by their centres.
bool ComposedOffset(FT_Face face, unsigned int composite, unsigned int base, unsigned int mark,
                    double* dx, double* dy) {
    Box whole{}, letter{}, point{};
    std::vector<Box> wholeParts, letterParts;
    if (!OutlineBox(face, composite, &whole, &wholeParts) ||
        !OutlineBox(face, base, &letter, &letterParts) ||
        !OutlineBox(face, mark, &point, nullptr)) {
        return false;
    }
    // The letter's largest contour, found again in the composed glyph, says how far the
    // composed glyph moved the letter.
    const auto area = [](const Box& b) { return (b.xMax - b.xMin) * (b.yMax - b.yMin); };
    const Box& largest =
        *std::max_element(letterParts.begin(), letterParts.end(),
                          [&](const Box& a, const Box& b) { return area(a) < area(b); });
    const double tolerance = face->units_per_EM / 100.0;
    double shiftX = 0, shiftY = 0;
    bool shifted = false;
    for (const Box& part : wholeParts) {
        if (SameBox(part, largest, part.xMin - largest.xMin, part.yMin - largest.yMin, tolerance)) {
            shiftX = part.xMin - largest.xMin;
            shiftY = part.yMin - largest.yMin;
            shifted = true;
            break;
        }
    }
    if (!shifted) return false;
    Box extra{1e9, 1e9, -1e9, -1e9};
    for (const Box& part : wholeParts) {
        const bool letters = std::any_of(letterParts.begin(), letterParts.end(), [&](const Box& b) {
            return SameBox(part, b, shiftX, shiftY, tolerance);
        });
        if (letters) continue;
        extra = Box{std::min(extra.xMin, part.xMin), std::min(extra.yMin, part.yMin),
                    std::max(extra.xMax, part.xMax), std::max(extra.yMax, part.yMax)};
    }
    if (extra.xMax < extra.xMin) return false;
    *dx = extra.CentreX() - shiftX - point.CentreX();
    *dy = extra.CentreY() - shiftY - point.CentreY();
    return true;
}

// The face's own placement of mark on base, as the offset of the mark's origin from the base's
// in pixels (x right, y down), unhinted: its mark rules as HarfBuzz applies them, the glyph it
// composes the pair into, or the point glyph it substitutes for the pair. None when the face has
// no positioning of its own (HarfBuzz would only guess from the glyphs' boxes).
std::optional<POINT> FacePlacement(FontRecord* font, std::uint32_t base, std::uint32_t mark) {
    FaceEntry* entry = font->face;
    if (!entry || !entry->face || !FaceHas(entry, base) || !FaceDraws(entry, mark)) return {};
    FT_Face face = entry->face;
    hb_face_t* hbFace = hb_ft_face_create_referenced(face);
    hb_font_t* hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    const int upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
    hb_font_set_scale(hb, upem, upem);
    std::optional<POINT> result;
    hb_codepoint_t baseGlyph = 0, markGlyph = 0;
    if (hb_ot_layout_has_positioning(hb_font_get_face(hb)) ||
        hb_ot_layout_has_substitution(hb_font_get_face(hb))) {
        hb_font_get_nominal_glyph(hb, base, &baseGlyph);
        hb_font_get_nominal_glyph(hb, mark, &markGlyph);
    }
    if (baseGlyph && markGlyph) {
        hb_buffer_t* buffer = hb_buffer_create();
        const std::uint32_t text[2] = {base, mark};
        hb_buffer_add_utf32(buffer, text, 2, 0, 2);
        hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
        hb_buffer_set_script(buffer, HB_SCRIPT_HEBREW);
        hb_buffer_set_language(buffer, hb_language_from_string("he", -1));
        // Without the face's own positioning HarfBuzz places marks by guess; that is not
        // the face's placement.
        const char* shapers[] = {"ot", nullptr};
        hb_shape_full(hb, buffer, nullptr, 0, shapers);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        double dx = 0, dy = 0;
        bool found = false;
        if (count == 1 && info[0].codepoint != baseGlyph) {
            found = ComposedOffset(face, info[0].codepoint, baseGlyph, markGlyph, &dx, &dy);
        } else if (count >= 2 && hb_ot_layout_has_positioning(hb_font_get_face(hb))) {
            // The letter is the glyph that advances (a letter with a dagesh may come apart
            // into letter and dagesh); the point is its own glyph, or else the one mark glyph
            // that is no dot of the letter's.
            hb_codepoint_t dots[3] = {0, 0, 0};
            hb_font_get_nominal_glyph(hb, 0x05BC, &dots[0]);
            hb_font_get_nominal_glyph(hb, 0x05C1, &dots[1]);
            hb_font_get_nominal_glyph(hb, 0x05C2, &dots[2]);
            long penX = 0;
            long baseX = 0, baseY = 0, markX = 0, markY = 0;
            int letters = 0, marks = 0;
            hb_codepoint_t drawnMark = 0;
            for (unsigned int i = 0; i < count; ++i) {
                const hb_codepoint_t g = info[i].codepoint;
                if (pos[i].x_advance != 0) {
                    baseX = penX + pos[i].x_offset;
                    baseY = pos[i].y_offset;
                    ++letters;
                } else if (g == markGlyph ||
                           (drawnMark != markGlyph && std::find(dots, dots + 3, g) == dots + 3)) {
                    if (g != markGlyph) ++marks;
                    drawnMark = g;
                    markX = penX + pos[i].x_offset;
                    markY = pos[i].y_offset;
                }
                penX += pos[i].x_advance;
            }
            found = letters == 1 && drawnMark != 0 && (drawnMark == markGlyph || marks == 1);
            dx = static_cast<double>(markX - baseX);
            dy = static_cast<double>(markY - baseY);
            // A point glyph of the face's own for the pair stands for the one drawn: their
            // centres meet.
            Box drawn{}, nominal{};
            if (found && drawnMark != markGlyph) {
                found = OutlineBox(face, drawnMark, &drawn, nullptr) &&
                        OutlineBox(face, markGlyph, &nominal, nullptr);
                dx += drawn.CentreX() - nominal.CentreX();
                dy += drawn.CentreY() - nominal.CentreY();
            }
        }
        hb_buffer_destroy(buffer);
        if (found) {
            const double scale = font->charSize26 / 64.0 / upem;
            result = POINT{static_cast<LONG>(std::lround(dx * scale)),
                           static_cast<LONG>(std::lround(-dy * scale))};
        }
    }
    hb_font_destroy(hb);
    return result;
}

// The nearest place to (x, y) that is clear, moving no further than reach; the least bad place
// within reach when none is.
POINT NearestClear(const Judge& judge, int x, int y, int reach) {
    POINT best{x, y};
    long long bestBadness = judge.At(x, y).Badness();
    if (judge.At(x, y).Clear()) return best;
    for (int d = 1; d <= reach; ++d) {
        bool found = false;
        long long foundCost = 0;
        for (int dy = -d; dy <= d; ++dy) {
            const int rest = d - std::abs(dy);
            for (const int dx : {-rest, rest}) {
                const Fit fit = judge.At(x + dx, y + dy);
                // Sideways moves cost a little more: the point should stay under its letter.
                const long long cost = std::abs(dx) * 2LL + std::abs(dy);
                if (fit.Clear() && (!found || cost < foundCost)) {
                    found = true;
                    foundCost = cost;
                    best = POINT{x + dx, y + dy};
                }
                if (!found && fit.Badness() < bestBadness) {
                    bestBadness = fit.Badness();
                    best = POINT{x + dx, y + dy};
                }
                if (rest == 0) break;
            }
        }
        if (found) return best;
    }
    return best;
}

// Under (or over) the base's ink in the columns the mark covers at (x, y), a gap away.
POINT BesideInk(const Judge& judge, int x, int y, bool above, int gap) {
    int left, right, top, bottom;
    if (!judge.MarkInk(x, y, &left, &right, &top, &bottom)) return POINT{x, y};
    int edge = 0;
    if (!judge.BaseEdge(left, right, above, &edge)) return POINT{x, y};
    return above ? POINT{x, y + (edge - gap - 1 - bottom)} : POINT{x, y + (edge + gap + 1 - top)};
}

// The placement of mark on base for a mark the box rule would put at (boxX, boxY) in the base's
// cell; none when the box rule serves.
std::optional<POINT> Place(FontRecord* font, std::uint32_t base, std::uint32_t mark, int boxX,
                           int boxY) {
    const std::uint32_t baseChar = MapByteFaceCodePoint(font->byteLayout, base);
    const std::uint32_t markChar = MapByteFaceCodePoint(font->byteLayout, mark);
    const Glyph& baseGlyph = GlyphOf(font, base);
    const Glyph& markGlyph = GlyphOf(font, mark);
    if (baseGlyph.coverage.empty() || markGlyph.coverage.empty()) return {};
    const Judge judge(font, baseGlyph, markGlyph);
    const int em = std::max(1, static_cast<int>(font->charSize26 / 64));
    const int reach = std::max(3, em / 2);
    const bool own = FaceDraws(font->face, markChar);
    const bool kafPoint = IsFinalKaf(baseChar) && IsKafPoint(markChar);
    std::optional<POINT> face;
    if (own && (kafPoint || !judge.At(boxX, boxY).Clear())) {
        face = FacePlacement(font, baseChar, markChar);
    }
    if (kafPoint && face && judge.At(face->x, face->y).Clear()) return face;
    if (own && judge.At(boxX, boxY).Clear()) return {};
    if (face && judge.At(face->x, face->y).Clear()) return face;
    // A mark from another face has that face's height, not this one's: it goes by this
    // letter's ink instead.
    const POINT start =
        own ? POINT{boxX, boxY}
            : BesideInk(judge, boxX, boxY, StandsAbove(markChar), std::max(1, em / 16));
    const POINT place = NearestClear(judge, start.x, start.y, reach);
    if (place.x == boxX && place.y == boxY) return {};
    return place;
}

// The letter and marks a presentation form of the Hebrew block is made of: base, then up to two
// marks (0 for none); false for a code point that is no such form.
bool Decompose(std::uint32_t c, std::uint32_t* base, std::uint32_t marks[2]) {
    marks[0] = marks[1] = 0;
    constexpr std::uint32_t kShin = 0x05E9, kDagesh = 0x05BC, kShinDot = 0x05C1, kSinDot = 0x05C2;
    switch (c) {
        case 0xFB2A:
            *base = kShin;
            marks[0] = kShinDot;
            return true;
        case 0xFB2B:
            *base = kShin;
            marks[0] = kSinDot;
            return true;
        case 0xFB2C:
            *base = kShin;
            marks[0] = kDagesh;
            marks[1] = kShinDot;
            return true;
        case 0xFB2D:
            *base = kShin;
            marks[0] = kDagesh;
            marks[1] = kSinDot;
            return true;
        case 0xFB2E:
            *base = 0x05D0;
            marks[0] = 0x05B7;
            return true;
        case 0xFB2F:
            *base = 0x05D0;
            marks[0] = 0x05B8;
            return true;
        case 0xFB4B:
            *base = 0x05D5;
            marks[0] = 0x05B9;
            return true;
        case 0xFB4C:
            *base = 0x05D1;
            marks[0] = 0x05BF;
            return true;
        case 0xFB4D:
            *base = 0x05DB;
            marks[0] = 0x05BF;
            return true;
        case 0xFB4E:
            *base = 0x05E4;
            marks[0] = 0x05BF;
            return true;
        default:
            break;
    }
    // FB30 to FB4A: the letter U+05D0 on with a dagesh (a mapiq in he), five letters left out.
    if (c < 0xFB30 || c > 0xFB4A || c == 0xFB37 || c == 0xFB3D || c == 0xFB3F || c == 0xFB42 ||
        c == 0xFB45) {
        return false;
    }
    *base = 0x05D0 + (c - 0xFB30);
    marks[0] = kDagesh;
    return true;
}

// Where a dot of a composed letter goes when the face does not say: a dagesh in the middle of
// the letter's ink, a shin dot over its right end, a sin dot over its left, a holam or rafe over
// its middle, a point under it; then the nearest place clear of the strokes.
POINT DefaultDotPlace(FontRecord* font, const Judge& judge, const Glyph& base, std::uint32_t mark) {
    int left, right, top, bottom;
    if (!judge.MarkInk(0, 0, &left, &right, &top, &bottom)) return POINT{0, 0};
    const int inkLeft = base.left, inkRight = base.left + base.width - 1;
    const int inkTop = font->metrics.ascent - base.top;
    const int inkBottom = inkTop + base.height - 1;
    int x = (inkLeft + inkRight) / 2 - (left + right) / 2;
    if (mark == 0x05C1) x = inkRight - right;
    if (mark == 0x05C2) x = inkLeft - left;
    const int em = std::max(1, static_cast<int>(font->charSize26 / 64));
    POINT at{x, (inkTop + inkBottom) / 2 - (top + bottom) / 2};
    if (mark != 0x05BC) at = BesideInk(judge, x, 0, StandsAbove(mark), std::max(1, em / 16));
    return NearestClear(judge, at.x, at.y, std::max(3, em / 2));
}

// Ink of g drawn with its pen at (x, baseline - y) added into out (the darker pixel wins).
void AddInk(const Glyph& g, int x, int y, Glyph* out) {
    const int left = std::min(out->left, x + g.left);
    const int top = std::max(out->top, g.top - y);
    const int right = std::max(out->left + out->width, x + g.left + g.width);
    const int bottom = std::min(out->top - out->height, g.top - y - g.height);
    Glyph grown;
    grown.advance = out->advance;
    grown.left = left;
    grown.top = top;
    grown.width = right - left;
    grown.height = top - bottom;
    grown.coverage.assign(static_cast<std::size_t>(grown.width) * grown.height + kCoverageSlack, 0);
    const auto blend = [&](const Glyph& from, int dx, int topRow) {
        for (int row = 0; row < from.height; ++row) {
            for (int col = 0; col < from.width; ++col) {
                std::uint8_t& to =
                    grown.coverage[static_cast<std::size_t>(topRow + row) * grown.width +
                                   (from.left + dx - left + col)];
                to = std::max(to, from.coverage[static_cast<std::size_t>(row) * from.width + col]);
            }
        }
    };
    if (out->width > 0) blend(*out, 0, top - out->top);
    blend(g, x, top - (g.top - y));
    *out = std::move(grown);
}

// Where DrawTextW puts one unit's cell in box (DT_CENTER | DT_VCENTER | DT_SINGLELINE).
POINT CellIn(FontRecord* font, const Glyph& g, const RECT& box) {
    RECT clip{};
    const long long x = LineX(box, kBoxFormat, g.advance, !g.coverage.empty(), g.left,
                              g.left + g.width, clip, &clip);
    const long long y = SingleLineTop(box, kBoxFormat, font->metrics.height);
    return POINT{ClampPx(x), ClampPx(y)};
}

}  // namespace

bool ComposeMissingForm(FontRecord* font, std::uint32_t c, Glyph* glyph) {
    std::uint32_t base = 0;
    std::uint32_t marks[2];
    if (font->synthetic || !font->face || FaceHas(font->face, c) || !Decompose(c, &base, marks) ||
        !FaceHas(font->face, base)) {
        return false;
    }
    const Glyph baseGlyph = GlyphOf(font, base);
    *glyph = baseGlyph;
    if (baseGlyph.coverage.empty()) return true;
    for (const std::uint32_t mark : marks) {
        if (mark == 0) continue;
        const Glyph& markGlyph = GlyphOf(font, mark);
        if (markGlyph.coverage.empty()) continue;
        const Judge judge(font, baseGlyph, markGlyph);
        std::optional<POINT> at;
        if (FaceDraws(font->face, mark)) at = FacePlacement(font, base, mark);
        if (!at || !judge.At(at->x, at->y).Clear())
            at = DefaultDotPlace(font, judge, baseGlyph, mark);
        AddInk(markGlyph, at->x, at->y, glyph);
    }
    return true;
}

BOOL PlaceMark(HDC dc, WCHAR base, const RECT* baseBox, WCHAR mark, const RECT* markBox,
               POINT* origin) {
    FontRecord* font = dc ? FontOfContext(dc) : nullptr;
    if (!font || !baseBox || !markBox || !origin || font->synthetic || !font->face) return FALSE;
    try {
        // Keyed by the boxes' shape, so that the common answer (the box serves) takes no
        // measuring: both are centred in boxes of one height, so only their widths and the
        // distance between their left edges matter.
        const long long shift = 0LL + markBox->left - baseBox->left;
        const long long baseWidth = 0LL + baseBox->right - baseBox->left;
        const long long markWidth = 0LL + markBox->right - markBox->left;
        const bool keyed = markBox->top == baseBox->top && markBox->bottom == baseBox->bottom &&
                           shift >= -2048 && shift < 2048 && baseWidth >= 0 && baseWidth < 1024 &&
                           markWidth >= 0 && markWidth < 1024;
        const std::uint64_t key = (std::uint64_t{base} << 48) | (std::uint64_t{mark} << 32) |
                                  (static_cast<std::uint64_t>(shift + 2048) << 20) |
                                  (static_cast<std::uint64_t>(baseWidth) << 10) |
                                  static_cast<std::uint64_t>(markWidth);
        if (!font->recentMarks)
            font->recentMarks = std::make_unique<std::array<FontRecord::RecentMark, 1024>>();
        FontRecord::RecentMark& recent = (*font->recentMarks)[(key * 0x9E3779B97F4A7C15ull) >> 54];
        if (keyed && recent.key == key) {
            if (!recent.placed) return FALSE;
            const POINT baseCell = CellIn(font, GlyphOf(font, base), *baseBox);
            origin->x = ClampPx(0LL + baseCell.x + recent.offset.x);
            origin->y = ClampPx(0LL + baseCell.y + recent.offset.y);
            return TRUE;
        }
        auto found = keyed ? font->markPlaces.find(key) : font->markPlaces.end();
        if (found != font->markPlaces.end()) {
            recent = FontRecord::RecentMark{key, found->second.first, found->second.second};
            if (!found->second.first) return FALSE;
        }
        const POINT baseCell = CellIn(font, GlyphOf(font, base), *baseBox);
        if (found == font->markPlaces.end()) {
            const POINT markCell = CellIn(font, GlyphOf(font, mark), *markBox);
            const long long boxX = 0LL + markCell.x - baseCell.x;
            const long long boxY = 0LL + markCell.y - baseCell.y;
            if (std::abs(boxX) > 0x7FFF || std::abs(boxY) > 0x7FFF) return FALSE;
            const std::optional<POINT> place =
                Place(font, base, mark, static_cast<int>(boxX), static_cast<int>(boxY));
            const auto answer = std::make_pair(place.has_value(), place.value_or(POINT{}));
            if (!keyed) {
                if (!answer.first) return FALSE;
                origin->x = ClampPx(0LL + baseCell.x + answer.second.x);
                origin->y = ClampPx(0LL + baseCell.y + answer.second.y);
                return TRUE;
            }
            found = font->markPlaces.emplace(key, answer).first;
            recent = FontRecord::RecentMark{key, answer.first, answer.second};
        }
        if (!found->second.first) return FALSE;
        origin->x = ClampPx(0LL + baseCell.x + found->second.second.x);
        origin->y = ClampPx(0LL + baseCell.y + found->second.second.y);
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;  // the box rule needs no memory
    }
}
