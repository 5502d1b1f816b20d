// Feeds arbitrary bytes to the dialog template reader. Beyond not reading outside the input
// (the sanitizers watch), what it accepts must be consistent with the bytes it came from: no
// more items than the bytes can hold, no creation data larger than the input.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/ui/internal/dialog_template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly size bytes, so a read past the end is caught.
    std::vector<std::uint8_t> copy(data, data + size);
    DialogTemplate t;
    if (!ParseDialogTemplate(copy.data(), copy.size(), &t)) return 0;
    constexpr std::size_t kSmallestItem = 18;  // styles, rectangle, id, two empty names, count
    if (t.items.size() * kSmallestItem > size) std::abort();
    for (const DialogItemTemplate& item : t.items) {
        if (item.creationData.size() > size) std::abort();
        if (item.title.name.size() * 2 > size || item.windowClass.name.size() * 2 > size) {
            std::abort();
        }
    }
    return 0;
}
