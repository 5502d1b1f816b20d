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

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Class bits of 64 stream bytes: bit i describes byte i.
struct WindowBits {
    std::uint64_t Control;  // 1..8 or 0x80..0xFF: not a byte that stands for itself
    std::uint64_t Copy;     // 0x80..0xBF: the first byte of a back-reference
};

constexpr int kWindowRead = 64;

#if defined(__SSE2__)
[[gnu::always_inline]] inline WindowBits Classify(const std::uint8_t* p) {
    const __m128i eight = _mm_set1_epi8(8);
    const __m128i zero = _mm_setzero_si128();
    const __m128i spaced = _mm_set1_epi8(static_cast<char>(0xC0));
    std::uint64_t plain = 0;
    std::uint64_t copy = 0;
    for (int part = 0; part < kWindowRead / 16; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        // Signed compares: 9..0x7F are above 8, and 0x80..0xBF are below 0xC0 (-64).
        const __m128i isPlain = _mm_or_si128(_mm_cmpgt_epi8(v, eight), _mm_cmpeq_epi8(v, zero));
        plain |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(isPlain))}
                 << (16 * part);
        copy |=
            std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, spaced)))}
            << (16 * part);
    }
    return WindowBits{~plain, copy};
}
#else
inline WindowBits Classify(const std::uint8_t* p) {
    WindowBits bits{0, 0};
    for (int k = 0; k < kWindowRead; ++k) {
        const std::uint8_t b = p[k];
        bits.Control |= std::uint64_t{(b >= 1 && b <= 8) || b >= 0x80} << k;
        bits.Copy |= std::uint64_t{b >= 0x80 && b < 0xC0} << k;
    }
    return bits;
}
#endif

// Each space pair's two bytes at twice its control byte, with room for a 16-byte move, so that it
// is written by the same move as a back-reference.
struct SpacePairs {
    std::uint8_t Bytes[256 * 2 + 16];
};

constexpr SpacePairs MakeSpacePairs() {
    SpacePairs t{};
    for (int b = 0xC0; b < 0x100; ++b) {
        t.Bytes[2 * b] = 0x20;
        t.Bytes[2 * b + 1] = static_cast<std::uint8_t>(b ^ 0x80);
    }
    return t;
}
constexpr SpacePairs kSpacePairs = MakeSpacePairs();

// A reference's or a space pair's move: where from, the bytes kept, and the next token.
struct Step {
    std::uintptr_t From;
    std::uintptr_t Length;
    const std::uint8_t* Next;
};

// Turns step, made for a reference, into the space pair's when control byte b is one. The two
// alternate without pattern, so conditional moves, not a branch (which compilers choose here).
inline void PickSpacePair(unsigned b, Step& step) {
    const auto pairAt = reinterpret_cast<std::uintptr_t>(kSpacePairs.Bytes + 2 * b);
    const std::uint8_t* const next = step.Next - 1;
#if defined(__x86_64__) && defined(__GNUC__)
    asm("testb $0x40, %b[b]\n\t"
        "cmovnz %[pairAt], %[from]\n\t"
        "cmovnz %[two], %[length]\n\t"
        "cmovnz %[next], %[step]"
        : [from] "+r"(step.From), [length] "+r"(step.Length), [step] "+r"(step.Next)
        : [pairAt] "r"(pairAt), [two] "r"(std::uintptr_t{2}), [next] "r"(next), [b] "q"(b)
        : "cc");
#else
    const auto mask = std::uintptr_t{0} - ((b >> 6) & 1);
    step.From ^= (step.From ^ pairAt) & mask;
    step.Length ^= (step.Length ^ 2) & mask;
    step.Next -= mask & 1;
#endif
}

constexpr int kLiteralMove = 16;
// Token starts are taken from the first 63 bytes of a window, so that bit 63 can close it.
constexpr int kWindowBytes = 63;
// A window is read only this far from the end of the stream: its 64 bytes, and a 16-byte move
// of the literals up to its end.
constexpr int kStreamSlack = kWindowBytes + kLiteralMove + 1;
// A step begins only this far from the end of the output: up to 15 literals, then a 16-byte move.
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

// The bytes of a window at a token start that start tokens (a distance byte never does), up to
// the first literal run, whose bytes are not tokens.
inline std::uint64_t FindTokens(WindowBits w) {
    // In an unbroken row of back-reference bytes the first starts a reference, the second is its
    // distance byte, and so on; the row's first byte is a token start, since the byte before it
    // cannot have taken it. Adding a row's lowest bit clears the row: that picks out the rows
    // that begin on an even bit, whose references sit on even bits. Carries and shifts only move
    // upwards, so the bits past the window do not change those in it.
    constexpr std::uint64_t kEven = 0x5555555555555555;
    const std::uint64_t rowStarts = w.Copy & ~(w.Copy << 1);
    const std::uint64_t evenRows = w.Copy & ~(w.Copy + (rowStarts & kEven));
    const std::uint64_t copies = (evenRows & kEven) | (w.Copy & ~evenRows & ~kEven);
    // A byte after a reference's first byte is its distance byte, whatever its class.
    const std::uint64_t tokens = w.Control & ~(copies << 1);
    return tokens;
}

// Where a window stopped: at its end, or before a step it cannot take here.
enum class WindowEnd { Next, Stop };

// The fast loop's positions and bounds.
struct FastState {
    const std::uint8_t* Ip;
    std::uint8_t* Op;
    std::uint8_t* const Out;
    const std::uint8_t* const BaseLast;  // the last window start
    // No token starts here or later; all before it lie in the stream. The literals are taken
    // only up to it too.
    const std::uint8_t* const TokenEnd;
    const std::uint8_t* const OpLast;  // the last output position at which a step may begin
};

