// The PalmDoc decoding loop. Hot when searching: every article is decoded afresh for each search,
// so the loop keeps to one pass with bounds tested once per control byte and per copied run.
#include "content/palmdoc.h"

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
            if (n > packed - in) {
                // The run is cut off by the end of the stream: keep what is there, then stop.
                n = packed - in;
                for (int k = 0; k < n; ++k) out[o++] = stream[in++];
                break;
            }
            for (int k = 0; k < n; ++k) out[o++] = stream[in++];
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
            for (int k = 0; k < n; ++k) out[o + k] = from[k];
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
