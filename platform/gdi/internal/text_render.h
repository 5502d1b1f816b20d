// Putting cached glyphs on a context's surface: the one blending loop shared by ExtTextOutW,
// DrawTextW and the message box. Coordinates are logical (the context's origin is applied
// here); every pixel is clipped to the given surface rectangle.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gdi/internal/font.h"
#include "platform/text.h"

// SetBkMode's OPAQUE: text cells are filled with the background colour.
constexpr int kOpaqueMode = 2;

// Callers may place text anywhere an int reaches. Drawing positions are worked out in 64 bits
// and held within kFarPx, far outside any surface, so adding a size to one never overflows.
constexpr long long kFarPx = 1LL << 28;
inline int ClampPx(long long v) {
    return static_cast<int>(v < -kFarPx ? -kFarPx : v > kFarPx ? kFarPx : v);
}
// A result handed back to the caller (an extent or a rectangle side), saturated to an int.
inline int SaturateInt(long long v) {
    return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// These three run for every glyph the reader draws, so they are inline.
// a cut to b; empty results have right <= left or bottom <= top.
inline RECT CutRect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}
// The context's clip in surface coordinates, cut to the surface.
inline RECT ContextClip(HDC dc) {
    if (!dc || !dc->surface) return RECT{0, 0, 0, 0};
    return CutRect(dc->clip, RECT{0, 0, dc->surface->width, dc->surface->height});
}
// A logical rectangle moved to surface coordinates.
inline RECT ToSurface(HDC dc, const RECT& r) {
    const long long x = dc->origin.x, y = dc->origin.y;
    return RECT{ClampPx(r.left + x), ClampPx(r.top + y), ClampPx(r.right + x),
                ClampPx(r.bottom + y)};
}

// Where a line of the given advance starts across rect (DrawTextW's alignment), narrowing clip
// as it must: a line with ink and no advance (a point alone) has its ink centred (or aligned)
// instead, since its pen position means nothing, and is clipped sideways only by the context.
// Inline, as the top below: the reader asks once for every glyph it draws.
inline long long LineX(const RECT& rect, UINT format, int width, bool inked, int inkLeft,
                       int inkRight, const RECT& contextClip, RECT* clip) {
    const long long boxWidth = 0LL + rect.right - rect.left;
    if (width == 0 && inked) {
        const int ink = inkRight - inkLeft;
        clip->left = contextClip.left;
        clip->right = contextClip.right;
        if (format & DT_CENTER) return rect.left + (boxWidth - ink) / 2 - inkLeft;
        if (format & DT_RIGHT) return 0LL + rect.right - inkRight;
        return 0LL + rect.left - inkLeft;
    }
    if (format & DT_CENTER) return rect.left + (boxWidth - width) / 2;
    if (format & DT_RIGHT) return 0LL + rect.right - width;
    return rect.left;
}
// The top of a single line in rect.
inline long long SingleLineTop(const RECT& rect, UINT format, int lineHeight) {
    if (format & DT_VCENTER) return rect.top + (0LL + rect.bottom - rect.top - lineHeight) / 2;
    if (format & DT_BOTTOM) return 0LL + rect.bottom - lineHeight;
    return rect.top;
}

// Whole-pixel advance of a run, held within kFarPx.
int RunAdvance(FontRecord* font, const WCHAR* text, int count);

// Horizontal extent of a run's ink relative to its pen start; false when it has none.
bool RunInk(FontRecord* font, const WCHAR* text, int count, int* inkLeft, int* inkRight);

// Fills a logical rectangle with a colour, clipped to clip (surface coordinates).
void FillClipped(HDC dc, const RECT& logical, COLORREF color, const RECT& clip);

// Draws a run with its cell's top-left at logical (x, top) in the context's text colour; dx,
// when given, are the advances per unit. Gives the advance drawn.
int PaintRun(HDC dc, FontRecord* font, int x, int top, const WCHAR* text, int count, const INT* dx,
             const RECT& clip);

// PaintRun of one glyph already looked up: the same pixels.
void PaintGlyph(HDC dc, FontRecord* font, const Glyph& g, int x, int top, const RECT& clip);

// Blends count pixels of text colour over dst by their coverage (0 leaves a pixel as it is,
// 255 paints the colour), exactly as BlendedPixel does each one; SSE2 where there is SSE2. The
// plain form is the same without it, kept callable so the two can be compared.
void BlendCoverageRow(std::uint32_t* dst, const std::uint8_t* coverage, int count,
                      std::uint32_t color);
void BlendCoverageRowPlain(std::uint32_t* dst, const std::uint8_t* coverage, int count,
                           std::uint32_t color);

// What ExtTextOutW draws of count units (not 0) after its fills: the cell's fill in the OPAQUE
// background mode, the units from logical (x, y) as the cell's top-left, the underline.
void PaintTextAt(HDC dc, FontRecord* font, int x, int y, const WCHAR* text, int count,
                 const INT* dx, const RECT& clip);

// Draws the font's underline from logical x to x + width under a cell whose top is top.
void PaintUnderline(HDC dc, FontRecord* font, int x, int top, int width, const RECT& clip);
