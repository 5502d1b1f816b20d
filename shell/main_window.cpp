// The main window procedure: creation and shut-down of the program's one window.
#include "shell/main_window.h"

#include "platform/api.h"
#include "shell/app_state.h"
#include "shell/settings.h"

LRESULT MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        gApp.MainWindow = window;
        return 0;
    case WM_DESTROY:
        ShutDown();
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
