// Zoom steps over Choose Font's size list and the points switch, both on the one reader view.
#include "shell/view_options.h"

#include <cstdlib>
#include <iterator>

#include "content/style_font.h"
#include "dialogs/font_dialog.h"
#include "platform/api.h"
#include "reader/article_view.h"
#include "reader/paint.h"
#include "reader/scroll.h"
#include "state/app_state.h"

int ZoomedFontSize(int size, int defaultPx, int step) {
    if (step == 0) return 0;
    // A negative size is a character height; its magnitude is near enough for choosing a step.
    const int current = size != 0 ? std::abs(size) : defaultPx;
    int next = size;
    if (step > 0) {
        for (auto it = std::rbegin(FixedSizes); it != std::rend(FixedSizes); ++it) {
            if (*it > current) next = *it;
        }
    } else {
        for (const int v : FixedSizes) {
            if (v < current) next = v;
        }
    }
    return next;
}

void ZoomFont(HWND window, int step) {
    const int size = ZoomedFontSize(gApp.Font.Size, DefaultFontHeightPx(), step);
    if (size == gApp.Font.Size) return;
    gApp.Font.Size = size;
    gApp.FontSizeReset = size == 0;
    if (gApp.View) {
        ApplyFontSettings(gApp.View, &gApp.Font);
        SyncScrollBar(window);
    }
}

void ZoomByWheel(HWND window, int delta) {
    static int pending = 0;  // the part of a notch not yet used
    pending += delta;
    while (pending >= WHEEL_DELTA) {
        pending -= WHEEL_DELTA;
        ZoomFont(window, +1);
    }
    while (pending <= -WHEEL_DELTA) {
        pending += WHEEL_DELTA;
        ZoomFont(window, -1);
    }
}

void TogglePoints(HWND window) {
    gApp.HidePoints = !gApp.HidePoints;
    RedrawView(window);
}
