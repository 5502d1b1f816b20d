// Glyph blending onto surfaces and ExtTextOutW. The hot loop is PaintRun: one cached glyph
// after another, each coverage row blended in the text colour within the clip.
#include <algorithm>

#include <new>

#include "platform/internal/gdi_objects.h"
#include "platform/text.h"
#include "platform/text/text_render.h"

// Rectangles that don't overlap give an inverted result, not a zeroed one: x ranges 0..10 and
// 20..30 yield left 20, right 10. Users must therefore test right <= left and bottom <= top.
RECT CutRect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// The result is in surface pixels. Cutting to the surface's own size matters because the painting
// code writes rows with no bounds check beyond this clip.
RECT ContextClip(HDC dc) {
    if (!dc || !dc->surface) return RECT{0, 0, 0, 0};
    return CutRect(dc->clip, RECT{0, 0, dc->surface->width, dc->surface->height});
}

RECT ToSurface(HDC dc, const RECT& r) {
    // Widened to 64 bits so that adding the origin to an extreme coordinate cannot overflow before
    // ClampPx narrows it.
    const long long x = dc->origin.x, y = dc->origin.y;
    return RECT{ClampPx(r.left + x), ClampPx(r.top + y), ClampPx(r.right + x),
                ClampPx(r.bottom + y)};
}

// NextCodePoint moves i by one or two units, so a surrogate pair adds one advance.
int RunAdvance(FontRecord* font, const WCHAR* text, int count) {
    long long width = 0;
    for (int i = 0; i < count;) width += GlyphOf(font, NextCodePoint(text, count, i)).advance;
    return ClampPx(width);
}

// Extents are measured from the run's starting pen position, and inkLeft may be negative when a
// glyph reaches left of it. Glyphs without coverage only move the pen: a blank of advance 5, then
// a glyph with left 1 and width 4, gives 6..10. When the result is false, both outputs are left
// unwritten.
bool RunInk(FontRecord* font, const WCHAR* text, int count, int* inkLeft, int* inkRight) {
    bool any = false;
    int pen = 0;
    for (int i = 0; i < count;) {
        const Glyph& g = GlyphOf(font, NextCodePoint(text, count, i));
        if (!g.coverage.empty()) {
            const int l = pen + g.left;
            const int r = l + g.width;
            *inkLeft = any ? std::min(*inkLeft, l) : l;
            *inkRight = any ? std::max(*inkRight, r) : r;
            any = true;
        }
        pen += g.advance;
    }
    return any;
}

// The rectangle is in the context's coordinates but clip is in surface pixels and must already lie
// within the surface.
void FillClipped(HDC dc, const RECT& logical, COLORREF color, const RECT& clip) {
    const RECT r = CutRect(ToSurface(dc, logical), clip);
    if (r.right <= r.left || r.bottom <= r.top) return;
    const std::uint32_t pixel = PixelFromColorRef(color);
    for (int y = r.top; y < r.bottom; ++y) {
        std::fill(dc->surface->Row(y) + r.left, dc->surface->Row(y) + r.right, pixel);
    }
}

namespace {

void BlendGlyph(Surface* surface, const Glyph& g, int penX, int baseline, std::uint32_t color,
                const RECT& clip) {
    const int x0 = penX + g.left;
    // Rows count downwards, so a glyph with top 12 on baseline 20 starts at row 8.
    const int y0 = baseline - g.top;
    const int left = std::max<int>(x0, clip.left);
    const int right = std::min<int>(x0 + g.width, clip.right);
    const int top = std::max<int>(y0, clip.top);
    const int bottom = std::min<int>(y0 + g.height, clip.bottom);
    if (left >= right) return;
    for (int y = top; y < bottom; ++y) {
        // Skips the rows and columns cut off by the clip: with x0 at 10 and left at 13, each row
        // starts at its fourth coverage byte.
        const std::uint8_t* src =
            g.coverage.data() + static_cast<std::size_t>(y - y0) * g.width + (left - x0);
        std::uint32_t* dst = surface->Row(y) + left;
        for (int n = right - left; n > 0; --n, ++src, ++dst) {
            const unsigned a = *src;
            if (a == 255) {
                *dst = color;
            } else if (a != 0) {
                *dst = BlendedPixel(*dst, color, a);
            }
        }
    }
}

}  // namespace

