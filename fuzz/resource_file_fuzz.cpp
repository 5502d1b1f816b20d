// The .res reader on arbitrary bytes: every entry it gives lies inside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
