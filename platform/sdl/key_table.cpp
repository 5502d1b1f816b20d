// SDL key codes to Win32 virtual-key codes. Letters and digits map to their upper-case ASCII
// codes, as Win32 does; everything else goes through the table.
#include "platform/sdl/internal/key_table.h"

#include <SDL.h>

#include "platform/messages.h"

namespace {

// Translates SDL key codes and scancodes into Win32 virtual-key codes. Key codes in the letter,
// digit and function-key ranges are converted by offset, and others are looked up in a linear
// table. The event handler asks by key code first and turns to the scancode only when that gives
// 0, so the layout's own Latin letters win over key positions.
struct KeyPair {
    SDL_Keycode sdl;
    UINT vk;
};

// Several SDL keys may share one virtual key: left and right Shift both give VK_SHIFT, and keypad
// 8 gives VK_UP like the arrow. The first entry matching an SDL code wins.
constexpr KeyPair kKeys[] = {
    {SDLK_UP, VK_UP},           {SDLK_DOWN, VK_DOWN},
    {SDLK_LEFT, VK_LEFT},       {SDLK_RIGHT, VK_RIGHT},
    {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_HOME, VK_HOME},       {SDLK_END, VK_END},
    {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_TAB, VK_TAB},
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_DELETE, VK_DELETE},
    {SDLK_SPACE, VK_SPACE},     {SDLK_INSERT, VK_INSERT},
    {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},       {SDLK_RALT, VK_MENU},
    {SDLK_F1, VK_F1},           {SDLK_KP_8, VK_UP},
    {SDLK_KP_2, VK_DOWN},       {SDLK_KP_4, VK_LEFT},
    {SDLK_KP_6, VK_RIGHT},      {SDLK_KP_9, VK_PRIOR},
    {SDLK_KP_3, VK_NEXT},       {SDLK_KP_7, VK_HOME},
    {SDLK_KP_1, VK_END},        {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_PLUS, VK_OEM_PLUS},   {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_COMMA, VK_OEM_COMMA}, {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_KP_PLUS, VK_ADD},     {SDLK_KP_MINUS, VK_SUBTRACT},
};

}  // namespace

UINT VirtualKeyFromSdl(int sdlKeycode) {
    // Offsets work because both sides run in ASCII order: SDLK_c is 2 past SDLK_a, giving 'A' + 2
    // = 'C'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return '0' + (sdlKeycode - SDLK_0);
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return VK_F1 + (sdlKeycode - SDLK_F1);
    for (const KeyPair& k : kKeys) {
        if (k.sdl == sdlKeycode) return k.vk;
    }
    return 0;
}

UINT VirtualKeyFromSdlScancode(int sdlScancode) {
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
        return 'A' + (sdlScancode - SDL_SCANCODE_A);
    }
    // Scancodes follow the keyboard row, where 0 comes after 9, so the range starts at 1 and 0
    // needs its own test below.
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9) {
        return '1' + (sdlScancode - SDL_SCANCODE_1);
    }
    if (sdlScancode == SDL_SCANCODE_0) return '0';
    return 0;
}
