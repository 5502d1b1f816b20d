// The display taken away from under the program (the X connection broken, the window destroyed
// from outside): noticed inside Xlib, acted on by the loop (see sdl_display_loss.cpp).
#pragma once

#include <SDL.h>

namespace sdlscreen {

// Set from inside Xlib when the X connection breaks (the session ended, the server went away)
// or the window is destroyed from outside: the loop then closes the program as the close box
// does, and SDL is not called again. Nothing is queued in SDL from here: on X11 the program
// never blocks inside SDL (see WaitPolling), and a queued event would make SDL write a wake-up
// on its second connection, whose broken pipe Xlib would answer with exit(1).
extern volatile bool gDisplayLost;

// Gives the X connection's descriptor for the loop to wait on, or -1 when the window is not on
// X11 or the loss cannot be watched (SDL's own wait is used then).
int WatchDisplayLoss(SDL_Window* window);

}  // namespace sdlscreen
