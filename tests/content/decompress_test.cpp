// The PalmDoc decoder and the inner resource header: the edge cases of the format, damaged
// streams, and the failure codes.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "content/palmdoc.h"
#include "tests/content/box_watch.h"
#include "tests/content/plain_decode.h"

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

PalmDocResult ReferenceDecode(const Bytes& in, Bytes& out) {
    return DecodePlainly(in.data(), static_cast<int>(in.size()), out.data(),
                         static_cast<int>(out.size()));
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

// Memory that ends where an unreadable page begins: bytes placed at its very end make any read
// or write past them fault, with no sanitizer in the build.
class GuardedArea {
  public:
    explicit GuardedArea(std::size_t size) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        size_ = (size + page - 1) / page * page;
        void* p =
            mmap(nullptr, size_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base_ = static_cast<unsigned char*>(p);
        mprotect(base_ + size_, page, PROT_NONE);
    }
    ~GuardedArea() {
        if (base_ != nullptr)
            munmap(base_, size_ + static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    }
    GuardedArea(const GuardedArea&) = delete;
    GuardedArea& operator=(const GuardedArea&) = delete;

    // The last n bytes before the guard page.
    unsigned char* End(std::size_t n) const {
        return base_ == nullptr ? nullptr : base_ + size_ - n;
    }

  private:
    unsigned char* base_ = nullptr;
    std::size_t size_ = 0;
};

// Decodes with the decoder under test, the stream and the output each placed right before an
// unreadable page, and checks that the result matches the plain reading in every field.
void ExpectAgreesWithPlainReading(const Bytes& stream, int outLength, const std::string& what) {
    static const GuardedArea streamArea(1 << 16);
    static const GuardedArea outArea(1 << 16);
    ASSERT_LE(stream.size(), std::size_t{1} << 16);
    ASSERT_LE(outLength, 1 << 16);
    Bytes want(static_cast<std::size_t>(outLength));
    const PalmDocResult w = ReferenceDecode(stream, want);
    unsigned char* in = streamArea.End(stream.size());
    unsigned char* out = outArea.End(static_cast<std::size_t>(outLength));
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    if (!stream.empty()) std::memcpy(in, stream.data(), stream.size());
    const PalmDocResult g = DecodePalmDoc(in, static_cast<int>(stream.size()), out, outLength);
    ASSERT_EQ(g.Produced, w.Produced) << what << ": " << Hex(stream);
    ASSERT_EQ(g.Consumed, w.Consumed) << what << ": " << Hex(stream);
    ASSERT_TRUE(std::equal(want.begin(), want.begin() + w.Produced, out))
        << what << ": " << Hex(stream);
}

// Long streams, so that the wide loop runs and then hands over to the careful one. Each mix
// stresses one thing: text (plain bytes, space pairs, far references), runs, overlapping
// references of distance 1..10, and bytes with no structure at all.
TEST(DecompressTest, AgreesWithAPlainReadingOnLongStreams) {
    enum Mix { Text, Runs, Overlaps, Noise, MixCount };
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        const Mix mix = static_cast<Mix>(round % MixCount);
        Bytes stream;
        int produced = 0;
        const int tokens = static_cast<int>(rng() % 1200);
        for (int t = 0; t < tokens; ++t) {
            const int r = static_cast<int>(rng() % 100);
            if (mix == Noise) {
                stream.push_back(static_cast<unsigned char>(rng()));
            } else if (mix == Runs ? r < 60 : r < 3) {
                const int n = 1 + static_cast<int>(rng() % 8);
                stream.push_back(static_cast<unsigned char>(n));
                for (int k = 0; k < n; ++k) stream.push_back(static_cast<unsigned char>(rng()));
                produced += n;
            } else if (r < 55) {
                // A byte that stands for itself: 0 or 9..0x7F.
                const int b = static_cast<int>(rng() % 120);
                stream.push_back(static_cast<unsigned char>(b == 0 ? 0 : b + 8));
                ++produced;
            } else if (r < 85 && produced > 0) {
                const int most = produced < 2047 ? produced : 2047;
                int d = 1 + static_cast<int>(rng() % static_cast<unsigned>(most));
                if (mix == Overlaps || rng() % 8 == 0) d = 1 + static_cast<int>(rng() % 10);
                if (rng() % 200 == 0) d = static_cast<int>(rng() % 2048);  // maybe invalid
                const int n = 3 + static_cast<int>(rng() % 8);
                const Bytes ref = Ref(d, n);
                stream.insert(stream.end(), ref.begin(), ref.end());
                produced += n;
            } else {
                stream.push_back(static_cast<unsigned char>(0xC0 + rng() % 64));
                produced += 2;
            }
        }
        if (!stream.empty() && rng() % 4 == 0) {
            stream.resize(stream.size() - 1 - rng() % std::min<std::size_t>(stream.size(), 40));
        }
        // The output exactly as long as the stream makes, a little shorter or longer, or any.
        const int choice = static_cast<int>(rng() % 4);
        int outLength = choice == 0   ? produced
                        : choice == 1 ? produced - static_cast<int>(rng() % 40)
                        : choice == 2 ? produced + static_cast<int>(rng() % 40)
                                      : static_cast<int>(rng() % (produced + 1));
        if (outLength < 0) outLength = 0;
        ExpectAgreesWithPlainReading(stream, outLength, "round " + std::to_string(round));
    }
}

// Every kind of token, each overlapping and barely-not-overlapping reference (distance 1..10,
// every count) among them, placed at every position from deep inside the wide loop to the last
// bytes of the stream and the output, with the output ending exactly at, inside or past it.
TEST(DecompressTest, EveryTokenAtEveryPlace) {
    struct Token {
        std::string name;
        Bytes bytes;
        int produced;
    };
    std::vector<Token> tokens;
    for (int d = 1; d <= 10; ++d) {
        for (int n = 3; n <= 10; ++n) {
            tokens.push_back(
                {"distance " + std::to_string(d) + " count " + std::to_string(n), Ref(d, n), n});
        }
    }
    for (int n = 1; n <= 8; ++n) {
        // Run bytes that would be control bytes outside a run.
        Bytes run = {static_cast<unsigned char>(n)};
        for (int k = 0; k < n; ++k) run.push_back(static_cast<unsigned char>(k % 2 ? 0x85 : 0xC7));
        tokens.push_back({"run of " + std::to_string(n), run, n});
    }
    tokens.push_back({"space pair", {0xC1}, 2});
    // References whose distance bytes would be control bytes if they stood alone.
    tokens.push_back({"row of references", Cat({Ref(16, 3), Ref(16, 3), Ref(17, 4)}), 10});
    tokens.push_back({"distance byte like a space pair", Cat({Ref(24, 3), {0xC5}}), 5});
    tokens.push_back({"distance byte like a run", Ref(32, 4), 4});
    tokens.push_back({"far reference", Ref(2047, 10), 10});
    // Also after 40 bytes of history that end in a run, past which the decoder reads afresh, so
    // that a far reference can land on the first bytes it reads.
    Bytes history;
    for (int k = 0; k < 40; ++k) history.push_back(static_cast<unsigned char>(0x7F - k));
    history.insert(history.end(), {1, 0x99});
    for (const Token& t : tokens) {
        for (int start = 0; start < 2; ++start) {
            for (int before = 0; before <= 60; ++before) {
                for (int after = 0; after <= 40; ++after) {
                    // Distinct bytes before the token, so a wrong distance shows.
                    Bytes stream = start == 0 ? Bytes{} : history;
                    for (int k = 0; k < before; ++k)
                        stream.push_back(static_cast<unsigned char>(9 + k));
                    stream.insert(stream.end(), t.bytes.begin(), t.bytes.end());
                    for (int k = 0; k < after; ++k)
                        stream.push_back(static_cast<unsigned char>(0x70 - k));
                    const int produced = (start == 0 ? 0 : 41) + before + t.produced + after;
                    ExpectAgreesWithPlainReading(stream, produced, t.name);
                    // Room left in the output, so that the stream's end is what stops decoding.
                    ExpectAgreesWithPlainReading(stream, produced + 40, t.name + ", stream short");
                    if (after == 0) {
                        // Cut inside the token's output, and the stream cut inside the token.
                        ExpectAgreesWithPlainReading(stream, produced - 1 - (t.produced - 1) / 2,
                                                     t.name + ", output cut");
                        if (t.bytes.size() > 1) {
                            ExpectAgreesWithPlainReading(Bytes(stream.begin(), stream.end() - 1),
                                                         produced, t.name + ", stream cut");
                        }
                    }
                }
            }
        }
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
