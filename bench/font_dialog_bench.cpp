// Speed of opening Choose Font on this machine's installed faces, the whole dialog on the
// headless screen: the template, the controls, EnumFontsW over every scalable family (a font
// made and measured for each), the face list filled and sorted, the stored face found, the size
// list, the preview font, the first paint and the end. At 240 x 320 and 1080 x 1920; the face
// count of the run is shown as a counter. A second benchmark measures the enumeration alone.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bench_support.h"
#include "dialogs/font_dialog.h"
#include "platform/api.h"
#include "platform/reset.h"
#include "platform/screen.h"
#include "state/app_state.h"

namespace {

constexpr UINT kPaintAndEnd = WM_USER + 7;
int gFaces = 0;

int CountFaces(const FontDialogState* state) {
    int n = 0;
    for (const FaceNode* f = state ? state->First : nullptr; f; f = f->Next) ++n;
    return n;
}

// The owner's one job: once the dialog's loop runs, paint it and end it.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPaintAndEnd) {
        if (const HWND dialog = GetActiveWindow(); dialog && dialog != window) {
            UpdateWindow(dialog);
            gFaces = CountFaces(FontDialogStateOf(dialog));
            SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void BM_OpenChooseFont(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    HeadlessScreen screen;
    screen.echo = false;
    SetScreenSize(width, height);
    SetScreenBackend(&screen);
    gApp = AppState{};
    gApp.DialogWidth = width;
    gApp.DialogHeight = height;
    FontSettings settings{};
    const char16_t face[] = u"DejaVu Sans";
    std::memcpy(settings.FaceName, face, sizeof(face));
    settings.Size = 16;
    settings.CodeBase = 1488;

    const HWND owner = MakeDialogOwner(u"FontBenchOwner", width, height, OwnerProc);
    for (auto _ : state) {
        PostMessageW(owner, kPaintAndEnd, 0, 0);
        benchmark::DoNotOptimize(RunFontDialog(GetModuleHandleW(nullptr), owner, &settings));
    }
    state.counters["faces"] = gFaces;
    DestroyWindow(owner);
    UnregisterClassW(u"FontBenchOwner", nullptr);
    gApp = AppState{};
    ResetPlatform();
}
BENCHMARK(BM_OpenChooseFont)->Args({240, 320})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

void BM_EnumerateFaces(benchmark::State& state) {
    FontDialogState faces{};
    for (auto _ : state) {
        ResetFaceList(&faces);
        EnumFontsW(nullptr, nullptr, AddFace, reinterpret_cast<LPARAM>(&faces));
        gFaces = CountFaces(&faces);
        FreeFaceList(&faces);
    }
    state.counters["faces"] = gFaces;
}
BENCHMARK(BM_EnumerateFaces)->Unit(benchmark::kMicrosecond);

}  // namespace
