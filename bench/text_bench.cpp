// Speed of the text operations the reader leans on: measuring a Hebrew run, drawing cached
// glyphs (as one run and one glyph per call, as the reader's lines are drawn) and a screenful.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi.h"
#include "platform/gdi/internal/device_context.h"
#include "platform/gdi/internal/gdi_object.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace {

// 60 units of pointed Hebrew with spaces, as a reader's line holds them.
const std::u16string kHebrewRun =
    std::u16string(
        u"\u05D1\u05BC\u05B0\u05E8\u05B5\u05D0\u05E9\u05C1\u05B4\u05D9\u05EA \u05D1\u05BC\u05B8"
        u"\u05E8\u05B8\u05D0 \u05D0\u05B1\u05DC\u05B9\u05D4\u05B4\u05D9\u05DD \u05D0\u05B5\u05EA "
        u"\u05D4\u05B7\u05E9\u05C1\u05BC\u05B8\u05DE\u05B7\u05D9\u05B4\u05DD \u05D5\u05B0\u05D0"
        u"\u05B5\u05EA \u05D4\u05B8\u05D0\u05B8\u05E8\u05B6\u05E5 \u05D5\u05B0\u05D4\u05B8")
        .substr(0, 60);

HFONT Font(LONG height) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    const std::u16string face = u"DejaVu Sans";
    face.copy(lf.lfFaceName, face.size());
    return CreateFontIndirectW(&lf);
}

struct Canvas {
    Surface surface;
    DeviceContext dc;
    Canvas(int w, int h, HFONT font) {
        surface.Resize(w, h);
        dc.surface = &surface;
        dc.clip = RECT{0, 0, w, h};
        dc.font = font;
        dc.bkMode = 1;  // TRANSPARENT
    }
};

void BM_ExtentOfHebrewRun(benchmark::State& state) {
    HFONT font = Font(-16);
    Canvas canvas(1, 1, font);
    static_assert(sizeof(WCHAR) == sizeof(char16_t));
    const int n = static_cast<int>(kHebrewRun.size());
    for (auto _ : state) {
        int fit = 0;
        SIZE size{};
        GetTextExtentExPointW(&canvas.dc, kHebrewRun.data(), n, 200, &fit, nullptr, &size);
        benchmark::DoNotOptimize(fit);
        benchmark::DoNotOptimize(size);
    }
    state.SetLabel(std::to_string(n) + " units");
    DeleteObject(font);
}
BENCHMARK(BM_ExtentOfHebrewRun);

void BM_DrawTextRunOf60(benchmark::State& state) {
    HFONT font = Font(-16);
    Canvas canvas(640, 40, font);
    const int n = static_cast<int>(kHebrewRun.size());
    for (auto _ : state) {
        RECT box{0, 0, 640, 40};
        benchmark::DoNotOptimize(DrawTextW(&canvas.dc, kHebrewRun.data(), n, &box, 0x825));
    }
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextRunOf60);

// The reader's way: one DrawTextW per glyph, each centred in its own box.
void BM_DrawTextGlyphByGlyph60(benchmark::State& state) {
    HFONT font = Font(-16);
    Canvas canvas(640, 40, font);
    for (auto _ : state) {
        int x = 620;
        for (char16_t c : kHebrewRun) {
            SIZE size{};
            GetTextExtentExPointW(&canvas.dc, &c, 1, 0, nullptr, nullptr, &size);
            RECT box{x - size.cx, 0, x, 20};
            DrawTextW(&canvas.dc, &c, 1, &box, 0x825);
            x -= size.cx;
        }
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
}
BENCHMARK(BM_DrawTextGlyphByGlyph60);

// Every line of a 1920 x 1080 screen filled with text in a 16-pixel cell.
void BM_ScreenfulAt1920x1080(benchmark::State& state) {
    HFONT font = Font(16);
    Canvas canvas(1920, 1080, font);
    std::u16string line;
    while (line.size() < 260) line += kHebrewRun;
    const int lines = 1080 / 16;
    for (auto _ : state) {
        for (int row = 0; row < lines; ++row) {
            RECT box{0, row * 16, 1920, row * 16 + 16};
            DrawTextW(&canvas.dc, line.data(), static_cast<int>(line.size()), &box,
                      DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(lines) + " lines of " + std::to_string(line.size()) + " units");
    DeleteObject(font);
}
BENCHMARK(BM_ScreenfulAt1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
