// Rectangle arithmetic on values, for the layer's own code (the Win32 calls that take pointers
// are in platform/system/rect.cpp). Rectangles are half-open: right and bottom are exclusive.
#pragma once

#include "platform/types.h"

inline bool IsRectEmptyValue(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
// The common part of two rectangles; the empty rectangle at the origin when they do not meet.
inline RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (IsRectEmptyValue(r)) return RECT{0, 0, 0, 0};
    return r;
}
inline int RectWidth(const RECT& r) {
    return r.right - r.left;
}
inline int RectHeight(const RECT& r) {
    return r.bottom - r.top;
}
