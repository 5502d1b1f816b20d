// The composed screen: every visible top-level surface copied in z-order (bottom first) onto
// one screen image, presented to the backend when the loop goes idle and something changed.
#include "platform/window/internal/compose.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

// The only window on the screen, filling a lent picture of its size row for row: it can be
// drawn straight into that picture. Null while anything else shows (a dialog, a menu, a tip)
// or the sizes differ (a resize under way).
WindowRecord* SoleWindowFor(const PixelTarget& lent) {
    WindowRecord* sole = nullptr;
    for (WindowRecord* t : Wm().topLevels) {
        if (!t->visible || !t->surface) continue;
        if (sole != nullptr) return nullptr;
        sole = t;
    }
    if (sole == nullptr || lent.stride != lent.width) return nullptr;
    const Surface& s = *sole->surface;
    const RECT& r = sole->rect;
    if (r.left != 0 || r.top != 0 || r.right != lent.width || r.bottom != lent.height ||
        s.width != lent.width || s.height != lent.height) {
        return nullptr;
    }
    return sole;
}

// Gives every window drawn into a lent picture memory of its own again, holding what it drew.
void TakeBackLent() {
    for (WindowRecord* t : Wm().topLevels) {
        Surface* s = t->surface.get();
        if (s == nullptr || s->lent == nullptr) continue;
        const std::uint32_t* from = s->lent;
        s->pixels.assign(from, from + static_cast<std::size_t>(s->width) * s->height);
        s->lent = nullptr;
    }
    Display().takeBackLent = nullptr;
}

// The window's pixels move into the lent picture, which then is the window's memory: the screen
// needs no copy of its own, and later presents send only what was drawn.
void LendToSurface(Surface* s, const PixelTarget& lent) {
    TakeBackLent();  // another window, or an earlier picture
    std::memcpy(lent.pixels, s->pixels.data(), s->pixels.size() * sizeof(std::uint32_t));
    std::vector<std::uint32_t>().swap(s->pixels);
    s->lent = lent.pixels;
    Display().takeBackLent = TakeBackLent;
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
    RECT changed = d.changed;
    d.changed = RECT{0, 0, 0, 0};
    ScreenBackend* backend = GetScreenBackend();
    PixelTarget lent;
    if (backend->LendPicture(&lent) && lent.pixels && lent.width > 0 && lent.height > 0) {
        const RECT all{0, 0, lent.width, lent.height};
        if (WindowRecord* sole = SoleWindowFor(lent)) {
            if (sole->surface->lent != lent.pixels) {
                LendToSurface(sole->surface.get(), lent);
                changed = all;
            }
            changed = IntersectRects(changed, all);
            if (!IsRectEmptyValue(changed)) backend->PresentLent(changed);
            return;
        }
        TakeBackLent();  // the picture is composed from the windows again
        ComposeInto(lent);
        backend->PresentLent(all);
        return;
    }
    TakeBackLent();
    const Surface& s = ComposeScreen();
    backend->Present(s, RECT{0, 0, s.width, s.height});
}
