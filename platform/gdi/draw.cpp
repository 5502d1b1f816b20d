// Shapes and pixels: FillRect, FrameRect, InvertRect, Rectangle, PatBlt, SetPixel/GetPixel and
// lines. Every write goes through ClipToContext, so nothing lands outside the context's clip.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "platform/gdi.h"
#include "platform/gdi/internal/gdi_objects.h"
#include "platform/system/internal/display.h"
#include "platform/window.h"

// Maps rectangles from a context's logical coordinates to its surface and paints them there.
// Fills, frames and the dots of a line pass through FillLogical, which clips, fills and reports
// the changed area through NoteDrawn; inversions and SetPixel clip the same way but write the
// pixels themselves. ClipToContext reads the surface without a test, so callers check for one
// first. MoveToEx, LineTo and Polyline share the context's pen position, kept in logical units.
RECT ClipToContext(const DeviceContext* dc, RECT r) {
    // Moved in 64 bits and saturated: a rectangle reaching the end of the int range still
    // covers what it covers, instead of wrapping round to nothing.
    auto moved = [](LONG v, LONG by) {
        return static_cast<LONG>(std::clamp<long long>(0LL + v + by, INT32_MIN, INT32_MAX));
    };
    r = RECT{moved(r.left, dc->origin.x), moved(r.top, dc->origin.y), moved(r.right, dc->origin.x),
             moved(r.bottom, dc->origin.y)};
    RECT bounds{0, 0, dc->surface->width, dc->surface->height};
    return IntersectRects(IntersectRects(r, dc->clip), bounds);
}

namespace {

// The erase of a page is the biggest fill there is. The C library's wide fill stores a 32-bit
// pattern as fast as memset stores bytes, about a third quicker than a loop of 16-byte stores
// on a full frame; on Linux its unit is a pixel's size.
static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
void FillPixels(std::uint32_t* p, std::size_t n, std::uint32_t pixel) {
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), n);
}

}  // namespace

// Takes surface coordinates and does no clipping, so r must already lie inside the surface; an
// empty or reversed r does nothing.
void FillSurface(Surface* s, const RECT& r, std::uint32_t pixel) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    if (r.left == 0 && r.right == s->width) {  // whole rows lie end to end
        // Three full rows of an 800-pixel surface become one fill of 2400 pixels.
        FillPixels(s->Row(r.top), static_cast<std::size_t>(r.bottom - r.top) * s->width, pixel);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        FillPixels(s->Row(y) + r.left, static_cast<std::size_t>(r.right - r.left), pixel);
    }
}

// For callers with no narrower area at hand. Memory contexts have no window, so drawing in them
// never marks the screen.
void NoteDrawn(const DeviceContext* dc) {
    if (dc->window) MarkScreenChangedIn(dc->clip);  // nothing is drawn outside the clip
}

// The area is expected in surface coordinates and already clipped, as ClipToContext returns it.
void NoteDrawn(const DeviceContext* dc, const RECT& area) {
    if (dc->window) MarkScreenChangedIn(area);
}

