// Random sequences of window operations and input, from fixed seeds, checked against the
// invariants the rest of the layer relies on: contexts clip inside their surface and inside
// every ancestor, dead handles fail quietly, and the loop always drains.
#include <random>

#include "platform/gdi/internal/gdi_objects.h"
#include "platform/window/internal/window_position.h"
#include "tests/platform/platform_fixture.h"

namespace {

using WindowStressTest = PlatformTest;

// An empty inner rectangle passes wherever it lies, since a context with an empty clip draws
// nothing. Otherwise the edges may touch but not cross.
bool Inside(const RECT& inner, const RECT& outer) {
    if (IsRectEmptyValue(inner)) return true;
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A failed ASSERT only leaves this function, so the caller has to wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop the test as well.
void CheckInvariants(const std::vector<HWND>& everMade) {
    for (WindowRecord* w : Wm().live) {
        WindowRecord* top = TopLevelOf(w);
        const RECT surface{0, 0, top->surface->width, top->surface->height};
        // Both clips are in the coordinates of the top-level's surface, for children too, so they
        // are held against its bounds from 0,0.
        ASSERT_TRUE(Inside(w->dc.clip, surface));
        ASSERT_TRUE(Inside(w->windowDc.clip, surface));
        if (w->parent) {
            ASSERT_TRUE(Inside(w->dc.clip, VisibleClientInSurface(w->parent)));
        }
        // A child draws into its top-level's surface. When that surface is replaced, as a resize
        // may do, every context below it must follow.
        ASSERT_EQ(w->dc.surface, top->surface.get());
    }
    for (HWND h : everMade) {
        if (!IsWindow(h)) {
            // A dead handle fails; nothing reads freed memory (ASan would tell).
            RECT r;
            ASSERT_FALSE(GetClientRect(h, &r));
            ASSERT_EQ(SendMessageW(h, WM_USER, 0, 0), 0);
        }
    }
}

TEST_F(WindowStressTest, RandomOperationsKeepTheInvariants) {
    // Half the messages a procedure sees may destroy a random window: re-entry included.
    static std::mt19937* rng = nullptr;
    // The hook captures nothing, so these two statics hand it the generator and window list of the
    // current seed.
    static std::vector<HWND>* made = nullptr;
    RecHook() = [](HWND hwnd, UINT msg, WPARAM, LPARAM, bool*) -> LRESULT {
        // One press in four destroys a random window, which may be the very one handling the
        // message or one of its ancestors. The draws come from the same generator as the steps, so
        // they are part of the seed's sequence.
        if (msg == WM_LBUTTONDOWN && made && !made->empty() && (*rng)() % 4 == 0) {
            DestroyWindow((*made)[(*rng)() % made->size()]);
        }
        if (msg == WM_KEYDOWN && (*rng)() % 3 == 0) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    };
    // A fixed seed gives the same numbers on each run, so the seed and step in a failure message
    // are enough to repeat it with the same build.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 r(seed);
        std::vector<HWND> all;
        rng = &r;
        made = &all;
        // Handles are never taken out of the list, so this often returns a dead one, and null
        // before the first window is made. The operations below must cope with both.
        auto pick = [&]() -> HWND { return all.empty() ? nullptr : all[r() % all.size()]; };
        for (int step = 0; step < 300; ++step) {
            // x runs from -30 to 269 and y from -30 to 349, so places beyond the edges of the 240
            // x 320 screen come up too. The cast comes before the subtraction, which would wrap in
            // unsigned arithmetic.
            const int x = static_cast<int>(r() % 300) - 30, y = static_cast<int>(r() % 380) - 30;
            const int w = static_cast<int>(r() % 200), h = static_cast<int>(r() % 200);
            switch (r() % 12) {
                case 0:
                    all.push_back(MakeTop((r() % 2 ? WS_VISIBLE : 0) | (r() % 2 ? WS_VSCROLL : 0),
                                          {x, y, x + w, y + h}, r() % 2 ? pick() : nullptr));
                    break;
                case 1:
                case 2:
                    // Two case labels make children be tried twice as often as top-levels. Here
                    // alone the picked handle must be live before it is used.
                    if (HWND p = pick(); IsWindow(p)) {
                        all.push_back(MakeChild(p, {x / 2, y / 2, x / 2 + w, y / 2 + h},
                                                static_cast<int>(r() % 5),
                                                WS_CHILD | (r() % 3 ? WS_VISIBLE : 0) |
                                                    (r() % 4 ? 0 : WS_VSCROLL | WS_BORDER)));
                    }
                    break;
                case 3:
                    DestroyWindow(pick());
                    break;
                case 4:
                    ShowWindow(pick(), r() % 2 ? SW_SHOW : SW_HIDE);
                    break;
                case 5:
                    MoveWindow(pick(), x, y, w, h, r() % 2);
                    break;
                case 6: {
                    HDC dc = r() % 2 ? GetDC(pick()) : GetWindowDC(pick());
                    // Starts 50 pixels further left and up than the outline below, so drawing at
                    // negative coordinates has to be clipped.
                    RECT fill{x - 50, y - 50, x + w, y + h};
                    FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                    Rectangle(dc, x, y, x + w, y + h);
                    break;
                }
                case 7:
                    InjectMouseButton(true, x, y);
                    break;
                case 8:
                    // Presses and releases are drawn independently, so a release without a press,
                    // or two presses in a row, can occur.
                    InjectMouseButton(false, x, y);
                    break;
                case 9:
                    InjectMouseMove(x, y);
                    break;
                case 10:
                    InjectKey(VK_DOWN, r() % 2);
                    break;
                case 11: {
                    // The range ends at 0 to 49 while the position goes up to 59, so positions
                    // past the end are asked for as well.
                    SCROLLINFO si{sizeof si,
                                  SIF_ALL,
                                  0,
                                  static_cast<int>(r() % 50),
                                  static_cast<UINT>(r() % 10),
                                  static_cast<int>(r() % 60),
                                  0};
                    SetScrollInfo(pick(), SB_VERT, &si, TRUE);
                    break;
                }
            }
            // Pumping only at each seventh step lets input pile up, so that windows can die
            // between an event and its dispatch.
            if (step % 7 == 0) Pump();
            ComposeScreen();
            ASSERT_NO_FATAL_FAILURE(CheckInvariants(all)) << "seed " << seed << " step " << step;
        }
        Pump();
        // A window still wanting paint after the pump would mean that the loop can't come to rest.
        EXPECT_EQ(NextWindowToPaint(), nullptr) << "seed " << seed;
        while (!Wm().topLevels.empty()) DestroyWindow(Wm().topLevels.back()->handle);
        Pump();
        CollectGraveyard();
        // The list and generator die with this round, and the hook tests this pointer before it
        // uses either.
        made = nullptr;
    }
}

}  // namespace
