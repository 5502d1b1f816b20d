// The PalmDoc decoding loop. Hot when searching: every article is decoded afresh for each search.
// Away from both ends the fast loop classifies each control byte through a table and copies with
// fixed 8-byte moves, writing up to 16 bytes ahead of what it keeps (later tokens overwrite them);
// the last few bytes of either side go through the careful loop, which tests every bound.
#include "content/palmdoc.h"

#include <array>
#include <cstring>

namespace {

enum Kind : std::uint8_t { kByte, kRun, kCopy, kSpaced };

constexpr std::array<std::uint8_t, 256> MakeKinds() {
    std::array<std::uint8_t, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        kinds[b] = b >= 1 && b <= 8 ? kRun : b < 0x80 ? kByte : b < 0xC0 ? kCopy : kSpaced;
    }
    return kinds;
}
constexpr std::array<std::uint8_t, 256> kKinds = MakeKinds();

// The fast loop needs a whole literal run (control byte and 8) left in the stream and room for
// its widest write (a back-reference: two 8-byte moves) in the output.
constexpr int kStreamSlack = 1 + kPalmDocMaxLiteralRun;
constexpr int kOutputSlack = 16;

inline void Move8(std::uint8_t* to, const std::uint8_t* from) {
    std::uint64_t v;
    std::memcpy(&v, from, 8);
    std::memcpy(to, &v, 8);
}

// Decodes while both sides have their slack; stops before a token it cannot take (a bad
// distance), leaving that one to the careful loop. Gives the new positions through in and o.
void DecodeFast(const std::uint8_t* stream, int packed, std::uint8_t* out, int outLength,
                int* inPos, int* outPos) {
    int in = *inPos;
    int o = *outPos;
    while (in <= packed - kStreamSlack && o <= outLength - kOutputSlack) {
        const int b = stream[in];
        switch (kKinds[b]) {
            case kByte:
                out[o++] = static_cast<std::uint8_t>(b);
                in += 1;
                break;
            case kRun:
                Move8(out + o, stream + in + 1);
                o += b;
                in += 1 + b;
                break;
            case kCopy: {
                const int m = ((b << 8) | stream[in + 1]) & 0x3FFF;
                const int distance = m >> 3;
                if (distance == 0 || distance > o) {
                    *inPos = in;
                    *outPos = o;
                    return;
                }
                std::uint8_t* to = out + o;
                const std::uint8_t* from = to - distance;
                if (distance >= 8) {
                    // Each move reads only bytes that are final by then: the second reads at most
                    // up to where the first wrote.
                    Move8(to, from);
                    Move8(to + 8, from + 8);
                } else {
                    // Overlapping: each byte may be one this copy has just written.
                    for (int k = 0; k < kPalmDocMaxMatch; ++k) to[k] = from[k];
                }
                o += (m & 7) + kPalmDocMinMatch;
                in += 2;
                break;
            }
            default:
                out[o] = 0x20;
                out[o + 1] = static_cast<std::uint8_t>(b ^ 0x80);
                o += 2;
                in += 1;
                break;
        }
    }
    *inPos = in;
    *outPos = o;
}

}  // namespace

PalmDocResult DecodePalmDoc(const std::uint8_t* stream, int packed, std::uint8_t* out,
                            int outLength) {
    int in = 0;
    int o = 0;
    if (stream == nullptr || packed < 0) packed = 0;
    if (out == nullptr || outLength < 0) outLength = 0;
    DecodeFast(stream, packed, out, outLength, &in, &o);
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
