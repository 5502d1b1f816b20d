// Presenting: the composed screen into the window's own surface (lent to the layer where its
// pixel form is the layer's), the first show, the title and the icon the desktop shows.

// The screen is a 32-bit picture composed by the layer, so it goes straight into the window's
// own surface (shared memory on X11): no renderer, hence no OpenGL and its threads and start-up.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/resources.h"
#include "platform/sdl/internal/sdl_backend.h"
#include "platform/unicode.h"
#include "platform/window.h"

namespace sdlscreen {

void SdlScreen::ShowFirstTime() {
    if (shown_) return;
    SyncTitle();
    SDL_ShowWindow(window_);
    shown_ = true;
}

void SdlScreen::SendToScreen(SDL_Surface* target, RECT area) {
    if (area.left < 0) area.left = 0;
    if (area.top < 0) area.top = 0;
    area.right = std::min(area.right, target->w);
    area.bottom = std::min(area.bottom, target->h);
    if (area.right > area.left && area.bottom > area.top) {
        const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
        SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    }
    SyncTitle();
}

// On an X display of depth 24 the window surface is 0x00RRGGBB in shared memory, the layer's own
// form: the screen is composed into it and no copy of the screen is kept besides.
bool SdlScreen::LendPicture(PixelTarget* target) {
    if (gDisplayLost) return false;
    if (surface_ != nullptr) {
        // A size SDL has taken that its resize event has not brought yet: the surface lent is
        // about to be made anew.
        int w = 0;
        int h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        if (w != surface_->w || h != surface_->h) ReclaimLentPicture();
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888 ||
        surface->pitch % 4 != 0 || SDL_MUSTLOCK(surface)) {
        return false;
    }
    surface_ = surface;
    *target = PixelTarget{static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h,
                          surface->pitch / 4};
    return true;
}

void SdlScreen::PresentLent(const RECT& dirty) {
    if (gDisplayLost || surface_ == nullptr) return;
    ShowFirstTime();  // the picture is in place before the window first shows
    SendToScreen(surface_, dirty);
}

void SdlScreen::Present(const Surface& composed, const RECT& dirty) {
    if (gDisplayLost) return;
    if (composed.width <= 0 || composed.height <= 0) return;
    ShowFirstTime();
    // SDL makes the window surface anew after a resize; a new one holds nothing of ours yet.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) return;
    RECT area = dirty;
    if (target != surface_) {
        surface_ = target;
        SDL_FillRect(target, nullptr, 0);
        area = {0, 0, target->w, target->h};
    }
    if (area.left < 0) area.left = 0;
    if (area.top < 0) area.top = 0;
    area.right = std::min({area.right, composed.width, target->w});
    area.bottom = std::min({area.bottom, composed.height, target->h});
    if (area.right > area.left && area.bottom > area.top) {
        const std::uint32_t* from = composed.Row(area.top) + area.left;
        auto* to =
            static_cast<std::uint8_t*>(target->pixels) + area.top * target->pitch + area.left * 4;
        // Another pixel form (a 16-bit display, a GPU-backed surface): SDL converts.
        SDL_ConvertPixels(area.right - area.left, area.bottom - area.top, SDL_PIXELFORMAT_RGB888,
                          from, composed.width * 4, target->format->format, to, target->pitch);
    }
    SendToScreen(target, area);
}

// Only SDL_GetWindowSurface makes a new surface after a resize (and frees the old one, which a
// window may still be drawn into); updating fails harmlessly on a surface a resize has ended,
// and the present that follows the resize shows the new one.
void SdlScreen::ShowSurface() {
    if (surface_ != nullptr) SDL_UpdateWindowSurface(window_);
}

void SdlScreen::SyncTitle() {
    HWND main = GetMainWindow();
    if (main == nullptr) return;
    WCHAR text[256];
    const int length = GetWindowTextW(main, text, 256);
    std::string title = Utf8FromUtf16(text, length > 0 ? length : 0);
    if (title != title_) {
        title_ = title;
        SDL_SetWindowTitle(window_, title_.c_str());
    }
    SyncIcon(main);
}

// The desktop shows the main window's class icon, as the taskbar does on Win32.
void SdlScreen::SyncIcon(HWND main) {
    WCHAR name[256];
    WNDCLASSW wc{};
    if (GetClassNameW(main, name, 256) == 0 || !GetClassInfoW(nullptr, name, &wc)) return;
    if (wc.hIcon == icon_) return;
    icon_ = wc.hIcon;
    IconPixels px;
    if (!GetIconPixels(icon_, 64, &px)) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        px.argb.data(), px.width, px.height, 32, px.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace sdlscreen
