// Fuzzes the article decoder: UnpackResource on any payload, the decoding loop on any stream
// against the plain reading, and the compressor's round trip on any input. Short streams show a
// message box, which a screen of our own answers at once.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/article_store.h"
#include "content/palmdoc.h"
#include "content/palmdoc_compress.h"
#include "platform/messages.h"
#include "platform/screen_backend.h"
#include "tests/content/plain_decode.h"

namespace {

class AnsweringScreen : public ScreenBackend {
  public:
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        InjectKey(VK_RETURN, true);
        InjectKey(VK_RETURN, false);
    }
    void Announce(const char*) override {}
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

// The message box's last window record and fontconfig's process-wide cache are still held when
// the fuzzer exits; they belong to the window layer, not to the decoder under test.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:CreateWindowExW\nleak:libfontconfig\nleak:libfreetype\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static AnsweringScreen screen;
    static const bool installed = (SetScreenBackend(&screen), true);
    (void)installed;
    const int length = size > 0xFFFF ? 0xFFFF : static_cast<int>(size);

    // The payload as the loader sees it; a copy of exactly its size so any overread is caught.
    std::vector<std::uint8_t> payload(data, data + length);
    int error = 0;
    unsigned char* out = UnpackResource(payload.data(), length, &error);
    if (out != nullptr) {
        const int unpacked = payload[2] * 256 + payload[3];
        for (int k = 0; k < kDecodedTailBytes; ++k) Check(out[unpacked + k] == 0);
        std::free(out);
    } else {
        Check(error >= LoadNoMemory && error <= LoadShortStream);
    }

    // The loop alone, on the whole input as a stream, into an area of exactly its size.
    if (length >= 2) {
        const int outLength = data[0] * 256 + data[1];
        std::vector<std::uint8_t> area(static_cast<std::size_t>(outLength));
        const PalmDocResult r = DecodePalmDoc(data + 2, length - 2, area.data(), outLength);
        Check(r.Produced >= 0 && r.Produced <= outLength);
        Check(r.Consumed >= 0 && r.Consumed <= length - 2);
        // The same as the plain reading, in every byte and both counts.
        std::vector<std::uint8_t> plain(static_cast<std::size_t>(outLength));
        const PalmDocResult p = DecodePlainly(data + 2, length - 2, plain.data(), outLength);
        Check(r.Produced == p.Produced && r.Consumed == p.Consumed);
        Check(p.Produced == 0 ||
              std::memcmp(area.data(), plain.data(), static_cast<std::size_t>(p.Produced)) == 0);
    }

    // Whatever the compressor is given decodes back to exactly that, using all of its output.
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(PalmDocCompressBound(length)) + 1);
    const int n = CompressPalmDoc(data, length, packed.data(), static_cast<int>(packed.size()));
    Check(n >= 0);
    std::vector<std::uint8_t> back(static_cast<std::size_t>(length));
    const PalmDocResult r = DecodePalmDoc(packed.data(), n, back.data(), length);
    Check(r.Produced == length && r.Consumed == n);
    Check(length == 0 || std::memcmp(back.data(), data, static_cast<std::size_t>(length)) == 0);
    return 0;
}
