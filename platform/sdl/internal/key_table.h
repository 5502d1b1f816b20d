// The one table from SDL's key codes to Win32 virtual-key codes.
#pragma once

#include "platform/types.h"

// Gives the virtual-key code for an SDL key code (SDL_Keycode), or 0 for keys the program
// never sees.
UINT VirtualKeyFromSdl(int sdlKeycode);
// The letter and digit keys by their place on the keyboard: a layout of another script (Hebrew)
// gives those keys codes of its own letters, yet Ctrl+C must still be VK 'C', as Win32 keeps the
// virtual keys of the keys' places. 0 for other keys.
UINT VirtualKeyFromSdlScancode(int sdlScancode);
