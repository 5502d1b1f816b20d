// The PalmDoc decoder and the inner resource header: the edge cases of the format, damaged
// streams, and the failure codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "content/palmdoc.h"
#include "tests/content/box_watch.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct DecodeCase {
    const char* name;
    Bytes stream;
    int unpacked;
    Bytes expected;  // the decoded bytes; empty when decoding must fail with code 5
    int consumed;    // stream bytes used when it succeeds
};

std::string Hex(const Bytes& b) {
    std::string s;
    char tmp[4];
    for (unsigned char c : b) {
        std::snprintf(tmp, sizeof tmp, "%02X ", c);
        s += tmp;
    }
    return s;
}

// A back-reference control pair for distance d and count n.
Bytes Ref(int d, int n) {
    const int m = 0x8000 | (d << 3) | (n - 3);
    return {static_cast<unsigned char>(m >> 8), static_cast<unsigned char>(m & 0xFF)};
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<DecodeCase>& Cases() {
    static const std::vector<DecodeCase> cases = {
        {"plain literals", {'a', 'b', 'c'}, 3, {'a', 'b', 'c'}, 3},
        {"zero control byte is a literal zero", {'a', 0, 'b'}, 3, {'a', 0, 'b'}, 3},
        {"literal run carries any byte", {3, 0x80, 0x01, 0xFF}, 3, {0x80, 0x01, 0xFF}, 4},
        {"run cut at the end of the output", {4, 'w', 'x', 'y', 'z'}, 2, {'w', 'x'}, 3},
        {"space pair", {0xE1}, 2, {' ', 'a'}, 1},
        {"space pair at the last free position writes only the space",
         {'x', 0xE1},
         2,
         {'x', ' '},
         2},
        {"overlapping reference repeats a pattern",
         Cat({{'a', 'b'}, Ref(2, 7)}),
         9,
         {'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b', 'a'},
         4},
        {"reference of distance 1 repeats one byte", Cat({{'z'}, Ref(1, 10)}), 11, Bytes(11, 'z'),
         3},
        {"reference cut at the end of the output",
         Cat({{'a', 'b', 'c'}, Ref(3, 10)}),
         5,
         {'a', 'b', 'c', 'a', 'b'},
         5},
        {"bytes after the output is full are ignored", {'a', 'b', 0xFF, 0xFF}, 2, {'a', 'b'}, 2},
        {"reference back to the first byte",
         Cat({{8, 1, 2, 3, 4, 5, 6, 7, 8}, Ref(8, 3)}),
         11,
         {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3},
         11},
        // Damaged streams: each must stop inside the stream and the output and fail.
        {"stream shorter than the output", {'a'}, 2, {}, 0},
        {"literal run past the end of the stream", {5, 'a', 'b'}, 5, {}, 0},
        {"reference missing its second byte", {'a', 0x80}, 4, {}, 0},
        {"reference before the first output byte", Cat({{'a'}, Ref(2, 3)}), 4, {}, 0},
        {"reference as the very first token", Ref(1, 3), 3, {}, 0},
        {"reference of distance 0", Cat({{'a'}, Ref(0, 3)}), 4, {}, 0},
        {"reference far beyond the output", Cat({{'a'}, Ref(2047, 10)}), 11, {}, 0},
    };
    return cases;
}

const char kShortStreamBox[] = "messagebox \"Error\" \"UnCompress() buffer error!\"";

TEST(DecompressTest, TableOfStreams) {
    for (const DecodeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        BoxWatch watch;
        int error = -99;
        unsigned char* out =
            Decompress(c.stream.data(), static_cast<int>(c.stream.size()), c.unpacked, &error);
        if (c.expected.empty()) {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(error, LoadShortStream);
            EXPECT_EQ(watch.lines, std::vector<std::string>{kShortStreamBox});
            std::free(out);
            continue;
        }
        ASSERT_NE(out, nullptr) << "error " << error;
        EXPECT_TRUE(watch.lines.empty()) << "no message on success";
        EXPECT_EQ(error, -99) << "success must not write a code";
        Bytes got(out, out + c.unpacked);
        EXPECT_EQ(Hex(got), Hex(c.expected));
        for (int k = 0; k < kDecodedTailBytes; ++k) {
            EXPECT_EQ(out[c.unpacked + k], 0) << "tail byte " << k;
        }
        std::free(out);

        Bytes raw(c.unpacked);
        PalmDocResult r = DecodePalmDoc(c.stream.data(), static_cast<int>(c.stream.size()),
                                        raw.data(), c.unpacked);
        EXPECT_EQ(r.Produced, c.unpacked);
        EXPECT_EQ(r.Consumed, c.consumed);
    }
}

// The decoder must not read a byte beyond the packed length, even when the bytes that follow
// in memory would make the stream valid.
TEST(DecompressTest, ReadsNothingPastThePackedLength) {
    BoxWatch watch;
    const Bytes buffer = {'a', 'b', 'c', 'd'};
    int error = 0;
    EXPECT_EQ(Decompress(buffer.data(), 2, 4, &error), nullptr);
    EXPECT_EQ(error, LoadShortStream);
    const Bytes runOverhang = {3, 'x', 'y', 'z'};
    EXPECT_EQ(Decompress(runOverhang.data(), 3, 3, &error), nullptr);
    EXPECT_EQ(error, LoadShortStream);
}

TEST(DecompressTest, EmptyOutputAndEmptyStream) {
    BoxWatch watch;
    const Bytes stream = {'a'};
    int error = 0;
    EXPECT_EQ(Decompress(stream.data(), 1, 0, &error), nullptr);
    EXPECT_EQ(error, LoadEmptyOutput);
    EXPECT_TRUE(watch.lines.empty()) << "code 4 shows no message";
    error = 0;
    EXPECT_EQ(Decompress(stream.data(), 0, 1, &error), nullptr);
    EXPECT_EQ(error, LoadShortStream);
    EXPECT_EQ(Decompress(nullptr, 5, 1, nullptr), nullptr);
}

// The format read plainly, one output byte at a time, with every read checked.
PalmDocResult ReferenceDecode(const Bytes& in, Bytes& out) {
    std::size_t i = 0, o = 0;
    while (o < out.size() && i < in.size()) {
        const int b = in[i++];
        if (b >= 1 && b <= 8) {
            for (int k = 0; k < b && o < out.size(); ++k) {
                if (i >= in.size()) return {int(o), int(i)};
                out[o++] = in[i++];
            }
        } else if (b < 0x80) {
            out[o++] = static_cast<unsigned char>(b);
        } else if (b < 0xC0) {
            if (i >= in.size()) break;
            const int m = ((b << 8) | in[i++]) & 0x3FFF;
            const std::size_t d = static_cast<std::size_t>(m >> 3);
            if (d == 0 || d > o) break;
            for (int k = 0; k < (m & 7) + 3 && o < out.size(); ++k, ++o) out[o] = out[o - d];
        } else {
            out[o++] = ' ';
            if (o < out.size()) out[o++] = static_cast<unsigned char>(b ^ 0x80);
        }
    }
    return {int(o), int(i)};
}

TEST(DecompressTest, AgreesWithAPlainReadingOnRandomStreams) {
    std::mt19937 rng(99);
    for (int round = 0; round < 20000; ++round) {
        // Streams built from tokens, mostly well formed, so that decoding gets far.
        Bytes stream;
        const int tokens = static_cast<int>(rng() % 40);
        int produced = 0;
        for (int t = 0; t < tokens; ++t) {
            const int kind = static_cast<int>(rng() % 4);
            if (kind == 0) {
                const int n = 1 + static_cast<int>(rng() % 8);
                stream.push_back(static_cast<unsigned char>(n));
                for (int k = 0; k < n; ++k) stream.push_back(static_cast<unsigned char>(rng()));
                produced += n;
            } else if (kind == 1) {
                stream.push_back(static_cast<unsigned char>(rng()));
                ++produced;
            } else if (kind == 2 && produced > 0) {
                const int d = 1 + static_cast<int>(rng() % (rng() % 8 == 0 ? 2047 : produced));
                const Bytes r = Ref(d, 3 + static_cast<int>(rng() % 8));
                stream.insert(stream.end(), r.begin(), r.end());
                produced += 3;
            } else {
                stream.push_back(static_cast<unsigned char>(0xC0 + rng() % 64));
                produced += 2;
            }
        }
        if (!stream.empty() && rng() % 4 == 0) stream.resize(rng() % stream.size());
        const int unpacked = static_cast<int>(rng() % (produced + 20));
        Bytes want(static_cast<std::size_t>(unpacked)), got(static_cast<std::size_t>(unpacked));
        const PalmDocResult w = ReferenceDecode(stream, want);
        const PalmDocResult g =
            DecodePalmDoc(stream.data(), static_cast<int>(stream.size()), got.data(), unpacked);
        ASSERT_EQ(g.Produced, w.Produced) << "round " << round << ": " << Hex(stream);
        ASSERT_EQ(g.Consumed, w.Consumed) << "round " << round << ": " << Hex(stream);
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + g.Produced, want.begin()))
            << "round " << round << ": " << Hex(stream);
    }
}

