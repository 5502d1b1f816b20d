// Fuzzes the wildcard matcher: FindInDocument on any document, start offset and pattern of up
// to 33 bytes (runs of "*" and "?" included), checking that a match lies inside one record's
// text and ends on a byte that is not a point.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/article_store.h"
#include "search/matcher.h"
#include "state/app_state.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // [pattern length][pattern][start offset, 2 bytes][document]
    const std::size_t m = std::min<std::size_t>(data[0] % 34, size - 3);
    std::memset(gApp.SearchString, 0, sizeof gApp.SearchString);
    std::memcpy(gApp.SearchString, data + 1, m);
    const std::uint16_t start = static_cast<std::uint16_t>(data[1 + m] << 8 | data[2 + m]);
    const std::size_t n = std::min<std::size_t>(size - 3 - m, 65535);
    // The document as the loader leaves it: its bytes, then the zero tail.
    std::vector<std::uint8_t> doc(data + 3 + m, data + 3 + m + n);
    doc.insert(doc.end(), kDecodedTailBytes, 0);

    int length = 0;
    const int found = FindInDocument(doc.data(), start, &length);
    if (found == 0) {
        Check(length == 0);
        return 0;
    }
    Check(length >= 1 && length <= found - 1);
    Check(static_cast<std::size_t>(found) < n);
    Check(FoldCode(doc[found]) != 0);
    // No zero byte inside the match: it never spans two records.
    for (int i = found - length + 1; i <= found; ++i) Check(doc[i] != 0);
    return 0;
}
