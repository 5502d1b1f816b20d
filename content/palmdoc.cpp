// The PalmDoc decoding loop. Hot when searching: every article is decoded afresh for each search.
//
// Away from both ends the fast loop reads the stream in windows of 63 bytes: class bits for each
// byte (SSE2 where it is there), and from them, without a loop, the bytes that start tokens (a
// distance byte never does). Each step takes the next token start from the window: the plain
// literals before it go out in one 16-byte move, and the token is handled without a branch
// between a back-reference and a space pair, the choice text makes hard to predict. Moves write
// up to 16 bytes past what they keep; later steps overwrite them. A literal run's bytes may look
// like anything, so the window is mended or read again after one. The last bytes of either side
// go through the careful loop, which tests every bound.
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
[[gnu::always_inline]] inline BlockBits ClassifyWide(const std::uint8_t* p) {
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
[[gnu::noinline]] BlockBits ClassifyLastBlock(const std::uint8_t* stream, int packed, int at) {
    std::uint8_t last[kBlockBytes] = {};
    if (at < packed) std::memcpy(last, stream + at, static_cast<std::size_t>(packed - at));
    return ClassifyPlain(last);
}

inline BlockBits ClassifyBlock(const std::uint8_t* stream, int packed, int at) {
    if (at + kBlockBytes > packed) return ClassifyLastBlock(stream, packed, at);
#if defined(__SSE2__)
    return ClassifyWide(stream + at);
#else
    return ClassifyPlain(stream + at);
#endif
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

// Class bits of the stream bytes from base, where a token starts (bit i is byte base + i), the
// first End of them in use, and from those the control bytes that start tokens and the
// back-references among them; bit End of Tokens marks the window's end.
struct Window {
    std::uint64_t Control;
    std::uint64_t CopyClass;
    int End;
    std::uint64_t Tokens;
    std::uint64_t Copies;
};

constexpr int kWindowBytes = 63;
// A window shorter than this after a literal run is read afresh instead.
constexpr int kShortestWindow = 16;

inline void FindTokens(Window& w) {
    // In an unbroken row of back-reference bytes the first starts a reference, the second is its
    // distance byte, and so on; the row's first byte is a token start, since the byte before it
    // cannot have taken it (up to the first literal run, whose bytes are not tokens; the loop
    // starts the window again after one). Adding a row's lowest bit clears the row: that picks
    // out the rows that begin on an even bit, whose references sit on even bits. Carries and
    // shifts only move upwards, so bits past End do not change those below it.
    constexpr std::uint64_t kEven = 0x5555555555555555;
    const std::uint64_t rowStarts = w.CopyClass & ~(w.CopyClass << 1);
    const std::uint64_t evenRows = w.CopyClass & ~(w.CopyClass + (rowStarts & kEven));
    w.Copies = (evenRows & kEven) | (w.CopyClass & ~evenRows & ~kEven);
    // A byte after a reference's first byte is its distance byte, whatever its class.
    const std::uint64_t tokens = w.Control & ~(w.Copies << 1);
    const std::uint64_t end = std::uint64_t{1} << w.End;
    w.Tokens = (tokens & (end - 1)) | end;
}

inline void ReadWindow(Window& w, const std::uint8_t* stream, int packed, int base) {
    const BlockBits lo = ClassifyBlock(stream, packed, base);
    const BlockBits hi = ClassifyBlock(stream, packed, base + kBlockBytes);
    w.Control = lo.Control | std::uint64_t{hi.Control} << 32;
    w.CopyClass = lo.Copy | std::uint64_t{hi.Copy} << 32;
    w.End = kWindowBytes;
    FindTokens(w);
}

// Decodes while both sides have their slack; stops before a token it cannot take (a bad
// distance), leaving that one to the careful loop. Gives the new positions through in and o.
void DecodeFast(const std::uint8_t* stream, int packed, std::uint8_t* out, int outLength,
                int* inPos, int* outPos) {
    if (*inPos > packed - kStreamSlack || *outPos > outLength - kOutputSlack) return;
    const std::uint8_t* ip = stream + *inPos;
    std::uint8_t* op = out + *outPos;
    // The last positions at which a step may begin.
    const std::uint8_t* const ipLast = stream + (packed - kStreamSlack);
    const std::uint8_t* const opLast = out + (outLength - kOutputSlack);
    const std::uint8_t* base = ip;
    Window w;
    ReadWindow(w, stream, packed, static_cast<int>(base - stream));
    for (;;) {
        const int q = std::countr_zero(w.Tokens);
        w.Tokens &= w.Tokens - 1;
        const std::uint8_t* const at = base + q;
        // Plain literals up to the token, kLiteralMove at a time past the first.
        while (at - ip >= kLiteralMove) {
            if (ip > ipLast || op > opLast) goto done;
            Move16(op, ip);
            ip += kLiteralMove;
            op += kLiteralMove;
        }
        if (ip > ipLast || op > opLast) break;
        if (q == w.End) {
            // The last token may have taken the byte at the end already.
            if (at > ip) {
                Move16(op, ip);
                op += at - ip;
                ip = at;
            }
            base = ip;
            ReadWindow(w, stream, packed, static_cast<int>(base - stream));
            continue;
        }
        Move16(op, ip);
        op += at - ip;
        ip = at;
        const int b = ip[0];
        if (b < 0x80) {
            // A literal run of 1..8 bytes. Runs come in rows where the stream holds no text, so
            // the whole row is taken at once. Their bytes may look like anything: the window
            // then keeps what it found past the row, or starts again after it from the class
            // bits it has while enough of them are left.
            int n = b;
            do {
                Move8(op, ip + 1);
                op += n;
                ip += 1 + n;
            } while (ip <= ipLast && op <= opLast &&
                     static_cast<unsigned>((n = ip[0]) - 1) < kPalmDocMaxLiteralRun);
            const int shift = static_cast<int>(ip - base);
            if (shift < w.End && ((w.CopyClass >> (shift - 1)) & 1) == 0) {
                // The run's last byte cannot begin a row of reference bytes that goes on past it,
                // so the token starts found after the run hold; only those inside it go.
                w.Tokens &= ~std::uint64_t{0} << shift;
                continue;
            }
            base = ip;
            if (w.End - shift >= kShortestWindow) {
                w.Control >>= shift;
                w.CopyClass >>= shift;
                w.End -= shift;
                FindTokens(w);
            } else {
                ReadWindow(w, stream, packed, static_cast<int>(base - stream));
            }
            continue;
        }
        const bool isCopy = (w.Copies >> q) & 1;
        // Selected by masks, not by a branch: copies and space pairs alternate without pattern.
        const int copyMask = -static_cast<int>(isCopy);
        const int m = ((b << 8) | ip[1]) & 0x3FFF;
        // A space pair goes through the same test as a reference from 8 bytes back.
        const int distance = ((m >> 3) & copyMask) | (8 & ~copyMask);
        const int n = 2 + (((m & 7) + kPalmDocMinMatch - 2) & copyMask);
        // distance - 1 >= the bytes written also catches a distance of 0.
        if ((static_cast<std::size_t>(distance - 1) >= static_cast<std::size_t>(op - out)) |
            (distance < 8)) {
            if (!isCopy) {
                op[0] = 0x20;
                op[1] = static_cast<std::uint8_t>(b ^ 0x80);
            } else {
                if (distance == 0 || distance > op - out) break;
                // Overlapping: each byte may be one this copy has just written.
                for (int k = 0; k < n; ++k) op[k] = op[k - distance];
            }
        } else {
            // From at least 8 bytes back, each move reads only bytes that are final by then: the
            // second reads at most up to where the first wrote.
            const auto pairAt =
                reinterpret_cast<std::uintptr_t>(kSpacePairs.Bytes + 2 * (b & 0x3F));
            const auto copyAt =
                reinterpret_cast<std::uintptr_t>(op) - static_cast<unsigned>(distance);
            const auto pick = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(copyMask));
            const auto* from =
                reinterpret_cast<const std::uint8_t*>(pairAt ^ ((pairAt ^ copyAt) & pick));
            Move8(op, from);
            Move8(op + 8, from + 8);
        }
        op += n;
        ip += 1 + isCopy;
    }
done:
    *inPos = static_cast<int>(ip - stream);
    *outPos = static_cast<int>(op - out);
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
