// Surface storage: the pixels of one top-level window or memory bitmap.
#include "platform/surface.h"

void Surface::Resize(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    lent = nullptr;
    // A screen made much smaller gives its memory back; small changes reuse what is there.
    if (count < pixels.capacity() / 2) std::vector<std::uint32_t>().swap(pixels);
    pixels.assign(count, 0x00FFFFFF);
}
