// The .res reader on arbitrary bytes: every entry it gives lies inside the input. The same
// bytes as one icon image go through the icon decoder, which must stay inside them too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    IconRecord image{1, data, size, false};
    IconPixels pixels;
    if (GetIconPixels(&image, 32, &pixels) &&
        pixels.argb.size() != static_cast<std::size_t>(pixels.width) * pixels.height) {
        std::abort();
    }
    std::vector<ResourceEntry> entries;
    if (!ReadResourceFile(data, size, &entries)) {
        if (!entries.empty()) std::abort();
        return 0;
    }
    for (const ResourceEntry& e : entries) {
        const auto* p = static_cast<const std::uint8_t*>(e.data);
        if (p < data || e.size > size || p > data + size - e.size) std::abort();
        volatile std::uint8_t sink = 0;
        for (std::size_t i = 0; i < e.size; ++i) sink = sink ^ p[i];
    }
    return 0;
}
