// The program's start and end: the entry called by each executable's main(), the start-up that
// hands over to a running copy or creates the main window, and the message loop.
#pragma once

#include "platform/types.h"
#include "state/program_title.h"

// The window class name and the main window's title; a running copy is found by both.
inline constexpr const WCHAR* kMainWindowClass = kProgramTitle;

// Zeroes gApp, reads the gutter, starts up and runs the message loop. Gives the exit code: the
// wParam of the message that ended the loop (0 in every normal end), or 0 at once when another
// copy runs or no window could be made.
int ProgramMain(HINSTANCE instance, int showCommand);

// Hands over to a running copy (and gives null), or loads the settings, registers the class and
// creates and shows the main window. Null also when CreateWindowExW gives no window.
HWND InitInstance(int showCommand);

// Dispatches until GetMessageW gives 0 (WM_QUIT) or fails; gives the last message's wParam.
int RunMessageLoop();
