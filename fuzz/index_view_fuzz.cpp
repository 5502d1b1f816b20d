// Any bytes as an index document through the whole outline view: layout at a width and font
// size taken from the input, painting from a TopRow, taps at positions from the input (which
// may toggle groups), the open state saved around a resize and restored, reveal and scrolling.
// The document gets the zero tail the loader gives every buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "index/index_view.h"
#include "index/interaction.h"
#include "index/layout.h"
#include "index/outline_state.h"
#include "index/paint.h"
#include "platform/api.h"
#include "state/app_state.h"

namespace {

constexpr std::size_t kHeaderBytes = 12;  // settings, sizes, top row, four taps, reveal, scroll
constexpr std::size_t kTailBytes = 8;
constexpr std::size_t kMaxDocumentBytes = 65535;

struct Screen {
    HDC dc = nullptr;
    HBITMAP markers[3] = {};
    Screen() {
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, CreateBitmap(320, 320, 1, 32, nullptr));
        // Marker stand-ins: 9 x 9 at one bit per pixel, rows padded to 16 bits.
        const std::uint8_t bits[18] = {0xFF, 0x80, 0x80, 0x80, 0x88, 0x80, 0xBE, 0x80, 0x88,
                                       0x80, 0x80, 0x80, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00};
        for (HBITMAP& m : markers) m = CreateBitmap(9, 9, 1, 1, bits);
    }
};

}  // namespace

// fontconfig keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Screen screen;
    if (size < kHeaderBytes || size - kHeaderBytes > kMaxDocumentBytes) return 0;
    const std::size_t docBytes = size - kHeaderBytes;
    auto* doc = static_cast<std::uint8_t*>(std::calloc(docBytes + kTailBytes, 1));
    if (!doc) return 0;
    std::memcpy(doc, data + kHeaderBytes, docBytes);

    gApp = AppState{};
    gApp.Flags = DefaultFlags | ((data[0] & 1) ? ReverseBit : 0);
    for (int i = 0; i < 3; ++i) gApp.MarkerBitmaps[i] = (data[0] & 4) ? nullptr : screen.markers[i];
    const int codeBases[] = {1488, 128, 224, 97};
    FontSettings settings{};
    std::memcpy(settings.FaceName, kSyntheticFaceName, sizeof(kSyntheticFaceName));
    settings.Size = data[1] % 48;
    settings.CodeBase = codeBases[data[0] >> 6];
    gApp.Font = settings;
    RECT rect{data[0] & 8 ? 7 : 0, 0, data[2] + 1, data[3] + 1};
    IndexView* view = CreateIndexView(screen.dc, &rect, &settings, data[0] & 2 ? 0 : 100);
    if (!view) {
        std::free(doc);
        return 0;
    }
    if (LayoutIndex(view, doc) == 0) {
        view->TopRow = data[4];
        PaintIndex(view);
        for (int t = 0; t < 4; ++t) {
            HitTestIndex(view, data[5 + t] + (t & 1 ? -3 : 0), data[8 - t]);
        }
        OutlineItem* state = SaveOutlineState(view);
        ResizeIndexView(view, data[3] + 1, data[2] + 1);
        RestoreOutlineState(view, state);
        std::free(state);
        RevealArticle(view, data[9] | ((data[10] & 0x3F) << 8));
        ScrollIndex(view, static_cast<std::int8_t>(data[11]));
        PaintIndex(view);
        HitTestIndex(view, data[5], data[6]);
    } else {
        std::free(doc);
    }
    DestroyIndexView(view, true);
    return 0;
}
