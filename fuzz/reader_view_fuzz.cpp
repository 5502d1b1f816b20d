// Any bytes as an article document through the whole reader view: layout at a width taken from
// the input, painting from a TopRow and with a match range taken from the input, the banner,
// ShowTextOffset and scrolling. The document gets the zero tail the loader gives every buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/api.h"
#include "reader/article_view.h"
#include "reader/banner.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "reader/scroll.h"
#include "state/app_state.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;  // width, height, top row, match start and end
constexpr std::size_t kTailBytes = 8;
constexpr std::size_t kMaxDocumentBytes = 65535;

struct Screen {
    HDC dc = nullptr;
    Screen() {
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, CreateBitmap(320, 240, 1, 32, nullptr));
    }
};

std::uint16_t Word(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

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
    const int codeBases[] = {1488, 128, 224, 97};
    FontSettings settings{};
    std::memcpy(settings.FaceName, kSyntheticFaceName, sizeof(kSyntheticFaceName));
    settings.Size = 8 + data[1] % 40;
    settings.CodeBase = codeBases[data[0] >> 6];
    gApp.Font = settings;
    RECT rect{0, 0, 1 + data[2] % 320, 1 + data[3] % 240};
    ArticleView* view = CreateArticleView(screen.dc, &rect, &settings, data[0] & 2 ? 0 : 100);
    if (!view) {
        std::free(doc);
        return 0;
    }
    gApp.View = view;
    if (LayoutArticle(view, doc, 0) == 0) {
        view->TopRow = data[4];
        PaintArticle(view, 1);
        view->MatchStart = Word(data + 4) % (docBytes + 1);
        view->MatchEnd = static_cast<std::uint16_t>(view->MatchStart + data[6] % 64);
        PaintArticle(view, 1);
        ShowTitleBanner(view);
        ShowTextOffset(view, Word(data + 6));
        ScrollRows(view, static_cast<std::int8_t>(data[7]), 1, 1);
        ResizeArticleView(view, 1 + data[3] % 320, 1 + data[2] % 240);
        PaintArticle(view, 1);
    } else if (view->Document != doc) {
        std::free(doc);
    }
    gApp.View = nullptr;
    DestroyArticleView(view, 1);
    return 0;
}
