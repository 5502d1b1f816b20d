// Speed of opening Choose Section on DejaVu Sans, the whole dialog on the headless screen: the
// template, loading the index, the bookmark group joined before it, layout at creation and
// again at full size, the reveal, the first paint (erase, rows, markers) and the end. With no
// bookmarks and with all eighteen, at 240 x 320 and at 1080 x 1920 (font size 44).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_support.h"
#include "index/choose_section.h"
#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen.h"
#include "state/app_state.h"

namespace {

constexpr UINT kPaintAndEnd = WM_USER + 7;
int gPaintedRows = 0;  // of the last dialog opened, so a run shows it painted

// The owner's one job: once the dialog's loop runs, paint it and end it.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPaintAndEnd) {
        if (const ChooseSectionState* s = RunningChooseSection()) {
            UpdateWindow(s->Dialog);
            gPaintedRows = s->Outline ? s->Outline->PaintedRows : -1;
            EndDialog(s->Dialog, IDCANCEL);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void BM_OpenChooseSection(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int bookmarks = static_cast<int>(state.range(2));
    HeadlessScreen screen;
    screen.echo = false;
    SetScreenSize(width, height);
    SetScreenBackend(&screen);
    gApp = AppState{};
    gApp.Flags = DefaultFlags;
    const char16_t face[] = u"DejaVu Sans";
    std::memcpy(gApp.Font.FaceName, face, sizeof(face));
    gApp.Font.Size = width > 240 ? 44 : 16;
    gApp.Font.CodeBase = 1488;
    gApp.Lesson = 5;
    gApp.DialogWidth = width;
    gApp.DialogHeight = height;
    const WORD markers[3] = {IDB_MARKER_CLOSED, IDB_MARKER_OPEN, IDB_MARKER_PAGE};
    for (int i = 0; i < 3; ++i) {
        gApp.MarkerBitmaps[i] =
            LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(markers[i]));
    }
    std::uint16_t list[19] = {};
    for (int i = 0; i < bookmarks; ++i) list[i] = static_cast<std::uint16_t>(18 - i);
    gApp.BookmarkList = bookmarks ? list : nullptr;
    gApp.BookmarkCount = static_cast<std::uint16_t>(bookmarks);

    const HWND owner = MakeDialogOwner(u"IndexBenchOwner", width, height, OwnerProc);
    for (auto _ : state) {
        PostMessageW(owner, kPaintAndEnd, 0, 0);
        benchmark::DoNotOptimize(RunChooseSection(nullptr, owner, gApp.Lesson, &gApp.Font));
    }
    state.counters["rows"] = gPaintedRows;
    DestroyWindow(owner);
    UnregisterClassW(u"IndexBenchOwner", nullptr);
    for (HBITMAP& b : gApp.MarkerBitmaps) DeleteObject(b);
    gApp = AppState{};
    ResetPlatform();
}
BENCHMARK(BM_OpenChooseSection)
    ->Args({240, 320, 0})
    ->Args({240, 320, 18})
    ->Args({1080, 1920, 18})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
