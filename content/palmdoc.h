// The PalmDoc stream format, decoded into a caller's area. This is the one place that knows the
// control bytes; Decompress (article_store.h) wraps it with the allocation and the failure codes.
//
// Control byte b, then:
//   0, 9..0x7F     the byte b itself
//   1..8           b literal bytes follow
//   0x80..0xBF     with the next byte c: m = (b << 8 | c) & 0x3FFF, copy (m & 7) + 3 bytes from
//                  m >> 3 bytes back (1..2047), byte by byte so a copy may overlap itself
//   0xC0..0xFF     a space, then b ^ 0x80 (0x40..0x7F)
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kPalmDocMaxDistance = 2047;
constexpr int kPalmDocMinMatch = 3;
constexpr int kPalmDocMaxMatch = 10;
constexpr int kPalmDocMaxLiteralRun = 8;

struct PalmDocResult {
    int Produced;  // bytes written to out, at most outLength
    int Consumed;  // stream bytes read, at most packed
};

// Decodes until outLength bytes are written or the stream is used up, in one pass. Reads only
// stream[0 .. packed) and writes only out[0 .. outLength). A stream that breaks the format (a
// literal run or a back-reference cut off by the end of the stream, a distance of 0 or one
// reaching before the first output byte) stops decoding there, so Produced then falls short.
// Bytes after the output is full are not read.
PalmDocResult DecodePalmDoc(const std::uint8_t* stream, int packed, std::uint8_t* out,
                            int outLength);

// Reads the inner header at the start of a resource's payload (the bytes from offset 6): the
// packed and unpacked lengths, both big-endian. Gives 0, or the loader's failure code: 3 for a
// payload below 5 bytes or a packed length of 0, 4 for an unpacked length of 0. The packed length
// given back is cut to the bytes the payload holds after the header.
int ReadPayloadHeader(const std::uint8_t* payload, int length, int* packed, int* unpacked);
