// A menu opening: F10 on the main window opens the command bar's File menu (layout, the
// drop-down window, its paint, the screen composed), and the screen's next wait closes it with
// Escape. At the handheld's 240 x 320 and at 1080 x 1920.
#include <benchmark/benchmark.h>

#include "platform/api.h"
#include "platform/screen.h"
#include "resources/ids.h"

namespace {

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Closes whatever menu is open each time the loop waits: the drop-down has been painted and
// the screen composed by then.
class EscapeScreen : public HeadlessScreen {
  public:
    void WaitForInput(int, const int*, int) override {
        ++waits;
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
    }
    int waits = 0;
};

void BM_MenuOpenAndClose(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    SetScreenSize(width, height);
    EscapeScreen screen;
    screen.echo = false;
    SetScreenBackend(&screen);
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = u"MenuBenchWindow";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, u"MenuBenchWindow", u"", WS_VISIBLE, CW_USEDEFAULT, 0,
                                CW_USEDEFAULT, 0, nullptr, nullptr, nullptr, nullptr);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    InitCommonControls();
    HWND bar = CommandBar_Create(instance, main, 1);
    CommandBar_InsertMenubar(bar, instance, IDR_MENUBAR, 0);
    CommandBar_AddBitmap(bar, instance, IDB_TOOLBAR, 6, 16, 16);
    CommandBar_AddAdornments(bar, 0, 0);
    CommandBar_Show(bar, TRUE);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    for (auto _ : state) {
        SendMessageW(main, WM_SYSKEYDOWN, VK_F10, 1);
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    if (screen.waits < static_cast<int>(state.iterations())) state.SkipWithError("no menu opened");
    DestroyWindow(main);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    SetScreenBackend(nullptr);
}
BENCHMARK(BM_MenuOpenAndClose)->Args({240, 320})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