// Decodes the tokens of the window at s.Ip. Far: at least kPalmDocMaxDistance bytes are written
// already, so no distance can reach before the output.
template <bool Far>
[[gnu::always_inline]] inline WindowEnd DecodeWindow(FastState& s) {
    const std::uint8_t* ip = s.Ip;
    std::uint8_t* op = s.Op;
    std::uint8_t* const out = s.Out;
    const std::uint8_t* const opLast = s.OpLast;
    const std::uint8_t* const base = ip;
    WindowEnd end = WindowEnd::Next;
    const std::uint8_t* const windowEnd = std::min(base + kWindowBytes, s.TokenEnd);
    std::uint64_t tokens =
        FindTokens(Classify(base)) & ((std::uint64_t{1} << (windowEnd - base)) - 1);
    while (tokens != 0) {
        const std::uint8_t* const at = base + static_cast<unsigned>(std::countr_zero(tokens));
        tokens &= tokens - 1;
        if (op > opLast) goto stop;
        // The plain literals before the token; more than 15 only where text has no repeats.
        while (at - ip >= kLiteralMove) {
            Move16(op, ip);
            ip += kLiteralMove;
            op += kLiteralMove;
            if (op > opLast) goto stop;
        }
        Move16(op, ip);
        op += at - ip;
        ip = at;
        const unsigned b = at[0];
        if (b < 0x80) {
            // A literal run of 1..8 bytes. Runs come in rows where the stream holds no text, so
            // the whole row is taken at once; their bytes may look like anything, so a new
            // window starts after them.
            unsigned n = b;
            do {
                if (ip + 1 + n > s.TokenEnd) goto stop;  // cut off: the careful loop's
                Move8(op, ip + 1);
                op += n;
                ip += 1 + n;
            } while (ip <= s.BaseLast && op <= opLast && (n = ip[0]) - 1 < kPalmDocMaxLiteralRun);
            goto next;
        }
        {
            // A reference or a space pair. Bit 14 of the pair of bytes is set for a space pair
            // only, so one test finds a reference from under 16 bytes back (or 0).
            const unsigned pair = (b << 8) | at[1];
            const unsigned distance = (pair >> 3) & 0x7FF;
            // Only a reference can reach before the output: a space pair's reach is 0.
            const unsigned reach = distance & (((pair >> 14) & 1) - 1);
            if ((pair & 0x7F80) == 0 || (!Far && reach > op - out)) {
                if (distance == 0 || distance > op - out) goto stop;
                // Overlapping: each byte may be one this copy has just written.
                const unsigned n = (pair & 7) + kPalmDocMinMatch;
                for (unsigned k = 0; k < n; ++k) op[k] = (op - distance)[k];
                op += n;
                ip += 2;
                continue;
            }
            // From at least 16 bytes back, the move reads only bytes that are final by then.
            Step step{reinterpret_cast<std::uintptr_t>(op) - distance,
                      (pair & 7) + kPalmDocMinMatch, at + 2};
            PickSpacePair(b, step);
            Move16(op, reinterpret_cast<const std::uint8_t*>(step.From));
            op += step.Length;
            ip = step.Next;
        }
    }
    // The plain literals up to the window's end.
    while (ip < windowEnd) {
        if (op > opLast) goto stop;
        Move16(op, ip);
        const auto n = std::min<std::ptrdiff_t>(kLiteralMove, windowEnd - ip);
        op += n;
        ip += n;
    }
    goto next;
stop:
    end = WindowEnd::Stop;
next:
    s.Ip = ip;
    s.Op = op;
    return end;
}

WindowEnd DecodeWindows(FastState& s) {
    while (s.Ip <= s.BaseLast) {
        const WindowEnd end =
            s.Op - s.Out >= kPalmDocMaxDistance ? DecodeWindow<true>(s) : DecodeWindow<false>(s);
        if (end == WindowEnd::Stop) return end;
    }
    return WindowEnd::Next;
}

// Decodes while the output has its slack; stops before a token it cannot take (a bad distance,
// or one cut off by the end), leaving that one to the careful loop. Gives the new positions
// through in and o.
void DecodeFast(const std::uint8_t* stream, int packed, std::uint8_t* out, int outLength,
                int* inPos, int* outPos) {
    if (*outPos > outLength - kOutputSlack) return;
    std::uint8_t* const opLast = out + (outLength - kOutputSlack);
    const std::uint8_t* const end = stream + packed;
    std::uint8_t* op = out + *outPos;
    const std::uint8_t* ip = stream + *inPos;
    if (*inPos <= packed - kStreamSlack) {
        FastState s{ip, op, out, stream + (packed - kStreamSlack), end, opLast};
        const WindowEnd stop = DecodeWindows(s);
        ip = s.Ip;
        op = s.Op;
        if (stop == WindowEnd::Stop) goto done;
    }
    {
        // The stream's last bytes, fewer than kStreamSlack, go through the same loop from a
        // copy followed by zeros, which windows and moves may read. Only its last byte is left
        // to the careful loop, since a token there may be cut off.
        std::uint8_t last[2 * kStreamSlack] = {};
        const auto left = static_cast<std::size_t>(end - ip);
        if (left < 2 || left >= kStreamSlack) goto done;
        std::memcpy(last, ip, left);
        FastState s{last, op, out, last + left - 2, last + left - 1, opLast};
        DecodeWindows(s);
        ip += s.Ip - last;
        op = s.Op;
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