namespace {

// The context's pen, or null when it has none.
const PenObject* PenOfContext(HDC hdc) {
    // The handle is looked up on each call, so a destroyed pen gives null instead of a stale
    // pointer. The kind is checked before the cast.
    const GdiObject* obj = GdiFromHandle(hdc->pen);
    return obj && obj->kind == GdiKind::Pen ? static_cast<const PenObject*>(obj) : nullptr;
}

bool Drawable(HDC hdc) {
    return hdc && hdc->surface;
}

// The common path for solid colours, from logical rectangle to marked screen. A fill clipped away
// entirely returns before anything is marked.
void FillLogical(HDC hdc, RECT r, COLORREF color) {
    const RECT c = ClipToContext(hdc, r);
    if (IsRectEmptyValue(c)) return;
    FillSurface(hdc->surface, c, PixelFromColorRef(color));
    NoteDrawn(hdc, c);
}

void FrameLogical(HDC hdc, const RECT& r, int thickness, COLORREF color) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return;
    // Half the size, rounded up, is the most an edge needs. A 5 x 3 frame with thickness 10 gets t
    // = 2: the top and bottom bands overlap in the middle row and the side strips come out empty.
    const int t = std::min({thickness, (w + 1) / 2, (h + 1) / 2});
    FillLogical(hdc, RECT{r.left, r.top, r.right, r.top + t}, color);
    FillLogical(hdc, RECT{r.left, r.bottom - t, r.right, r.bottom}, color);
    // The sides run only between the top and bottom bands, which already cover the corners.
    FillLogical(hdc, RECT{r.left, r.top + t, r.left + t, r.bottom - t}, color);
    FillLogical(hdc, RECT{r.right - t, r.top + t, r.right, r.bottom - t}, color);
}

// Stamps a w x w square around the point. Width 3 covers x - 1 to x + 1; an even width leans right
// and down, so width 2 covers x and x + 1.
void PlotPen(HDC hdc, int x, int y, const PenObject* pen) {
    const int w = pen->WidthPx();
    const int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
    FillLogical(hdc, RECT{x0, y0, x0 + w, y0 + w}, pen->color);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!Drawable(hdc) || !rect) return 0;
    COLORREF color;
    // A brush that gives no colour paints nothing yet counts as success; only a null handle
    // reports failure.
    if (!BrushColor(brush, &color)) return brush ? 1 : 0;
    FillLogical(hdc, *rect, color);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!Drawable(hdc) || !rect) return 0;
    COLORREF color;
    if (!BrushColor(brush, &color)) return brush ? 1 : 0;
    FrameLogical(hdc, *rect, 1, color);
    return 1;
}

// Flips the colour bits, so inverting the same area twice restores it. An empty clip simply leaves
// the loops without a turn.
BOOL InvertRect(HDC hdc, const RECT* rect) {
    if (!Drawable(hdc) || !rect) return FALSE;
    const RECT c = ClipToContext(hdc, *rect);
    for (int y = c.top; y < c.bottom; ++y) {
        std::uint32_t* row = hdc->surface->Row(y);
        for (int x = c.left; x < c.right; ++x) row[x] ^= 0x00FFFFFF;
    }
    NoteDrawn(hdc, c);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    if (!Drawable(hdc)) return FALSE;
    // Corners may come in either order; the insets below rely on left <= right and top <= bottom.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const PenObject* pen = PenOfContext(hdc);
    COLORREF fill;
    const bool hasFill = BrushColor(hdc->brush, &fill);
    if (!pen || pen->IsNull()) {
        // Win32 leaves the right column and bottom row of the null-pen outline unpainted.
        if (hasFill) FillLogical(hdc, RECT{left, top, right - 1, bottom - 1}, fill);
        return TRUE;
    }
    const int t = pen->WidthPx();
    // The outline lies wholly inside the rectangle: for 0..10 with a 2-pixel pen the fill covers
    // 2..8 and the frame the two pixels around it.
    if (hasFill) FillLogical(hdc, RECT{left + t, top + t, right - t, bottom - t}, fill);
    FrameLogical(hdc, RECT{left, top, right, bottom}, t, pen->color);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    if (!Drawable(hdc)) return FALSE;
    RECT r{x, y, x + width, y + height};
    // A negative width or height extends the other way: x = 10 with width -4 covers 6..10.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    switch (rop) {
        case BLACKNESS:
            FillLogical(hdc, r, RGB(0, 0, 0));
            return TRUE;
        case WHITENESS:
            FillLogical(hdc, r, RGB(255, 255, 255));
            return TRUE;
        case DSTINVERT:
            return InvertRect(hdc, &r);
        case PATCOPY: {
            COLORREF c;
            // A brush without a colour leaves the surface alone, and the call still succeeds.
            if (BrushColor(hdc->brush, &c)) FillLogical(hdc, r, c);
            return TRUE;
        }
        case PATINVERT: {
            COLORREF c;
            if (!BrushColor(hdc->brush, &c)) return TRUE;
            const std::uint32_t p = PixelFromColorRef(c);
            const RECT cl = ClipToContext(hdc, r);
            for (int yy = cl.top; yy < cl.bottom; ++yy) {
                std::uint32_t* row = hdc->surface->Row(yy);
                // XOR with the brush pixel, so repeating the call with the same brush undoes it.
                for (int xx = cl.left; xx < cl.right; ++xx) row[xx] ^= p;
            }
            NoteDrawn(hdc, cl);
            return TRUE;
        }
        // Operations that need a source end here too, as there is no source context.
        default:
            return FALSE;
    }
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    if (!Drawable(hdc)) return CLR_INVALID;
    // The pixel is clipped as a 1 x 1 rectangle; if anything is left, its corner is the pixel in
    // surface coordinates.
    const RECT c = ClipToContext(hdc, RECT{x, y, x + 1, y + 1});
    if (IsRectEmptyValue(c)) return CLR_INVALID;
    hdc->surface->Row(c.top)[c.left] = PixelFromColorRef(color);
    NoteDrawn(hdc, c);
    return color & 0x00FFFFFF;
}