TEST(UnpackResourceTest, InnerHeader) {
    struct Case {
        const char* name;
        Bytes payload;
        int error;  // 0: decodes to "hi"
    };
    const std::vector<Case> cases = {
        {"good", {0, 2, 0, 2, 'h', 'i'}, 0},
        {"payload of four bytes", {0, 2, 0, 2}, LoadBadHeader},
        {"empty payload", {}, LoadBadHeader},
        {"packed length 0", {0, 0, 0, 2, 'h', 'i'}, LoadBadHeader},
        {"unpacked length 0", {0, 2, 0, 0, 'h', 'i'}, LoadEmptyOutput},
        {"stream shorter than its output", {0, 1, 0, 2, 'h'}, LoadShortStream},
        {"packed length beyond the payload is cut to it", {0xFF, 0xFF, 0, 2, 'h', 'i'}, 0},
        {"packed length beyond a payload too short for the output",
         {0xFF, 0xFF, 0, 3, 'h', 'i'},
         LoadShortStream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxWatch watch;
        int error = 0;
        unsigned char* out =
            UnpackResource(c.payload.data(), static_cast<int>(c.payload.size()), &error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(watch.lines.size(), c.error == LoadShortStream ? 1u : 0u);
        if (c.error == 0) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out)), "hi");
        } else {
            EXPECT_EQ(out, nullptr);
        }
        std::free(out);
    }
}

TEST(UnpackResourceTest, NullErrorPointerIsAllowed) {
    BoxWatch watch;
    const Bytes payload = {0, 1, 0, 2, 'h'};
    EXPECT_EQ(UnpackResource(payload.data(), 5, nullptr), nullptr);
    EXPECT_EQ(UnpackResource(nullptr, 0, nullptr), nullptr);
}

}  // namespace
