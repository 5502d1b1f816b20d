// The .bmp decoder over arbitrary bytes: it must give a bitmap or null, never read past the
// bytes it was given.
#include <cstddef>
#include <cstdint>

#include "platform/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (HBITMAP bm = DecodeBitmapBytes(data, size)) DeleteObject(bm);
    return 0;
}
