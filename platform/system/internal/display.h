// The screen as the code below the window manager sees it: its size in pixels, the backend that
// shows it, and a generation counter that every visible change bumps, so the loop composes and
// presents only when something changed. Owned by platform/system/display.cpp; GDI, the window
// manager and the compositor include it, and it includes nothing of theirs.
#pragma once

#include "platform/types.h"

class ScreenBackend;

struct DisplayState {
    int widthPx = 240;
    int heightPx = 320;
    unsigned long long drawGeneration = 1;  // bumped by every change the screen must show
    unsigned long long presentedGeneration = 0;
    // What changed since the last present, in the coordinates of the surfaces drawn on (the
    // screen's own where one window fills it at the origin); the whole screen for anything
    // else (windows moved, shown, hidden or restacked).
    RECT changed{0, 0, 0, 0};
    ScreenBackend* backend = nullptr;  // installed by SetScreenBackend; null: the built-in one
    // Set while a window draws straight into the backend's own picture: gives it memory of its
    // own again, before that picture goes away.
    void (*takeBackLent)() = nullptr;
};

DisplayState& Display();

constexpr LONG kWholeScreen = 1 << 30;

// Marks the screen as changed.
inline void MarkScreenChanged() {
    DisplayState& d = Display();
    ++d.drawGeneration;
    d.changed = RECT{0, 0, kWholeScreen, kWholeScreen};
}

// Marks one part of a surface as changed, where nothing outside it was.
inline void MarkScreenChangedIn(const RECT& r) {
    DisplayState& d = Display();
    ++d.drawGeneration;
    if (r.right <= r.left || r.bottom <= r.top) return;
    RECT& c = d.changed;
    if (c.right <= c.left || c.bottom <= c.top) {
        c = r;
        return;
    }
    c = RECT{c.left < r.left ? c.left : r.left, c.top < r.top ? c.top : r.top,
             c.right > r.right ? c.right : r.right, c.bottom > r.bottom ? c.bottom : r.bottom};
}

// The scale of what the layer draws itself (ui_scale.h): 1 on a handheld-sized 96 dpi screen;
// the screen's dpi / 96 rounded, or its short side / 400 (1080 x 1920 gives 2), whichever is
// larger. GetSystemMetrics scales the scroll bar by it.
int UiScale();
constexpr int kMaxUiScale = 8;
