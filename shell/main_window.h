// The main window: its procedure, and the reader view it holds in the client area below the
// command bar, less the gutter. The procedure decodes messages and hands the work to the
// helpers declared here and to the reader view's operations.
#pragma once

#include "platform/types.h"
#include "reader/scroll.h"  // RedrawView
#include "resources/ids.h"

// Any sender may end the program this way, settings saved.
constexpr UINT kCloseProgramMessage = MSG_CLOSE_PROGRAM;

// The window procedure registered for the main window class.
LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// From WM_CREATE: makes gApp.View on the window's own device context, loads article
// gApp.Lesson into it ("Resource not found" when it is missing), lays it out and puts TopRow at
// gApp.LastPosition. Without memory for the view the window lives on without one.
void CreateReaderView(HWND window);

// From WM_SIZE: records the dialog size and fits the view to the new client size (lParam's
// low and high words), laying the document out again.
void ResizeReaderView(HWND window, LPARAM lParam);
