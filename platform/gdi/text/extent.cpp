// Text extents: GetTextExtentExPointW and GetTextExtentPoint32W. Hot in layout: each unit is
// one glyph-cache lookup of a whole-pixel advance.
#include <new>

#include "platform/gdi/internal/font.h"
#include "platform/text.h"

static BOOL ExtentUnguarded(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx,
                            SIZE* size) {
    if (!dc || (count != 0 && !text)) return FALSE;
    if (count < 0) count = WideLength(text);
    FontRecord* font = FontOfContext(dc);
    if (!font) return FALSE;

    // Summed in 64 bits so a huge run cannot overflow before it is clamped.
    long long width = 0;
    int fitted = 0;
    bool fitting = true;
    for (int i = 0; i < count;) {
        const int unit = i;
        width += GlyphOf(font, NextCodePoint(text, count, i)).advance;
        if (width > 0x7FFFFFFF) width = 0x7FFFFFFF;
        if (fitting && width <= maxExtent) {
            fitted = i;
        } else {
            fitting = false;
        }
        if (dx) {
            for (int k = unit; k < i; ++k) dx[k] = static_cast<int>(width);
        }
    }
    if (fit) *fit = fitted;
    if (size) {
        size->cx = static_cast<LONG>(width);
        size->cy = font->metrics.height;
    }
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
    return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx,
                           SIZE* size) {
    try {
        return ExtentUnguarded(dc, text, count, maxExtent, fit, dx, size);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
