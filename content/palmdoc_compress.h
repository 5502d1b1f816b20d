// A PalmDoc compressor for the content tool, the tests and the benchmarks: whatever it is given,
// its output decodes with DecodePalmDoc to exactly that input, and no valid stream for the same
// input is shorter.
#pragma once

#include <cstdint>

// The most bytes CompressPalmDoc can write for length input bytes (a literal run per 8 bytes).
int PalmDocCompressBound(int length);

// Compresses length bytes into out and gives the number of bytes written, or -1 when capacity is
// below PalmDocCompressBound(length) or working memory could not be had.
//
// Matches are found through hash chains over the whole 2047-byte window, then the cheapest
// parse is chosen by dynamic programming from the end: single literals, literal runs of 1 to 8,
// the one-byte space-and-character form and back-references of every length up to the longest
// one available. Every token's cost is fixed, so that parse is the shortest stream possible.
int CompressPalmDoc(const std::uint8_t* data, int length, std::uint8_t* out, int capacity);
