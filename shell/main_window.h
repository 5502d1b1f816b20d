// The main window: its procedure, and the reader view it holds below the command bar.
// The procedure decodes messages and hands the work to the helpers declared here.
#pragma once

#include "platform/types.h"

// The window procedure registered for the main window class.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
