// A top-level window's pixels in memory. The screen composes these in z-order; device contexts
// draw into them. Pixels are 0x00RRGGBB (not COLORREF order) so screenshots need no swizzle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, width * height; empty while lent is set
    // The screen backend's own picture, rows width apart, when this surface is the only thing
    // on the screen and is drawn straight into it (see LendToSurface in compose.cpp): not owned.
    std::uint32_t* lent = nullptr;

    void Resize(int w, int h);  // contents after a resize are white, in memory of its own
    std::uint32_t* Row(int y) { return Base() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return Base() + static_cast<std::size_t>(y) * width; }

  private:
    std::uint32_t* Base() const {
        return lent != nullptr ? lent : const_cast<std::uint32_t*>(pixels.data());
    }
};

// Pixels in the same 0x00RRGGBB form that the layer writes without owning them: a screen
// backend's own picture, which the screen is composed into directly.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;  // pixels from the start of one row to the next

    std::uint32_t* Row(int y) const { return pixels + y * stride; }
};

inline std::uint32_t PixelFromColorRef(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

inline COLORREF ColorRefFromPixel(std::uint32_t p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// The pixel color makes laid over dst with coverage 0..255, each channel rounded to nearest
// as (c * a + d * (255 - a)) / 255 would be: x / 255 rounded is ((x + 128) + ((x + 128) >> 8)) >> 8
// for every x up to 255 * 255, so red and blue share one multiply and nothing divides. Hot: one
// call per partly covered pixel of every glyph drawn.
inline std::uint32_t BlendedPixel(std::uint32_t dst, std::uint32_t color, unsigned coverage) {
    const std::uint32_t a = coverage;
    const std::uint32_t na = 255 - coverage;
    std::uint32_t rb = (color & 0x00FF00FF) * a + (dst & 0x00FF00FF) * na + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    std::uint32_t g = (color & 0x0000FF00) * a + (dst & 0x0000FF00) * na + 0x00008000;
    g = ((g + ((g >> 8) & 0x0000FF00)) >> 8) & 0x0000FF00;
    return rb | g;
}

// Blends colour over *dst with coverage 0..255 (anti-aliased glyph edges); 255 and above
// paint colour itself.
inline void BlendPixel(std::uint32_t* dst, std::uint32_t color, unsigned coverage) {
    *dst = coverage >= 255 ? color : BlendedPixel(*dst, color, coverage);
}
