// Returning the window layer to its state at start-up, for test fixtures and drivers that run
// several sessions in one process.
#pragma once

// Destroys every window (each hears WM_DESTROY as usual), frees their records, and clears
// the queue, the quit request, focus, activation, capture, scroll-bar tracking and the mouse
// and key state; drops every timer and watched descriptor and restores the steady clock; puts
// back the built-in screen backend, a 240x320 screen and the starting system colours.
// Registered classes stay, and so do the table generations, so a handle from before the reset
// names nothing after it. Not for use from inside a window procedure.
void ResetPlatform();

// Frees the records of destroyed windows, which wait for the next outer loop: a program may end
// without running one (a message box open while its main window was created, and the program
// closed meanwhile). For the drivers, once the program's entry has returned.
void FreeDestroyedWindows();
