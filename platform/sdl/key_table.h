// The one table from SDL's key codes to Win32 virtual-key codes.
#pragma once

#include "platform/types.h"

// Gives the virtual-key code for an SDL key code (SDL_Keycode), or 0 for keys the program
// never sees.
UINT VirtualKeyFromSdl(int sdlKeycode);
