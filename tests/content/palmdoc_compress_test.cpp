// The compressor: every output decodes to exactly its input and uses exactly its length, on
// random and adversarial inputs; sizes match a brute-force shortest parse on small inputs.
#include "content/palmdoc_compress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "content/palmdoc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Compress(const Bytes& in) {
    // The output gets the full bound, so a refusal here is a test failure; its -1 is then turned
    // into an empty stream rather than a huge size.
    Bytes out(static_cast<std::size_t>(PalmDocCompressBound(static_cast<int>(in.size()))));
    const int n = CompressPalmDoc(in.data(), static_cast<int>(in.size()), out.data(),
                                  static_cast<int>(out.size()));
    EXPECT_GE(n, 0);
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

void ExpectRoundTrip(const Bytes& in, const std::string& what) {
    SCOPED_TRACE(what);
    const Bytes packed = Compress(in);
    Bytes back(in.size());
    // The decoder stops as soon as the output is full, so surplus bytes at the end of the stream
    // show only in Consumed.
    const PalmDocResult r = DecodePalmDoc(packed.data(), static_cast<int>(packed.size()),
                                          back.data(), static_cast<int>(back.size()));
    EXPECT_EQ(r.Produced, static_cast<int>(in.size()));
    EXPECT_EQ(r.Consumed, static_cast<int>(packed.size())) << "stream bytes left unused";
    EXPECT_TRUE(back == in) << "decoded bytes differ";
    EXPECT_LE(packed.size(), static_cast<std::size_t>(PalmDocCompressBound(int(in.size()))));
}

Bytes Random(std::mt19937& rng, int length, int alphabet, int lowest) {
    // Both ends are included, so bytes run from lowest to lowest + alphabet - 1; callers keep that
    // within 255.
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    Bytes b(static_cast<std::size_t>(length));
    for (auto& c : b) c = static_cast<std::uint8_t>(lowest + pick(rng));
    return b;
}

TEST(PalmDocCompressTest, RoundTripOnRandomInputs) {
    std::mt19937 rng(20261218);
    // The lengths sit around the format's limits: 8 bytes in a run, 10 in a reference and a
    // distance of 2047.
    const int lengths[] = {1, 2, 3, 7, 8, 9, 10, 11, 100, 2047, 2048, 2049, 5000, 65535};
    // The ranges cross the borders between token kinds: 0x7E to 0x81 mixes plain literals with
    // bytes that need a run, and 0 to 8 mixes the literal zero with the run counts.
    const struct {
        int alphabet, lowest;
    } kinds[] = {{256, 0}, {2, 0}, {4, 0x7E}, {16, 0x18}, {3, 0x20}, {9, 0}};
    for (int length : lengths) {
        for (const auto& k : kinds) {
            ExpectRoundTrip(Random(rng, length, k.alphabet, k.lowest),
                            "length " + std::to_string(length) + " alphabet " +
                                std::to_string(k.alphabet) + " from " + std::to_string(k.lowest));
        }
    }
}

TEST(PalmDocCompressTest, RoundTripOnAdversarialInputs) {
    std::vector<std::pair<std::string, Bytes>> cases;
    cases.push_back({"all zero", Bytes(65535, 0)});
    cases.push_back({"all 0xFF", Bytes(4096, 0xFF)});
    // A bare 0x05 would be read as the start of a run of five, so it has to be carried inside a
    // run.
    cases.push_back({"bytes that need a run", Bytes(1000, 0x05)});
    Bytes spaces;
    for (int i = 0; i < 3000; ++i) spaces.push_back(i % 2 ? std::uint8_t(0x40 + i % 64) : ' ');
    cases.push_back({"space pairs everywhere", spaces});
    cases.push_back({"trailing space", Bytes{'a', ' '}});
    // Only 0x40 to 0x7F can join a space in one byte. Here 0x7F pairs up as 0xFF, while 0x3F would
    // give 0xBF, which starts a reference.
    cases.push_back({"space before 0x80", Bytes{' ', 0x80, ' ', 0x3F, ' ', 0x7F}});
    // A distance has 11 bits, so 2047 is the last that fits. At 2048 the control word would become
    // 0xC000 or more, and its first byte would decode as a space pair.
    for (int period : {2046, 2047, 2048, 2049}) {
        std::mt19937 rng(static_cast<unsigned>(period));
        Bytes block = Random(rng, period, 256, 0);
        Bytes twice = block;
        twice.insert(twice.end(), block.begin(), block.end());
        cases.push_back({"repeat at distance " + std::to_string(period), twice});
    }
    Bytes ramp;
    // Since 7 * 256 is 0 in a byte, i * 7 alone would repeat every 256 bytes; i >> 8 raises each
    // block by one, so it is no copy of the block before.
    for (int i = 0; i < 65535; ++i) ramp.push_back(static_cast<std::uint8_t>(i * 7 + (i >> 8)));
    cases.push_back({"ramp", ramp});
    Bytes sameHash;  // many equal 3-byte prefixes with differing continuations
    for (int i = 0; i < 20000; ++i) {
        // The fourth byte takes all 256 values before it repeats, so nearer candidates match only
        // three bytes at "xyz" and the full ten are found 1024 bytes back.
        sameHash.insert(sameHash.end(), {'x', 'y', 'z', static_cast<std::uint8_t>(i * 31)});
    }
    cases.push_back({"one prefix, many continuations", sameHash});
    for (const auto& [name, bytes] : cases) ExpectRoundTrip(bytes, name);
}

