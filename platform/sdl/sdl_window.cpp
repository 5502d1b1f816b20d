// The real window: made at the size the program gives, fitted by the program's rule, its
// drawable size and scale read back, and where it is reported.
#include <SDL.h>

#include "platform/sdl/internal/sdl_backend.h"
#include "platform/user_folders.h"

namespace sdlscreen {
namespace {

// Frame the desktop adds around a window when it cannot say yet (before the window is shown).
constexpr int kGuessedTitlePx = 32;
constexpr int kGuessedBorderPx = 4;

}  // namespace

bool SdlScreen::Open(const WindowPlacement& first, FitWindowFn fit) {
    // Hidden until the first Present, which gives it its title, icon and picture: the desktop
    // never shows an empty or untitled window.
    const int display = first.display < SDL_GetNumVideoDisplays() ? first.display : 0;
    window_ = SDL_CreateWindow(ProgramTitle(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                               SDL_WINDOWPOS_CENTERED_DISPLAY(display), first.width, first.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) return false;
    fit_ = fit;
    if (fit != nullptr) FitIntoDisplay(first.width, first.height, fit);
    if (!StartWaiting()) return false;
    SDL_StartTextInput();
    ReadDrawableSize();
    NotePlacement();
    return true;
}

// The program's fit gets the display's usable area less the window's frame; a window it changes
// is placed inside that area.
void SdlScreen::FitIntoDisplay(int width, int height, FitWindowFn fit) {
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        top = kGuessedTitlePx;
        left = right = bottom = kGuessedBorderPx;
    }
    const int areaW = usable.w - left - right;
    const int areaH = usable.h - top - bottom;
    int w = width;
    int h = height;
    fit(&w, &h, areaW, areaH);
    if (w == width && h == height) return;
    SDL_SetWindowSize(window_, w, h);
    SDL_SetWindowPosition(window_, usable.x + left + (areaW - w) / 2,
                          usable.y + top + (areaH - h) / 2);
}

// A hidden window has no frame yet, so the fit at start counted none; the desktop names it only
// after the window is shown (SDL reads it from the events). The first time it is known, a
// window that it pushes past the usable area (the bottom of the scroll bar off the screen) is
// fitted again.
void SdlScreen::FitOnceFramed() {
    if (!shown_ || fit_ == nullptr || gDisplayLost) return;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
        (top == 0 && left == 0 && bottom == 0 && right == 0)) {
        return;  // no frame (yet, or no window manager)
    }
    const FitWindowFn fit = fit_;
    fit_ = nullptr;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    FitIntoDisplay(w, h, fit);
}

void SdlScreen::ReadDrawableSize() {
    int w = 0;
    int h = 0;
    int pointsW = 0;
    int pointsH = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    drawableWidth_ = w;
    drawableHeight_ = h;
    scaleX_ = pointsW > 0 ? static_cast<float>(w) / pointsW : 1.0f;
    scaleY_ = pointsH > 0 ? static_cast<float>(h) / pointsH : 1.0f;
    dpi_ = static_cast<int>(kBaseDpi * scaleY_ + 0.5f);
}

// SDL keeps the size and position it last heard of itself, so asking costs no round trip.
void SdlScreen::NotePlacement() const {
    if (gDisplayLost) return;
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
    placement_.display = SDL_GetWindowDisplayIndex(window_);
}

bool SdlScreen::ReportPlacement(WindowPlacement* placement) const {
    NotePlacement();
    *placement = placement_;
    return placement_.width > 0 && placement_.height > 0;
}

}  // namespace sdlscreen