int PaintRun(HDC dc, FontRecord* font, int x, int top, const WCHAR* text, int count,
             const INT* dx, const RECT& clip) {
    const std::uint32_t color = PixelFromColorRef(dc->textColor);
    const long long baseline = 0LL + top + dc->origin.y + font->metrics.ascent;
    // The kFarPx limits keep the later casts to int in range. An invisible run still goes through
    // the loop, because the returned advance is needed either way.
    const bool visible = clip.right > clip.left && clip.bottom > clip.top &&
                         baseline > -kFarPx && baseline < kFarPx;
    long long pen = 0LL + x + dc->origin.x;
    const long long start = pen;
    for (int i = 0; i < count;) {
        const int unit = i;
        const Glyph& g = GlyphOf(font, NextCodePoint(text, count, i));
        if (visible && !g.coverage.empty() && pen > -kFarPx && pen < kFarPx) {
            BlendGlyph(dc->surface, g, static_cast<int>(pen), static_cast<int>(baseline), color,
                       clip);
        }
        if (dx) {
            // dx has one entry per UTF-16 unit, so a surrogate pair at units 4 and 5 moves the pen
            // by dx[4] + dx[5].
            for (int k = unit; k < i; ++k) pen += dx[k];
        } else {
            pen += g.advance;
        }
    }
    return ClampPx(pen - start);
}

void PaintUnderline(HDC dc, FontRecord* font, int x, int top, int width, const RECT& clip) {
    // With top 10, ascent 12 and underlinePos 1, the line starts at row 23. The origin is left out
    // here because FillClipped adds it.
    const long long row = 0LL + top + font->metrics.ascent + font->metrics.underlinePos;
    FillClipped(dc,
                RECT{x, ClampPx(row), ClampPx(0LL + x + width),
                     ClampPx(row + font->metrics.underlineThickness)},
                dc->textColor, clip);
}

static BOOL ExtTextOutUnguarded(HDC dc, int x, int y, UINT options, const RECT* rect,
                                LPCWSTR text, UINT count, const INT* dx) {
    // Null text is accepted with a zero count, which lets a call fill just the opaque rectangle.
    if (!dc || !dc->surface || (count > 0 && !text)) return FALSE;
    FontRecord* font = FontOfContext(dc);
    if (!font) return FALSE;
    const int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
    const RECT contextClip = ContextClip(dc);
    RECT clip = contextClip;
    if (rect && (options & ETO_CLIPPED)) clip = CutRect(clip, ToSurface(dc, *rect));
    NoteDrawn(dc);
    if (rect && (options & ETO_OPAQUE)) FillClipped(dc, *rect, dc->bkColor, contextClip);
    if (n == 0) return TRUE;

    // The width is needed before any glyph is drawn, since the opaque background has to go
    // underneath the text.
    long long sum = 0;
    if (dx) {
        for (int k = 0; k < n; ++k) sum += dx[k];
    } else {
        sum = RunAdvance(font, text, n);
    }
    const int width = ClampPx(sum);
    if (dc->bkMode == kOpaqueMode) {
        FillClipped(dc,
                    RECT{x, y, ClampPx(0LL + x + width), ClampPx(0LL + y + font->metrics.height)},
                    dc->bkColor, clip);
    }
    PaintRun(dc, font, x, y, text, n, dx, clip);
    if (font->logFont.lfUnderline) PaintUnderline(dc, font, x, y, width, clip);
    return TRUE;
}

// Stops an allocation failure from reaching the caller as an exception. FALSE does not mean an
// untouched surface, as the background fills may already have run.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx) {
    try {
        return ExtTextOutUnguarded(dc, x, y, options, rect, text, count, dx);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
