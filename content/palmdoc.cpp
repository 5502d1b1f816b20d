// The PalmDoc decoding loop. Hot when searching: every article is decoded afresh for each search,
// so the loop keeps to one pass with bounds tested once per control byte and per copied run.
#include "content/palmdoc.h"

#include <cstring>

PalmDocResult DecodePalmDoc(const std::uint8_t* stream, int packed, std::uint8_t* out,
                            int outLength) {
    int in = 0;
    int o = 0;
    if (stream == nullptr || packed < 0) packed = 0;
    if (out == nullptr || outLength < 0) outLength = 0;
    while (o < outLength && in < packed) {
        const int b = stream[in++];
        if (b >= 1 && b <= 8) {
            int n = b;
            if (n > outLength - o) n = outLength - o;
            const bool cut = n > packed - in;  // cut off by the end of the stream
            if (cut) n = packed - in;
            std::memcpy(out + o, stream + in, static_cast<std::size_t>(n));
            o += n;
            in += n;
            if (cut) break;
        } else if (b < 0x80) {
            out[o++] = static_cast<std::uint8_t>(b);
        } else if (b < 0xC0) {
            if (in >= packed) break;
            const int m = ((b << 8) | stream[in++]) & 0x3FFF;
            const int distance = m >> 3;
            if (distance == 0 || distance > o) break;
            int n = (m & 7) + kPalmDocMinMatch;
            if (n > outLength - o) n = outLength - o;
            const std::uint8_t* from = out + o - distance;
            if (distance >= n) {
                std::memcpy(out + o, from, static_cast<std::size_t>(n));
            } else {
                // Overlapping: each byte may be one this copy has just written.
                for (int k = 0; k < n; ++k) out[o + k] = from[k];
            }
            o += n;
        } else {
            out[o++] = 0x20;
            if (o < outLength) out[o++] = static_cast<std::uint8_t>(b ^ 0x80);
        }
    }
    return PalmDocResult{o, in};
}

int ReadPayloadHeader(const std::uint8_t* payload, int length, int* packed, int* unpacked) {
    if (payload == nullptr || length < 5) return 3;
    int p = payload[0] * 256 + payload[1];
    if (p == 0) return 3;
    const int u = payload[2] * 256 + payload[3];
    if (u == 0) return 4;
    const int available = length - 4;
    *packed = p < available ? p : available;
    *unpacked = u;
    return 0;
}
