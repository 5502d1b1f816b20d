// The composed screen: every visible top-level surface copied in z-order (bottom first) onto
// one screen image, presented to the backend when the loop goes idle and something changed.
#include "platform/window/internal/compose.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/internal/gdi_objects.h"
#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/window/internal/window_record.h"

namespace {

constexpr std::uint32_t kDesktopPixel = 0x00000000;

Surface& Screen() {
    static Surface s;
    return s;
}

PixelTarget TargetOf(Surface& s) {
    return PixelTarget{s.pixels.data(), s.width, s.height, s.width};
}

// The target may differ in size from the layer's screen for a moment (a backend's window resized
// before the layer has heard of it): windows are clipped to it and what none covers is desktop.
void ComposeInto(const PixelTarget& screen) {
    WindowManager& wm = Wm();
    // Windows under one that covers the whole screen cannot show; start from it.
    const RECT all{0, 0, screen.width, screen.height};
    std::size_t first = 0;
    bool covered = false;
    for (std::size_t i = wm.topLevels.size(); i-- > 0;) {
        const WindowRecord* t = wm.topLevels[i];
        if (t->visible && t->surface && t->rect.left <= 0 && t->rect.top <= 0 &&
            t->rect.right >= all.right && t->rect.bottom >= all.bottom) {
            first = i;
            covered = true;
            break;
        }
    }
    if (!covered) {
        for (int y = 0; y < screen.height; ++y)
            std::fill_n(screen.Row(y), screen.width, kDesktopPixel);
    }
    for (std::size_t i = first; i < wm.topLevels.size(); ++i) {
        WindowRecord* t = wm.topLevels[i];
        if (!t->visible || !t->surface) continue;
        const RECT on = IntersectRects(t->rect, RECT{0, 0, screen.width, screen.height});
        if (IsRectEmptyValue(on)) continue;
        const Surface& s = *t->surface;
        const int width = on.right - on.left;
        for (int y = on.top; y < on.bottom; ++y) {
            const int sy = y - t->rect.top;
            if (sy >= s.height) break;
            const int sx = on.left - t->rect.left;
            const int n = std::min(width, s.width - sx);
            if (n > 0)
                std::memcpy(screen.Row(y) + on.left, s.Row(sy) + sx, n * sizeof(std::uint32_t));
        }
    }
}

}  // namespace

const Surface& ComposeScreen() {
    Surface& screen = Screen();
    const DisplayState& d = Display();
    if (screen.width != d.widthPx || screen.height != d.heightPx) {
        screen.Resize(d.widthPx, d.heightPx);
    }
    ComposeInto(TargetOf(screen));
    return screen;
}

void PresentIfChanged() {
    DisplayState& d = Display();
    if (d.presentedGeneration == d.drawGeneration) return;
    d.presentedGeneration = d.drawGeneration;
    ScreenBackend* backend = GetScreenBackend();
    PixelTarget lent;
    if (backend->LendPicture(&lent) && lent.pixels && lent.width > 0 && lent.height > 0) {
        ComposeInto(lent);
        backend->PresentLent(RECT{0, 0, lent.width, lent.height});
        return;
    }
    const Surface& s = ComposeScreen();
    backend->Present(s, RECT{0, 0, s.width, s.height});
}
