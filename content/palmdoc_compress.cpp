// The PalmDoc compressor: longest matches by hash chains, then a shortest-path parse.
// Working memory is a few int arrays the size of the input; the tool compresses at most 64 KB.
#include "content/palmdoc_compress.h"

#include <new>
#include <vector>

#include "content/palmdoc.h"

namespace {

// Turns bytes into the shortest PalmDoc stream in three passes. FindMatches first records the
// longest earlier match at each position; CompressPalmDoc then works from the end back to the
// start, choosing the cheapest token for each position, and finally walks forward writing the
// chosen tokens. The passes share arrays indexed by input position, so each must be complete
// before the next reads it.
constexpr int kHashBits = 14;
constexpr int kNoPosition = -1;

enum : std::uint8_t { TokenLiteral, TokenRun, TokenSpacePair, TokenMatch };

// The parse's choice at one input position. Length counts input bytes, not stream bytes: a run of
// 3 has Length 3 but takes 4 bytes in the stream.
struct Step {
    std::uint8_t Kind;
    std::uint8_t Length;     // bytes of input the token covers
    std::uint16_t Distance;  // for TokenMatch
};

// Reads three bytes, so the caller must have that many left. The product wraps at 32 bits and its
// top 14 bits index the chain heads, 0 to 16383. Different bytes can share a hash, which is why
// FindMatches compares the data itself.
int Hash3(const std::uint8_t* p) {
    const unsigned v = (unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2];
    return static_cast<int>((v * 2654435761u) >> (32 - kHashBits));
}

bool IsPlainLiteral(std::uint8_t b) {
    return b == 0 || (b >= 9 && b < 0x80);
}

// Longest match (up to kPalmDocMaxMatch) for every position, through chains of earlier
// positions with the same 3-byte hash, limited to the window.
void FindMatches(const std::uint8_t* data, int length, std::vector<std::uint8_t>& best,
                 std::vector<std::uint16_t>& distance) {
    // head holds the latest position for each hash and previous links each position to the one
    // before it with the same hash.
    std::vector<int> head(std::size_t{1} << kHashBits, kNoPosition);
    std::vector<int> previous(static_cast<std::size_t>(length), kNoPosition);
    for (int i = 0; i + kPalmDocMinMatch <= length; ++i) {
        const int h = Hash3(data + i);
        const int limit = length - i < kPalmDocMaxMatch ? length - i : kPalmDocMaxMatch;
        int bestLength = 0;
        int bestDistance = 0;
        // Positions along a chain only decrease, so the first one out of the window ends the
        // search. Position i joins its chain after the search, so the distance is at least 1.
        for (int c = head[h]; c != kNoPosition && i - c <= kPalmDocMaxDistance; c = previous[c]) {
            int n = 0;
            while (n < limit && data[c + n] == data[i + n]) ++n;
            // Only a strictly longer match replaces the best, so equal lengths keep the nearest. A
            // match may run past i into its own bytes: in "aaaa", position 1 matches 3 bytes at
            // distance 1.
            if (n > bestLength) {
                bestLength = n;
                bestDistance = i - c;
                if (n == limit) break;
            }
        }
        if (bestLength >= kPalmDocMinMatch) {
            best[i] = static_cast<std::uint8_t>(bestLength);
            distance[i] = static_cast<std::uint16_t>(bestDistance);
        }
        previous[i] = head[h];
        head[h] = i;
    }
}

}  // namespace

int PalmDocCompressBound(int length) {
    if (length <= 0) return 0;
    // One count byte is added per started group of 8: 9 bytes give 9 + 2 = 11.
    return length + (length + kPalmDocMaxLiteralRun - 1) / kPalmDocMaxLiteralRun;
}

int CompressPalmDoc(const std::uint8_t* data, int length, std::uint8_t* out, int capacity) {
    if (length <= 0) return 0;
    // This one capacity test covers all the writes below, which test no bounds. It holds because
    // the chosen parse never costs more than plain runs of 8.
    if (data == nullptr || out == nullptr || capacity < PalmDocCompressBound(length)) return -1;
    try {
        const auto n = static_cast<std::size_t>(length);
        std::vector<std::uint8_t> best(n, 0);
        std::vector<std::uint16_t> distance(n, 0);
        FindMatches(data, length, best, distance);

        // cost[i]: fewest stream bytes that encode data[i..length); step[i]: the first token.
        std::vector<int> cost(n + 1, 0);
        std::vector<Step> step(n);
        // Going backwards means every cost[i + k] is final when it is read; cost[length] is 0,
        // since nothing is left to encode.
        for (int i = length - 1; i >= 0; --i) {
            // A run of one takes two stream bytes and can carry any value, so every position has
            // at least one valid token.
            int bestCost = 1 + 1 + cost[i + 1];
            Step choice{TokenRun, 1, 0};
            for (int k = 2; k <= kPalmDocMaxLiteralRun && i + k <= length; ++k) {
                if (1 + k + cost[i + k] < bestCost) {
                    bestCost = 1 + k + cost[i + k];
                    choice = Step{TokenRun, static_cast<std::uint8_t>(k), 0};
                }
            }
            // Bytes 1..8 and 0x80 upwards would be read as control bytes, so they can't stand
            // alone.
            if (IsPlainLiteral(data[i]) && 1 + cost[i + 1] < bestCost) {
                bestCost = 1 + cost[i + 1];
                choice = Step{TokenLiteral, 1, 0};
            }
            if (data[i] == 0x20 && i + 1 < length && data[i + 1] >= 0x40 && data[i + 1] < 0x80 &&
                1 + cost[i + 2] < bestCost) {
                bestCost = 1 + cost[i + 2];
                choice = Step{TokenSpacePair, 2, 0};
            }
            // Any shorter part of the longest match is valid at the same distance, and stopping
            // early can let a cheaper token start next.
            for (int m = kPalmDocMinMatch; m <= best[i]; ++m) {
                if (2 + cost[i + m] < bestCost) {
                    bestCost = 2 + cost[i + m];
                    choice = Step{TokenMatch, static_cast<std::uint8_t>(m), distance[i]};
                }
            }
            cost[i] = bestCost;
            step[i] = choice;
        }

        int o = 0;
        // Only steps reached from position 0 are written; those inside a chosen token are skipped.
        for (int i = 0; i < length; i += step[i].Length) {
            const Step& s = step[i];
            switch (s.Kind) {
                case TokenLiteral:
                    out[o++] = data[i];
                    break;
                case TokenRun:
                    out[o++] = s.Length;
                    for (int k = 0; k < s.Length; ++k) out[o++] = data[i + k];
                    break;
                case TokenSpacePair:
                    // The space is implied: " A" becomes the single byte 0x41 ^ 0x80 = 0xC1.
                    out[o++] = static_cast<std::uint8_t>(data[i + 1] ^ 0x80);
                    break;
                case TokenMatch: {
                    // Distance 5 and length 4 give 0x8000 | 0x28 | 1 = 0x8029, written as 80 29.
                    // The largest values, 2047 and 10, give 0xBFFF, so the first byte stays within
                    // 0x80..0xBF.
                    const int m = 0x8000 | (s.Distance << 3) | (s.Length - kPalmDocMinMatch);
                    out[o++] = static_cast<std::uint8_t>(m >> 8);
                    out[o++] = static_cast<std::uint8_t>(m & 0xFF);
                    break;
                }
            }
        }
        return o;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}
