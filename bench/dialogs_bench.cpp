// A dialog as a user meets it: the Choose Font template opened, its face list filled with 200
// names at WM_INITDIALOG, everything painted and composed, then closed, all in one modal run;
// and a message box opened and answered the same way. The run ends at the first idle, when
// the screen would wait for the user.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/api.h"
#include "platform/screen.h"
#include "resources/ids.h"

namespace {

// Ends the dialog on top as soon as the loop has nothing left to do.
class CloseWhenIdle : public ScreenBackend {
  public:
    void Present(const Surface&, const RECT&) override {}
    void WaitForInput(int, const int*, int) override {
        HWND top = GetActiveWindow();
        if (top) PostMessageW(top, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    void Announce(const char*) override {}
};

const std::vector<std::u16string>* gNames = nullptr;

INT_PTR FillProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        for (const std::u16string& n : *gNames) {
            SendDlgItemMessageW(dlg, IDC_FACE_LIST, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(n.c_str()));
        }
        SendDlgItemMessageW(dlg, IDC_FACE_LIST, LB_SETCURSEL, 100, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dlg, IDOK);
        return TRUE;
    }
    return FALSE;
}

void BM_DialogWithListBoxOpenPaintClose(benchmark::State& state) {
    CloseWhenIdle screen;
    SetScreenSize(240, 320);
    SetScreenBackend(&screen);
    const std::vector<std::u16string> names =
        ScrambledFaceNames(static_cast<int>(state.range(0)), 2024);
    gNames = &names;
    for (auto _ : state) {
        const INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr),
                                          MAKEINTRESOURCEW(IDD_CHOOSE_FONT), nullptr, FillProc, 0);
        if (r != IDOK) state.SkipWithError("the dialog did not run");
    }
    gNames = nullptr;
    SetScreenBackend(nullptr);
}
BENCHMARK(BM_DialogWithListBoxOpenPaintClose)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_MessageBoxOpenPaintAnswer(benchmark::State& state) {
    CloseWhenIdle screen;
    SetScreenSize(240, 320);
    SetScreenBackend(&screen);
    for (auto _ : state) {
        if (MessageBoxW(nullptr, u"Remove Bookmark?\n\nCancel - Don't ask again", u"Bookmark",
                        MB_OK) != IDOK) {
            state.SkipWithError("the box did not run");
        }
    }
    SetScreenBackend(nullptr);
}
BENCHMARK(BM_MessageBoxOpenPaintAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