// Reading obeys the clip as well: a pixel outside it gives CLR_INVALID even if the surface has it.
COLORREF GetPixel(HDC hdc, int x, int y) {
    if (!Drawable(hdc)) return CLR_INVALID;
    const RECT c = ClipToContext(hdc, RECT{x, y, x + 1, y + 1});
    if (IsRectEmptyValue(c)) return CLR_INVALID;
    return ColorRefFromPixel(hdc->surface->Row(c.top)[c.left]);
}

// Only stores the position, so it works on a context without a surface.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    if (!hdc) return FALSE;
    if (previous) *previous = hdc->penPos;
    hdc->penPos = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    if (!Drawable(hdc)) return FALSE;
    const PenObject* pen = PenOfContext(hdc);
    int x0 = hdc->penPos.x, y0 = hdc->penPos.y;
    // Moved before the pen is looked at, so a missing or null pen still advances the position. The
    // old position stays in x0 and y0.
    hdc->penPos = POINT{x, y};
    if (!pen || pen->IsNull()) return TRUE;
    // Bresenham, stopping before the end point.
    const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
    const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
    // From (0,0) to (3,1), dx = 3, dy = -1 and err starts at 2; the loop plots (0,0), (1,0) and
    // (2,1), then stops on reaching (3,1). A line of no length plots nothing.
    int err = dx + dy;
    while (x0 != x || y0 != y) {
        PlotPen(hdc, x0, y0, pen);
        // Both tests use this one value, taken before err changes, so a single turn can step in x
        // and y together.
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    return TRUE;
}

// Each segment omits its end point and the next one begins by plotting it, which leaves only the
// last point of the whole line undrawn. LineTo moves the pen position, so the caller's is saved
// and put back.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    if (!hdc || !points || count < 2) return FALSE;
    const POINT saved = hdc->penPos;
    MoveToEx(hdc, points[0].x, points[0].y, nullptr);
    for (int i = 1; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
    hdc->penPos = saved;
    return TRUE;
}

int GetClipBox(HDC hdc, RECT* out) {
    if (!hdc || !out || !hdc->surface) return 0;
    RECT r = IntersectRects(hdc->clip, RECT{0, 0, hdc->surface->width, hdc->surface->height});
    if (IsRectEmptyValue(r)) {
        *out = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // Back to logical coordinates, the reverse of ClipToContext: with origin (10,20), a box
    // starting at (10,20) is returned as starting at (0,0).
    OffsetRect(&r, -hdc->origin.x, -hdc->origin.y);
    *out = r;
    return SIMPLEREGION;
}