TEST(PalmDocCompressTest, KnownSizes) {
    const struct {
        const char* name;
        Bytes in;
        std::size_t size;
    } cases[] = {
        {"one byte", {'a'}, 1},
        {"run of twelve", Bytes(12, 'a'), 4},  // a, back 1 for 10, a
        {"space and letter", {' ', 'a', ' ', 'b'}, 2},
        {"high bytes share one run", {0x80, 0x81, 0x82}, 4},
        {"control-range bytes", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 10},  // a run of 8, then 9 alone
    };
    for (const auto& c : cases) EXPECT_EQ(Compress(c.in).size(), c.size) << c.name;
}

// Reference: the shortest parse with every match found by looking at every distance.
std::size_t BruteForceSize(const Bytes& in) {
    const int n = static_cast<int>(in.size());
    // cost[i] is the fewest stream bytes that encode the input from i on. The end costs 0, and
    // filling backwards means each token finds the cost of its remainder ready.
    std::vector<int> cost(static_cast<std::size_t>(n) + 1, 0);
    for (int i = n - 1; i >= 0; --i) {
        // This start value never survives, because a run of one byte is possible at every
        // position.
        int best = 1 << 30;
        for (int k = 1; k <= 8 && i + k <= n; ++k) best = std::min(best, 1 + k + cost[i + k]);
        if (in[i] == 0 || (in[i] >= 9 && in[i] < 0x80)) best = std::min(best, 1 + cost[i + 1]);
        if (in[i] == ' ' && i + 1 < n && in[i + 1] >= 0x40 && in[i + 1] < 0x80) {
            best = std::min(best, 1 + cost[i + 2]);
        }
        for (int d = 1; d <= 2047 && d <= i; ++d) {
            // The match may run past i into the bytes being encoded, as the decoder copies byte by
            // byte: twelve equal bytes match at distance 1 for the full ten.
            int len = 0;
            while (len < 10 && i + len < n && in[i + len] == in[i + len - d]) ++len;
            // Shorter lengths are tried too, since stopping early can leave a cheaper remainder.
            for (int m = 3; m <= len; ++m) best = std::min(best, 2 + cost[i + m]);
        }
        cost[static_cast<std::size_t>(i)] = best;
    }
    return static_cast<std::size_t>(cost[0]);
}

TEST(PalmDocCompressTest, MatchesTheShortestParse) {
    // The pool makes tokens compete: a space pairs with the letters, 0x01 and 0x90 need runs, and
    // zero stands for itself. Symbols grows from 2 to 7, the whole pool, and must not exceed it.
    const Bytes pool = {' ', 'a', 'b', 0x01, 'c', 0x90, 0x00};
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        const int length = 1 + round % 120;
        const int symbols = 2 + round % 6;
        Bytes in;
        for (int i = 0; i < length; ++i) in.push_back(pool[rng() % symbols]);
        EXPECT_EQ(Compress(in).size(), BruteForceSize(in)) << "round " << round;
    }
}

TEST(PalmDocCompressTest, RefusesASmallOutput) {
    const Bytes in(100, 0x90);
    Bytes out(100);
    // This input packs into 22 bytes, a run of one and ten references, yet 100 bytes of room are
    // refused: the compressor judges the capacity it is given, not the final size.
    EXPECT_EQ(CompressPalmDoc(in.data(), 100, out.data(), 100), -1);
    EXPECT_EQ(CompressPalmDoc(in.data(), 0, out.data(), 0), 0);
}

}  // namespace
