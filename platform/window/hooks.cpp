// The functions the parts above the window manager installed for it
// (platform/window/internal/window_hooks.h).
#include "platform/window/internal/window_hooks.h"

namespace {

// Plain pointers, constant-initialised: the controls install theirs while the program loads,
// before any other static initialiser could look a class up.
void (*gRegistrar)() = nullptr;
void (*gCancelMode)() = nullptr;
void (*gKeyMenu)(HWND, UINT) = nullptr;
void (*gSizeChanged)(HWND) = nullptr;

}  // namespace

void SetBuiltInClassRegistrar(void (*registrar)()) {
    gRegistrar = registrar;
}

void SetCancelModeHandler(void (*handler)()) {
    gCancelMode = handler;
}

void SetKeyMenuHandler(void (*handler)(HWND topLevel, UINT vk)) {
    gKeyMenu = handler;
}

void SetSizeChangedHandler(void (*handler)(HWND hwnd)) {
    gSizeChanged = handler;
}

void RegisterBuiltInClasses() {
    if (gRegistrar) gRegistrar();
}

void RunCancelMode() {
    if (gCancelMode) gCancelMode();
}

void RunKeyMenu(HWND topLevel, UINT vk) {
    if (gKeyMenu) gKeyMenu(topLevel, vk);
}

void RunSizeChanged(HWND hwnd) {
    if (gSizeChanged) gSizeChanged(hwnd);
}
