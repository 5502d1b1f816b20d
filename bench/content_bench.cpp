// Speed of the article decoder on the stored articles, on 2 MB of varied streams and on a 64 KB
// stream, and of the compressor, with the ratio it reaches; a memcpy of the same bytes is the
// machine's own anchor for the decoder's figures. The stored resources are read from the build's
// packed files (build/resources/articles), found beside this program's folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "content/article_store.h"
#include "content/palmdoc.h"
#include "content/palmdoc_compress.h"
#include "tests/content/plain_decode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads this program's own path from /proc/self/exe and cuts the last two parts off it, so
// /x/build/bench/prog gives /x/build/resources/articles/. Returns an empty string when the link
// cannot be read.
std::string PackedFolder() {
    char path[4096];
    // readlink writes no closing zero, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string exe(path, static_cast<std::size_t>(n));
    exe = exe.substr(0, exe.find_last_of('/'));  // build/bench
    return exe.substr(0, exe.find_last_of('/')) + "/resources/articles/";
}

// The nineteen stored resources, whole.
const std::vector<Bytes>& StoredResources() {
    // Filled on the first call and kept until the program ends, so the pointers StoredStreams
    // takes into these buffers stay valid.
    static const std::vector<Bytes> all = [] {
        std::vector<Bytes> v;
        const std::string dir = PackedFolder();
        for (int n = 1; n <= 19; ++n) {
            char name[16];
            // Numbers 1 to 18 give 01.bin to 18.bin. For 19 the format has no conversion, and the
            // extra argument is ignored.
            std::snprintf(name, sizeof name, n <= 18 ? "%02d.bin" : "index.bin", n);
            std::ifstream in(dir + name, std::ios::binary);
            // One file that does not open drops the whole set. The benchmarks test for an empty
            // list and skip, so a speed is never reported for part of the articles.
            if (!in) return std::vector<Bytes>{};
            v.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return v;
    }();
    return all;
}

// Text-like ReaderCode: words of letters and points from a small vocabulary, in records.
Bytes TextLike(std::size_t size) {
    // The fixed seed gives the same text on each run, so speeds and ratios can be compared between
    // runs.
    std::mt19937 rng(1);
    std::vector<Bytes> words;
    for (int w = 0; w < 400; ++w) {
        Bytes word;
        const int letters = 2 + static_cast<int>(rng() % 6);
        for (int l = 0; l < letters; ++l) {
            // About two letters in three get a byte from 21 to 31 before them. The letters
            // themselves are 65 to 123.
            if (rng() % 3 != 0) word.push_back(static_cast<std::uint8_t>(21 + rng() % 11));
            word.push_back(static_cast<std::uint8_t>(65 + rng() % 59));
        }
        words.push_back(word);
    }
    Bytes out;
    while (out.size() < size) {
        out.insert(out.end(), {0xB1, 0x40});
        for (int w = 0; w < 60; ++w) {
            // The smaller of two draws favours the front of the vocabulary: the first 40 words are
            // picked about 19% of the time instead of 10%. Some words thus repeat often, which
            // gives the compressor matches to find.
            const Bytes& word = words[std::min<std::size_t>(rng() % 400, rng() % 400)];
            out.insert(out.end(), word.begin(), word.end());
            out.push_back(' ');
        }
        // The space after the last word becomes the zero that ends the record.
        out.back() = 0;
    }
    // The loop stops at or past size, so this cuts the last record, perhaps in mid-word, to give
    // exactly the length asked for.
    out.resize(size);
    return out;
}

// Gives the compressor an output area as large as its bound for this input, then trims it to the
// length actually written.
Bytes Compress(const Bytes& in) {
    Bytes out(static_cast<std::size_t>(PalmDocCompressBound(static_cast<int>(in.size()))));
    const int n = CompressPalmDoc(in.data(), static_cast<int>(in.size()), out.data(),
                                  static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

void BM_DecodeStoredArticles(benchmark::State& state) {
    const auto& all = StoredResources();
    if (all.empty()) {
        state.SkipWithError("packed articles not found; build program_resources first");
        return;
    }
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const Bytes& r : all) {
            int error = 0;
            unsigned char* doc =
                UnpackResource(r.data() + kResourcePrefixBytes,
                               static_cast<int>(r.size()) - kResourcePrefixBytes, &error);
            benchmark::DoNotOptimize(doc);
            // The decoded length is stored high byte first: 0x12, 0x34 is 18 * 256 + 52 = 4660.
            // The sum runs over all iterations, so it is reported without multiplying.
            bytes += r[8] * 256 + r[9];
            // The block is released inside the timed loop, so this figure includes the cost of
            // memory handling, which DecodeStoredWith leaves out.
            std::free(doc);
        }
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecodeStoredArticles);

// The stored articles' streams and their decoded lengths, for the decoders compared below.
struct StoredStream {
    // Points into a buffer owned by StoredResources; nothing here frees it.
    const std::uint8_t* stream;
    int packed;
    int unpacked;
};

std::vector<StoredStream> StoredStreams() {
    std::vector<StoredStream> streams;
    for (const Bytes& r : StoredResources()) {
        // Bytes 6 and 7 hold the packed length, 8 and 9 the unpacked one, and the stream starts at
        // byte 10.
        streams.push_back({r.data() + 10, r[6] * 256 + r[7], r[8] * 256 + r[9]});
    }
    return streams;
}

// The decoder's type is a template parameter, so each lambda is called directly and no
// std::function call is added to the time.
template <typename Decoder>
void DecodeStoredWith(benchmark::State& state, Decoder decode) {
    const std::vector<StoredStream> streams = StoredStreams();
    if (streams.empty()) {
        state.SkipWithError("packed articles not found; build program_resources first");
        return;
    }
    // A length of two bytes is at most 255 * 256 + 255 = 65535, so one area holds the output of
    // any of the streams.
    Bytes area(65536 + 16);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const StoredStream& s : streams) {
            benchmark::DoNotOptimize(decode(s, area.data()));
            // Only the returned count goes through DoNotOptimize. This makes the compiler treat
            // the bytes in area as read, so it cannot drop the writes.
            benchmark::ClobberMemory();
            bytes += s.unpacked;
        }
    }
    state.SetBytesProcessed(bytes);
}

