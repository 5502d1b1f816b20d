// The Win32 rectangle calls. They take pointers and check them; the layer's own code uses the
// value forms in platform/system/internal/rect.h.
#include "platform/system/internal/rect.h"

#include <algorithm>

#include "platform/window.h"

// The edges are stored as given, not put in order; a right edge at or left of the left one makes a
// rectangle the other calls treat as empty.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}
BOOL SetRectEmpty(RECT* r) {
    return SetRect(r, 0, 0, 0, 0);
}
BOOL CopyRect(RECT* dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
BOOL IsRectEmpty(const RECT* r) {
    return (!r || IsRectEmptyValue(*r)) ? TRUE : FALSE;
}
BOOL PtInRect(const RECT* r, POINT pt) {
    // Right and bottom are exclusive: with left 0 and right 10, x = 9 is inside and x = 10 is not.
    return (r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom) ? TRUE
                                                                                           : FALSE;
}
BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
// Negative amounts shrink. Shrinking too far crosses the edges, which then reads as empty: 0 to 4
// by -3 gives 3 to 1.
BOOL InflateRect(RECT* r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    *dst = IntersectRects(*a, *b);
    return IsRectEmptyValue(*dst) ? FALSE : TRUE;
}
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // An empty rectangle adds nothing; otherwise one at the origin would stretch the union to (0,
    // 0).
    if (IsRectEmptyValue(*a))
        *dst = *b;
    else if (IsRectEmptyValue(*b))
        *dst = *a;
    else
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                    std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    // True only when both inputs were empty; the result is then normalised to zeros.
    if (IsRectEmptyValue(*dst)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    return TRUE;
}
BOOL EqualRect(const RECT* a, const RECT* b) {
    // Edges are compared, so two empty rectangles at different places are not equal.
    return (a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
            a->bottom == b->bottom)
               ? TRUE
               : FALSE;
}
