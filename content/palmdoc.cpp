// The PalmDoc decoding loop. Hot when searching: every article is decoded afresh for each search.
//
// Away from both ends the fast loop works a token at a time from a 64-byte window of class bits
// over the stream (one bit per byte: "not a plain literal", "back-reference"), built 32 bytes at a
// time, with SSE2 where it is there. The bytes from the current position up to the next control
// byte are all plain literals, so one 16-byte move stores them and a bit count says how many were
// kept; the control byte after them is handled without a branch between a back-reference and a
// space pair, since that choice is what text makes hard to predict. Moves write up to 16 bytes past
// what they keep; later tokens overwrite them. The last bytes of either side go through the
// careful loop, which tests every bound.
#include "content/palmdoc.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Class bits of 32 stream bytes: bit i describes byte i.
struct BlockBits {
    std::uint32_t Control;  // 1..8 or 0x80..0xFF: not a byte that stands for itself
    std::uint32_t Copy;     // 0x80..0xBF: the first byte of a back-reference
};

constexpr int kBlockBytes = 32;

bool IsControl(std::uint8_t b) {
    return (b >= 1 && b <= 8) || b >= 0x80;
}

BlockBits ClassifyPlain(const std::uint8_t* p) {
    BlockBits bits{0, 0};
    for (int k = 0; k < kBlockBytes; ++k) {
        bits.Control |= std::uint32_t{IsControl(p[k])} << k;
        bits.Copy |= std::uint32_t{p[k] >= 0x80 && p[k] < 0xC0} << k;
    }
    return bits;
}

#if defined(__SSE2__)
BlockBits ClassifyWide(const std::uint8_t* p) {
    const __m128i eight = _mm_set1_epi8(8);
    const __m128i zero = _mm_setzero_si128();
    const __m128i spaced = _mm_set1_epi8(static_cast<char>(0xC0));
    std::uint32_t plain = 0;
    std::uint32_t copy = 0;
    for (int half = 0; half < 2; ++half) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * half));
        // Signed compares: 9..0x7F are above 8, and 0x80..0xBF are below 0xC0 (-64).
        const __m128i isPlain = _mm_or_si128(_mm_cmpgt_epi8(v, eight), _mm_cmpeq_epi8(v, zero));
        plain |= static_cast<std::uint32_t>(_mm_movemask_epi8(isPlain)) << (16 * half);
        copy |= static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, spaced)))
                << (16 * half);
    }
    return BlockBits{~plain, copy};
}
#endif

// The class bits of the block at stream[at ..], reading nothing at or past packed; bytes past it
// count as plain, which the fast loop never reaches.
BlockBits ClassifyBlock(const std::uint8_t* stream, int packed, int at) {
    if (at + kBlockBytes <= packed) {
#if defined(__SSE2__)
        return ClassifyWide(stream + at);
#else
        return ClassifyPlain(stream + at);
#endif
    }
    std::uint8_t last[kBlockBytes] = {};
    if (at < packed) std::memcpy(last, stream + at, static_cast<std::size_t>(packed - at));
    return ClassifyPlain(last);
}

// A space pair as the two bytes it stands for, each followed by room for a 16-byte move, so that
// it is written by the same moves as a back-reference.
struct SpacePairs {
    std::uint8_t Bytes[64 * 2 + 16];
};

constexpr SpacePairs MakeSpacePairs() {
    SpacePairs t{};
    for (int k = 0; k < 64; ++k) {
        t.Bytes[2 * k] = 0x20;
        t.Bytes[2 * k + 1] = static_cast<std::uint8_t>(0x40 + k);
    }
    return t;
}
constexpr SpacePairs kSpacePairs = MakeSpacePairs();

// A step moves 16 literal bytes; when a token follows, at most 15 of them are kept, and the
// token reads its control byte and 8 more bytes and writes two 8-byte moves.
constexpr int kLiteralMove = 16;
constexpr int kStreamSlack = kLiteralMove - 1 + 1 + kPalmDocMaxLiteralRun;
constexpr int kOutputSlack = kLiteralMove - 1 + 16;

inline void Move8(std::uint8_t* to, const std::uint8_t* from) {
    std::uint64_t v;
    std::memcpy(&v, from, 8);
    std::memcpy(to, &v, 8);
}

inline void Move16(std::uint8_t* to, const std::uint8_t* from) {
    std::uint8_t v[16];
    std::memcpy(v, from, 16);
    std::memcpy(to, v, 16);
}

// Decodes while both sides have their slack; stops before a token it cannot take (a bad
// distance), leaving that one to the careful loop. Gives the new positions through in and o.
void DecodeFast(const std::uint8_t* stream, int packed, std::uint8_t* out, int outLength,
                int* inPos, int* outPos) {
    int p = *inPos;
    int o = *outPos;
    if (p > packed - kStreamSlack || o > outLength - kOutputSlack) return;
    // Bit i of the window is stream byte base + i; the position stays within its first half.
    int base = p;
    const BlockBits first = ClassifyBlock(stream, packed, base);
    const BlockBits second = ClassifyBlock(stream, packed, base + kBlockBytes);
    std::uint64_t control = first.Control | std::uint64_t{second.Control} << 32;
    std::uint64_t copies = first.Copy | std::uint64_t{second.Copy} << 32;
    while (p <= packed - kStreamSlack && o <= outLength - kOutputSlack) {
        int off = p - base;
        if (off >= kBlockBytes) {
            base += kBlockBytes;
            off -= kBlockBytes;
            const BlockBits next = ClassifyBlock(stream, packed, base + kBlockBytes);
            control = control >> 32 | std::uint64_t{next.Control} << 32;
            copies = copies >> 32 | std::uint64_t{next.Copy} << 32;
        }
        // The plain literals before the next control byte, kLiteralMove at most.
        Move16(out + o, stream + p);
        const int span = std::countr_zero(control >> off | std::uint64_t{1} << kLiteralMove);
        p += span;
        o += span;
        if (span == kLiteralMove) continue;
        const int b = stream[p];
        if (b < 0x80) {
            // A literal run of 1..8 bytes.
            Move8(out + o, stream + p + 1);
            o += b;
            p += 1 + b;
            continue;
        }
        const bool isCopy = (copies >> (off + span)) & 1;
        const int m = ((b << 8) | stream[p + 1]) & 0x3FFF;
        const int distance = m >> 3;
        // distance - 1 >= o also catches a distance of 0.
        const bool unusual =
            isCopy &
            ((static_cast<unsigned>(distance - 1) >= static_cast<unsigned>(o)) | (distance < 8));
        const int n = isCopy ? (m & 7) + kPalmDocMinMatch : 2;
        std::uint8_t* to = out + o;
        if (unusual) {
            if (distance == 0 || distance > o) break;
            // Overlapping: each byte may be one this copy has just written.
            for (int k = 0; k < n; ++k) to[k] = to[k - distance];
        } else {
            // From at least 8 bytes back, each move reads only bytes that are final by then: the
            // second reads at most up to where the first wrote.
            const std::uint8_t* from = isCopy ? to - distance : kSpacePairs.Bytes + 2 * (b & 0x3F);
            Move8(to, from);
            Move8(to + 8, from + 8);
        }
        o += n;
        p += 1 + isCopy;
    }
    *inPos = p;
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
