// LoadArticle: from an article number to its RT_RCDATA resource and on to the decoder.
#include "content/article_store.h"
#include "platform/resources.h"
#include "state/app_state.h"

unsigned char* LoadArticle(int n, int* error) {
    if (n < 1) return nullptr;
    const WORD id = static_cast<WORD>(static_cast<unsigned>(n) + kArticleResourceBase);
    HRSRC resource = FindResourceW(gApp.Instance, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (resource == nullptr) {
        if (error != nullptr) *error = LoadNoResource;
        return nullptr;
    }
    const DWORD size = SizeofResource(gApp.Instance, resource);
    HGLOBAL loaded = size != 0 ? LoadResource(gApp.Instance, resource) : nullptr;
    const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    if (bytes == nullptr) {
        if (error != nullptr) *error = LoadNoMemory;
        return nullptr;
    }
    // The payload length comes from the resource's own header, as stored; a header that claims
    // more than the resource holds is cut to what is there, so nothing past it is read.
    int payload = size >= 2 ? bytes[0] * 256 + bytes[1] : 0;
    const int available =
        size > kResourcePrefixBytes ? static_cast<int>(size) - kResourcePrefixBytes : 0;
    if (payload > available) payload = available;
    return UnpackResource(available > 0 ? bytes + kResourcePrefixBytes : bytes, payload, error);
}
