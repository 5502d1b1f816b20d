// Event translation: SDL's keys, text, mouse and window events into the layer's input, and the
// close that follows the display's loss.
#include <SDL.h>

#include "platform/screen_backend.h"
#include "platform/sdl/internal/key_table.h"
#include "platform/sdl/internal/sdl_backend.h"
#include "platform/unicode.h"

namespace sdlscreen {
namespace {

constexpr int kWheelDelta = 120;  // one notch, as Win32 counts it

// Typed text arrives as UTF-8; the program takes it as one WM_CHAR per UTF-16 unit.
void InjectUtf8Text(const char* text) {
    for (char16_t unit : Utf16FromUtf8(text)) InjectChar(unit);
}

}  // namespace

void SdlScreen::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            InjectClose();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UINT vk = VirtualKeyFromSdl(e.key.keysym.sym);
            if (vk == 0) vk = VirtualKeyFromSdlScancode(e.key.keysym.scancode);
            if (vk == 0) break;
            // F1 becomes WM_HELP in the layer (TranslateMessage, DefWindowProcW), as for every
            // screen; sending one from here too opened help twice.
            InjectKey(vk, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_TEXTINPUT:
            InjectUtf8Text(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            mouseX_ = ToScreenX(e.button.x);
            mouseY_ = ToScreenY(e.button.y);
            InjectMouseButton(e.type == SDL_MOUSEBUTTONDOWN, mouseX_, mouseY_);
            break;
        case SDL_MOUSEMOTION:
            mouseX_ = ToScreenX(e.motion.x);
            mouseY_ = ToScreenY(e.motion.y);
            InjectMouseMove(mouseX_, mouseY_);
            break;
        case SDL_MOUSEWHEEL: {
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches != 0) InjectWheel(notches * kWheelDelta, mouseX_, mouseY_);
            break;
        }
        case SDL_WINDOWEVENT:
            NotePlacement();  // any window event may follow a move or a resize
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // The window surface is made anew at the next SDL_GetWindowSurface, and the
                    // old one freed: a window drawn into it takes its pixels back first.
                    ReclaimLentPicture();
                    ReadDrawableSize();
                    InjectResize(drawableWidth_, drawableHeight_);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    InjectClose();  // the window closed from outside, even where SDL_QUIT does not
                                    // follow
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    ShowSurface();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    // The pointer is over no window of ours: a tooltip waiting on it must not stay.
                    // A drag (button held) keeps its last point instead.
                    if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
                        InjectMouseMove(-1, -1);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool SdlScreen::HandlePending() {
    bool any = false;
    SDL_Event e;
    while (!gDisplayLost && SDL_PollEvent(&e) == 1) {
        HandleEvent(e);
        any = true;
    }
    if (gDisplayLost && !displayClosed_) {
        displayClosed_ = true;
        InjectClose();
        return true;
    }
    FitOnceFramed();
    return any;
}

}  // namespace sdlscreen