// Decoding alone, into one reused area: the decoder, the plain loop and (when built with it)
// the other library's decoder on the same streams in the same run.
void BM_DecodeStoredStreams(benchmark::State& state) {
    DecodeStoredWith(state, [](const StoredStream& s, std::uint8_t* out) {
        return DecodePalmDoc(s.stream, s.packed, out, s.unpacked).Produced;
    });
}
BENCHMARK(BM_DecodeStoredStreams);

void BM_DecodeStoredStreamsByteLoop(benchmark::State& state) {
    DecodeStoredWith(state, [](const StoredStream& s, std::uint8_t* out) {
        // The plain reading the decoder's tests compare with: one byte at a time, every copy
        // byte by byte. The base of the decoder's ratio.
        return DecodePlainly(s.stream, s.packed, out, s.unpacked).Produced;
    });
}
BENCHMARK(BM_DecodeStoredStreamsByteLoop);

// 2 MB of text in 4 KB records, each a different run of slices of the stored articles' text, so
// that no two streams are alike: the nineteen stored streams, decoded again and again, let the
// branch predictor learn them, which favours a plain byte loop as much as the decoder.
struct VariedStreams {
    std::vector<Bytes> streams;
    std::vector<int> unpacked;
    std::int64_t total = 0;
};

const VariedStreams& Varied() {
    static const VariedStreams varied = [] {
        VariedStreams v;
        Bytes text;
        for (const Bytes& r : StoredResources()) {
            const int unpacked = r[8] * 256 + r[9];
            const std::size_t at = text.size();
            text.resize(at + static_cast<std::size_t>(unpacked));
            DecodePalmDoc(r.data() + 10, r[6] * 256 + r[7], text.data() + at, unpacked);
        }
        if (text.size() < 4096) return v;
        std::mt19937 rng(3);
        constexpr int kRecord = 4096;
        while (v.total < 2 * 1024 * 1024) {
            Bytes record;
            while (record.size() < kRecord) {
                const std::size_t length = 64 + rng() % 1024;
                const std::size_t from = rng() % (text.size() - length);
                record.insert(record.end(), text.begin() + static_cast<std::ptrdiff_t>(from),
                              text.begin() + static_cast<std::ptrdiff_t>(from + length));
            }
            record.resize(kRecord);
            v.streams.push_back(Compress(record));
            v.unpacked.push_back(kRecord);
            v.total += kRecord;
        }
        return v;
    }();
    return varied;
}

