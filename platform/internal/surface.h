// A top-level window's pixels in memory. The screen composes these in z-order; device contexts
// draw into them. Pixels are 0x00RRGGBB (not COLORREF order) so screenshots need no swizzle.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, width * height

    void Resize(int w, int h);  // contents after a resize are white
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }
};

inline std::uint32_t PixelFromColorRef(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

inline COLORREF ColorRefFromPixel(std::uint32_t p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// Blends colour over *dst with coverage 0..255 (anti-aliased glyph edges).
inline void BlendPixel(std::uint32_t* dst, std::uint32_t color, unsigned coverage) {
    if (coverage >= 255) {
        *dst = color;
        return;
    }
    const std::uint32_t d = *dst;
    auto mix = [coverage](std::uint32_t a, std::uint32_t b) {
        return (a * coverage + b * (255 - coverage) + 127) / 255;
    };
    const std::uint32_t r = mix((color >> 16) & 0xFF, (d >> 16) & 0xFF);
    const std::uint32_t g = mix((color >> 8) & 0xFF, (d >> 8) & 0xFF);
    const std::uint32_t b = mix(color & 0xFF, d & 0xFF);
    *dst = (r << 16) | (g << 8) | b;
}
