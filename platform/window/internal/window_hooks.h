// Where the window manager hands work to the parts built on it (the controls, menus and the
// command bar) without knowing them. Win32's window manager does these itself; here each part
// installs its function once, and the window manager calls it when one is installed. Owned by
// platform/window/hooks.cpp. ResetPlatform keeps them, as it keeps the classes they go with.
#pragma once

#include "platform/types.h"

// Registers the built-in classes. Run before every class lookup, so after the first call it
// must do nothing. Installed by the built-in class table as the program loads
// (platform/ui/classes.cpp).
void SetBuiltInClassRegistrar(void (*registrar)());
// Ends the mode being run (a menu being tracked) when WM_CANCELMODE reaches DefWindowProcW.
void SetCancelModeHandler(void (*handler)());
// Opens a menu bar among topLevel's children by a key (VK_F10 or a letter) when SC_KEYMENU
// reaches DefWindowProcW of a window in topLevel.
void SetKeyMenuHandler(void (*handler)(HWND topLevel, UINT vk));
// Told that hwnd's size changed, just before hwnd hears WM_SIZE, so children that follow its
// width (the command bar) are in place when it lays itself out.
void SetSizeChangedHandler(void (*handler)(HWND hwnd));

// The window manager's side: each does nothing while its function is not installed.
void RegisterBuiltInClasses();
void RunCancelMode();
void RunKeyMenu(HWND topLevel, UINT vk);
void RunSizeChanged(HWND hwnd);
