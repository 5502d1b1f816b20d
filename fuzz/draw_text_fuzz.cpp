// DrawTextW, ExtTextOutW and the extent calls over arbitrary text, formats, rectangles, origins
// and clips, on the synthetic face and on a real one: any of them may draw or refuse, never
// write outside the surface or overflow.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/internal/device_context.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::int32_t Int() {
        std::int32_t v = 0;
        const std::size_t n = size < 4 ? size : 4;
        std::memcpy(&v, data, n);
        data += n;
        size -= n;
        return v;
    }
};

HFONT MakeFont(const WCHAR* face, LONG height, LONG weight, BYTE underline) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfUnderline = underline;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HFONT fonts[] = {
        MakeFont(kSyntheticFaceName, -10, FW_NORMAL, 0), MakeFont(kSyntheticFaceName, 600, 700, 1),
        MakeFont(u"DejaVu Sans", -13, FW_NORMAL, 0), MakeFont(u"DejaVu Sans", 0, 800, 1)};
    Input in{data, size};
    const std::uint32_t pick = static_cast<std::uint32_t>(in.Int());
    const UINT format = static_cast<UINT>(in.Int());
    RECT rect{in.Int(), in.Int(), in.Int(), in.Int()};
    const POINT origin{in.Int() % 100000, in.Int() % 100000};
    const RECT clip{in.Int() % 200, in.Int() % 200, in.Int() % 200, in.Int() % 200};
    std::vector<WCHAR> text(in.size / 2);
    if (!text.empty()) std::memcpy(text.data(), in.data, text.size() * 2);
    // Every glyph is cached for good; the large font draws from few code points so the
    // cache stays within the fuzzer's memory.
    if (pick % 4 == 1) {
        for (WCHAR& unit : text) unit = static_cast<WCHAR>(unit & 0xFF);
    }
    const int count = static_cast<int>(text.size());

    Surface surface;
    surface.Resize(64, 48);
    DeviceContext dc;
    dc.surface = &surface;
    dc.origin = origin;
    dc.clip = clip;
    dc.font = fonts[pick % 4];
    dc.bkMode = (pick >> 2) & 1 ? 2 : 1;
    const WCHAR* p = text.data();

    RECT box = rect;
    DrawTextW(&dc, p, count, &box, format);
    box = rect;
    DrawTextW(&dc, p, count, &box, format | DT_CALCRECT);
    INT dx[64];
    for (int i = 0; i < 64; ++i) dx[i] = rect.left >> (i % 31);
    ExtTextOutW(&dc, rect.left, rect.top, format & (ETO_OPAQUE | ETO_CLIPPED), &rect, p,
                static_cast<UINT>(count), (pick >> 3) & 1 && count <= 64 ? dx : nullptr);
    int fit = 0;
    std::vector<int> extents(text.size());
    SIZE extent{};
    GetTextExtentExPointW(&dc, p, count, rect.right, &fit, extents.data(), &extent);
    return 0;
}

// fontconfig keeps its configuration until exit by design; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
