// Feeds arbitrary bytes to the link's frame decoder as a stream, as a running copy reads a
// connection. Every frame it accepts must encode back to the very bytes it came from.
#include <cstdlib>
#include <cstring>

#include "platform/services/internal/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t pos = 0;
    while (pos < size) {
        linkframe::Frame f;
        std::size_t used = 0;
        linkframe::Decoded d = linkframe::Decode(data + pos, size - pos, &f, &used);
        if (d != linkframe::Decoded::Frame) break;
        if (used == 0 || used > size - pos) std::abort();
        std::vector<std::uint8_t> again = linkframe::Encode(f);
        if (again.size() != used || std::memcmp(again.data(), data + pos, used) != 0) std::abort();
        pos += used;
    }
    return 0;
}
