// The built-in controls where a user would feel them: a list box filled with a desktop's
// hundreds of face names (sorted insertion, then the first paint), painting and paging it, and
// an edit taking typed characters with a paint after each.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/api.h"
#include "platform/screen.h"

namespace {

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Returns only when the queue is empty. Called inside a timed loop, it makes the paint caused by
// the step before it part of the measured time.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A full-screen host on the handheld's screen.
struct Host {
    Host() {
        SetScreenSize(240, 320);
        screen.echo = false;
        SetScreenBackend(&screen);
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = u"ControlBenchHost";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, u"ControlBenchHost", u"", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320,
                                 nullptr, nullptr, nullptr, nullptr);
        // Handles what creating the host left in the queue, so it does not fall into the first
        // measured iteration.
        Pump();
    }
    // The window goes first, while the screen is still in place for whatever that causes. The
    // backend is then cleared because it points at the member screen, which dies right after this
    // body.
    ~Host() {
        DestroyWindow(window);
        Pump();
        SetScreenBackend(nullptr);
    }
    HWND Make(LPCWSTR cls, DWORD style) const {
        return CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 8, 8, 150, 280, window,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1)), nullptr,
                               nullptr);
    }
    HeadlessScreen screen;
    HWND window = nullptr;
};

constexpr DWORD kFaceListStyle =
    LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT;

void BM_ListBoxFillSortedAndPaint(benchmark::State& state) {
    Host host;
    const std::vector<std::u16string> names =
        ScrambledFaceNames(static_cast<int>(state.range(0)), 12345);
    for (auto _ : state) {
        HWND list = host.Make(kListBoxClass, kFaceListStyle);
        for (const std::u16string& n : names) {
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
        }
        // Runs after all names are in, so the list is painted filled and not once per name.
        Pump();
        DestroyWindow(list);
        Pump();
    }
}
BENCHMARK(BM_ListBoxFillSortedAndPaint)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_ListBoxPageDownAndPaint(benchmark::State& state) {
    Host host;
    HWND list = host.Make(kListBoxClass, kFaceListStyle);
    for (const std::u16string& n : ScrambledFaceNames(800, 12345)) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    }
    SetFocus(list);
    Pump();
    int step = 0;
    for (auto _ : state) {
        // Steps 1 to 39 page down and step 40 goes back to the top, so a long run does not end up
        // paging at the last row, where nothing moves.
        SendMessageW(list, WM_KEYDOWN, (++step % 40) ? VK_NEXT : VK_HOME, 0);
        Pump();
    }
}
BENCHMARK(BM_ListBoxPageDownAndPaint)->Unit(benchmark::kMicrosecond);

void BM_EditTypeAndPaint(benchmark::State& state) {
    Host host;
    HWND edit = host.Make(kEditClass, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER);
    SendMessageW(edit, EM_LIMITTEXT, 33, 0);
    SetFocus(edit);
    Pump();
    for (auto _ : state) {
        for (int i = 0; i < 33; ++i) {
            // Types the 27 code points from U+05D0 to U+05EA, then starts over: i = 27 gives
            // U+05D0 again.
            SendMessageW(edit, WM_CHAR, 0x05D0 + i % 27, 1);
            Pump();
        }
        // The edit is now at its limit of 33 characters and would refuse the next iteration's
        // typing unless emptied. The clearing is timed too.
        SetWindowTextW(edit, u"");
    }
}
BENCHMARK(BM_EditTypeAndPaint)->Unit(benchmark::kMicrosecond);

// A long text in a many-line edit: every line broken to the width, then the first page drawn.
void BM_EditLongTextBreakAndPaint(benchmark::State& state) {
    Host host;
    HWND edit = host.Make(kEditClass, ES_MULTILINE | ES_RIGHT | WS_VSCROLL | WS_BORDER);
    std::u16string text;
    while (text.size() < static_cast<std::size_t>(state.range(0))) {
        // Each round adds 14 characters, so 20000 is passed after 1429 rounds, at 20006. The text
        // has no line ends, so all breaks come from the width.
        text += u"\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5\u05D6 word ";
    }
    for (auto _ : state) {
        SetWindowTextW(edit, text.c_str());
        Pump();
    }
}
BENCHMARK(BM_EditLongTextBreakAndPaint)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
