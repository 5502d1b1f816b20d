// The hot paths of the headless screen: composing a full-HD screen from its top-level
// surfaces, and FillRect over a whole window through its GetDC context.
#include <benchmark/benchmark.h>

#include "platform/api.h"
#include "platform/screen.h"

namespace {

// Sets up two overlapping windows on a headless screen and times pixel work on them, reporting
// pixels as items. Each benchmark function builds its own Scene, whose constructor empties the
// message queue so that window creation and pending paints stay out of the timed loop. The window
// procedure leaves every message to the default handling, so backgrounds come from the class
// brush.
LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A full-screen main window and a dialog above it, as the reader shows them.
struct Scene {
    Scene() {
        SetScreenSize(1920, 1080);
        screen.echo = false;
        SetScreenBackend(&screen);
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"BenchWindow";
        RegisterClassW(&wc);
        main = CreateWindowExW(0, u"BenchWindow", u"", WS_VISIBLE | WS_VSCROLL, CW_USEDEFAULT, 0,
                               CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
        dialog = CreateWindowExW(0, u"BenchWindow", u"", WS_VISIBLE | WS_BORDER, 400, 300, 800, 500,
                                 main, nullptr, nullptr, nullptr);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    ~Scene() {
        // Destroying the owner also destroys the dialog it owns, so that needs no call of its own.
        DestroyWindow(main);
        // The member screen dies right after this body, so the backend must let go of its address
        // first.
        SetScreenBackend(nullptr);
        SetScreenSize(240, 320);
    }
    HeadlessScreen screen;
    HWND main = nullptr;
    HWND dialog = nullptr;
};

void BM_ComposeFullHd(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) {
        const Surface& s = ComposeScreen();
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * 1920 * 1080);
}
BENCHMARK(BM_ComposeFullHd)->Unit(benchmark::kMillisecond);

void BM_FillRectFullHd(benchmark::State& state) {
    Scene scene;
    HDC dc = GetDC(scene.main);
    RECT r;
    GetClientRect(scene.main, &r);
    HBRUSH brushes[2] = {CreateSolidBrush(RGB(255, 255, 255)), CreateSolidBrush(RGB(0, 0, 255))};
    int i = 0;
    for (auto _ : state) {
        // The low bit of i picks white on even rounds and blue on odd ones, so successive fills
        // write different pixels.
        FillRect(dc, &r, brushes[i++ & 1]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (r.right - r.left) * (r.bottom - r.top));
    DeleteObject(brushes[0]);
    DeleteObject(brushes[1]);
}
BENCHMARK(BM_FillRectFullHd)->Unit(benchmark::kMillisecond);

}  // namespace
