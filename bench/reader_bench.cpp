// Speed of the reader view's hot paths on DejaVu Sans: laying out the longest article at a
// narrow and a wide view, painting a full page at a handheld and a desktop size, and one page
// turn (ScrollRows by a page, painted). A page turn must stay far inside a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/article_store.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "reader/scroll.h"
#include "state/app_state.h"

namespace {

// Bytes of a decoded article up to its end mark.
int DocumentBytes(const std::uint8_t* doc) {
    int pos = 0;
    while (doc[pos] != 0) {
        pos += 2;
        pos += static_cast<int>(std::strlen(reinterpret_cast<const char*>(doc + pos))) + 1;
    }
    return pos;
}

std::uint8_t* LoadLongestArticle() {
    std::uint8_t* best = nullptr;
    int bestBytes = -1;
    for (int n = 1; n <= kArticleCount; ++n) {
        std::uint8_t* doc = LoadArticle(n, nullptr);
        if (!doc) continue;
        const int bytes = DocumentBytes(doc);
        if (bytes > bestBytes) {
            std::free(best);
            best = doc;
            bestBytes = bytes;
        } else {
            std::free(doc);
        }
    }
    return best;
}

// A memory context of the screen's size and a view filling it, holding the longest article.
struct Bench {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    ArticleView* view = nullptr;

    bool Open(int width, int height) {
        gApp = AppState{};
        gApp.Flags = DefaultFlags;
        const char16_t face[] = u"DejaVu Sans";
        std::memcpy(gApp.Font.FaceName, face, sizeof(face));
        gApp.Font.Size = 16;
        gApp.Font.CodeBase = 1488;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        oldBitmap = SelectObject(dc, bitmap);
        RECT rect{0, 0, width, height};
        view = CreateArticleView(dc, &rect, &gApp.Font, 100);
        std::uint8_t* doc = LoadLongestArticle();
        if (!view || !doc || LayoutArticle(view, doc, 0) != 0) return false;
        gApp.View = view;
        return true;
    }

    ~Bench() {
        gApp.View = nullptr;
        DestroyArticleView(view, 1);
        if (dc) {
            SelectObject(dc, oldBitmap);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
    }
};

void BM_LayoutArticle(benchmark::State& state) {
    Bench b;
    if (!b.Open(static_cast<int>(state.range(0)), 1080)) {
        state.SkipWithError("no article resources linked");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutArticle(b.view, b.view->Document, 0));
    }
    state.counters["lines"] = b.view->LineCount;
}
BENCHMARK(BM_LayoutArticle)->Arg(240)->Arg(1920)->Unit(benchmark::kMicrosecond);

void BM_PaintArticle(benchmark::State& state) {
    Bench b;
    if (!b.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no article resources linked");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaintArticle(b.view, 1));
    }
    state.counters["rows"] = b.view->PaintedRows;
}
BENCHMARK(BM_PaintArticle)
    ->Args({240, 320})
    ->Args({480, 800})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// A resize step as a drag of the window's edge makes it, laid out and painted: by one pixel of
// width (the fonts stay) or of height (the fonts, bounded by the view's height, are made anew).
void BM_ResizeStep(benchmark::State& state) {
    constexpr int kWidth = 480, kHeight = 800;
    Bench b;
    if (!b.Open(kWidth, kHeight)) {
        state.SkipWithError("no article resources linked");
        return;
    }
    const bool height = state.range(0) != 0;
    int step = 0;
    for (auto _ : state) {
        step ^= 1;
        benchmark::DoNotOptimize(
            ResizeArticleView(b.view, kWidth - (height ? 0 : step), kHeight - (height ? step : 0)));
        benchmark::DoNotOptimize(PaintArticle(b.view, 1));
    }
}
BENCHMARK(BM_ResizeStep)->ArgName("height")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The base of the paint's ratio: clearing a 32-bit frame of the same size once.
void BM_ClearFrame(benchmark::State& state) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(state.range(0) * state.range(1)));
    for (auto _ : state) {
        std::memset(frame.data(), 0xFF, frame.size() * sizeof frame[0]);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClearFrame)
    ->Args({240, 320})
    ->Args({480, 800})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// A page turn as the real program does it: a page forward or back, painted, at each size.
void BM_PageTurn(benchmark::State& state) {
    Bench b;
    if (!b.Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("no article resources linked");
        return;
    }
    PaintArticle(b.view, 1);
    if (b.view->LineCount <= b.view->PaintedRows) {
        state.SkipWithError("the article fits on one page at this size: there is no page to turn");
        return;
    }
    const int page = b.view->PaintedRows - 1;
    int direction = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollRows(b.view, direction * page, 1, 1));
        direction = -direction;
    }
}
BENCHMARK(BM_PageTurn)
    ->Args({240, 320})
    ->Args({480, 800})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

// One page forward and one back per pair of iterations, each painted, at 240 x 320.
void BM_ScrollRowsByPage(benchmark::State& state) {
    Bench b;
    if (!b.Open(240, 320)) {
        state.SkipWithError("no article resources linked");
        return;
    }
    PaintArticle(b.view, 1);
    const int page = b.view->PaintedRows - 1;
    int direction = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ScrollRows(b.view, direction * page, 1, 1));
        direction = -direction;
    }
}
BENCHMARK(BM_ScrollRowsByPage)->Unit(benchmark::kMicrosecond);

}  // namespace
