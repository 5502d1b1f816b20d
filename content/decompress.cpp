// UnpackResource and Decompress: the inner header, the one allocation and the failure codes.
// No other working memory is used.
#include <cstdlib>
#include <cstring>

#include "content/article_store.h"
#include "content/palmdoc.h"
#include "platform/message_box.h"

namespace {

// Turns a packed payload into a heap buffer with a zero tail, or gives null and a code. The header
// supplies both lengths, then the stream after it is decoded into a single block. Success leaves
// *error untouched, so callers must judge by the returned pointer.
void SetError(int* error, int code) {
    if (error != nullptr) *error = code;
}

}  // namespace

unsigned char* UnpackResource(const unsigned char* payload, int length, int* error) {
    int packed = 0;
    int unpacked = 0;
    const int code = ReadPayloadHeader(payload, length, &packed, &unpacked);
    if (code != 0) {
        SetError(error, code);
        return nullptr;
    }
    return Decompress(payload + kPayloadHeaderBytes, packed, unpacked, error);
}

unsigned char* Decompress(const unsigned char* stream, int packed, int unpacked, int* error) {
    // Must precede the malloc, where a negative length would be cast to a huge size.
    if (unpacked <= 0) {
        SetError(error, LoadEmptyOutput);
        return nullptr;
    }
    auto* out = static_cast<unsigned char*>(
        std::malloc(static_cast<std::size_t>(unpacked) + kDecodedTailBytes));
    if (out == nullptr) {
        SetError(error, LoadNoMemory);
        return nullptr;
    }
    const PalmDocResult r = DecodePalmDoc(stream, packed, out, unpacked);
    // A partly filled buffer is freed, never handed out.
    if (r.Produced < unpacked) {
        std::free(out);
        MessageBoxW(nullptr, kShortStreamMessage, nullptr, MB_OK);
        SetError(error, LoadShortStream);
        return nullptr;
    }
    std::memset(out + unpacked, 0, kDecodedTailBytes);
    return out;
}