template <typename Decoder>
void DecodeVariedWith(benchmark::State& state, Decoder decode) {
    const VariedStreams& v = Varied();
    if (v.streams.empty()) {
        state.SkipWithError("packed articles not found; build program_resources first");
        return;
    }
    Bytes area(4096 + 16);
    for (auto _ : state) {
        for (std::size_t k = 0; k < v.streams.size(); ++k) {
            benchmark::DoNotOptimize(decode(v.streams[k], area.data(), v.unpacked[k]));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * v.total);
}

void BM_DecodeVariedStreams(benchmark::State& state) {
    DecodeVariedWith(state, [](const Bytes& s, std::uint8_t* out, int unpacked) {
        return DecodePalmDoc(s.data(), static_cast<int>(s.size()), out, unpacked).Produced;
    });
}
BENCHMARK(BM_DecodeVariedStreams);

void BM_DecodeVariedStreamsByteLoop(benchmark::State& state) {
    DecodeVariedWith(state, [](const Bytes& s, std::uint8_t* out, int unpacked) {
        return DecodePlainly(s.data(), static_cast<int>(s.size()), out, unpacked).Produced;
    });
}
BENCHMARK(BM_DecodeVariedStreamsByteLoop);

// The machine's anchor: the varied streams' decoded bytes copied in the same 4 KB records.
void BM_CopyVariedRecords(benchmark::State& state) {
    const VariedStreams& v = Varied();
    Bytes from(4096), area(4096);
    for (auto _ : state) {
        for (std::size_t k = 0; k < v.streams.size(); ++k) {
            std::memcpy(area.data(), from.data(), static_cast<std::size_t>(v.unpacked[k]));
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * v.total);
}
BENCHMARK(BM_CopyVariedRecords);

void Decode64K(benchmark::State& state, const Bytes& document) {
    // Compressed once before the loop, so only decoding is timed.
    const Bytes stream = Compress(document);
    for (auto _ : state) {
        int error = 0;
        unsigned char* doc = Decompress(stream.data(), static_cast<int>(stream.size()),
                                        static_cast<int>(document.size()), &error);
        benchmark::DoNotOptimize(doc);
        std::free(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(document.size()));
    // Packed size over original size, so smaller is better: 0.5 means half the bytes.
    state.counters["ratio"] = static_cast<double>(stream.size()) / document.size();
}

void BM_Decode64KText(benchmark::State& state) {
    Decode64K(state, TextLike(65535));
}
BENCHMARK(BM_Decode64KText);

void BM_Decode64KRandom(benchmark::State& state) {
    std::mt19937 rng(2);
    Bytes random(65535);
    // Random bytes hold few repeats, so this shows the decoder on a stream with little to copy, in
    // contrast to the text above.
    for (auto& b : random) b = static_cast<std::uint8_t>(rng());
    Decode64K(state, random);
}
BENCHMARK(BM_Decode64KRandom);

void CompressDocuments(benchmark::State& state, const std::vector<Bytes>& documents) {
    std::int64_t in = 0, out = 0;
    for (const Bytes& d : documents) {
        in += static_cast<std::int64_t>(d.size());
        // This untimed pass finds the packed size for the ratio. The timed loop then compresses
        // the same documents again.
        out += static_cast<std::int64_t>(Compress(d).size());
    }
    // Sized for a document of 65535 bytes, the longest the callers pass, and reused so that the
    // loop allocates no output buffers.
    Bytes area(static_cast<std::size_t>(PalmDocCompressBound(65535)));
    for (auto _ : state) {
        for (const Bytes& d : documents) {
            benchmark::DoNotOptimize(CompressPalmDoc(d.data(), static_cast<int>(d.size()),
                                                     area.data(), static_cast<int>(area.size())));
        }
    }
    // Here in is the size of one pass over the documents, so it is multiplied by the iterations.
    state.SetBytesProcessed(state.iterations() * in);
    state.counters["ratio"] = static_cast<double>(out) / static_cast<double>(in);
}

void BM_CompressStoredArticles(benchmark::State& state) {
    std::vector<Bytes> documents;
    for (const Bytes& r : StoredResources()) {
        const int unpacked = r[8] * 256 + r[9];
        Bytes d(static_cast<std::size_t>(unpacked));
        // The articles are decoded before timing starts, so the compressor is measured on their
        // real contents.
        DecodePalmDoc(r.data() + 10, r[6] * 256 + r[7], d.data(), unpacked);
        documents.push_back(d);
    }
    if (documents.empty()) {
        state.SkipWithError("packed articles not found; build program_resources first");
        return;
    }
    CompressDocuments(state, documents);
}
BENCHMARK(BM_CompressStoredArticles);

void BM_Compress64KText(benchmark::State& state) {
    CompressDocuments(state, {TextLike(65535)});
}
BENCHMARK(BM_Compress64KText);

}  // namespace
