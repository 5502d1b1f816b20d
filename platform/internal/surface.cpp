// Surface storage: the pixels of one top-level window or memory bitmap.
#include "platform/internal/surface.h"

void Surface::Resize(int w, int h) {
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    pixels.assign(static_cast<std::size_t>(width) * height, 0x00FFFFFF);
}
