// The screen as the code below the window manager sees it: its size in pixels, the backend that
// shows it, and a generation counter that every visible change bumps, so the loop composes and
// presents only when something changed. Owned by platform/system/display.cpp; GDI, the window
// manager and the compositor include it, and it includes nothing of theirs.
#pragma once

class ScreenBackend;

struct DisplayState {
    int widthPx = 240;
    int heightPx = 320;
    unsigned long long drawGeneration = 1;  // bumped by every change the screen must show
    unsigned long long presentedGeneration = 0;
    ScreenBackend* backend = nullptr;  // installed by SetScreenBackend; null: the built-in one
};

DisplayState& Display();

// Marks the screen as changed.
inline void MarkScreenChanged() {
    ++Display().drawGeneration;
}

// The scale of what the layer draws itself (ui_scale.h): 1 on a handheld-sized 96 dpi screen;
// the screen's dpi / 96 rounded, or its short side / 400 (1080 x 1920 gives 2), whichever is
// larger. GetSystemMetrics scales the scroll bar by it.
int UiScale();
constexpr int kMaxUiScale = 8;
