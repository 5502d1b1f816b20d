// The table of built-in window classes. Each control keeps a pointer to its state record in
// the first window extra slot, so every class reserves one. The window manager learns of the
// table as the program loads, and registers it before its first class lookup.
#include "platform/ui/internal/classes.h"

#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/ui/internal/menu_popup.h"
#include "platform/ui/internal/tooltip.h"
#include "platform/window.h"
#include "platform/window/internal/window_hooks.h"

namespace {

struct SystemClass {
    const WCHAR* name;
    WNDPROC proc;
    UINT style;
    void (*hook)();  // what the class's part hands the window manager, or null
};

// CS_PARENTDC is left out: every control here draws through its own context.
constexpr SystemClass kSystemClasses[] = {
    {kStaticClass, StaticProc, 0, nullptr},
    {kButtonClass, ButtonProc, CS_DBLCLKS, nullptr},
    {kEditClass, EditProc, CS_DBLCLKS, nullptr},
    {kListBoxClass, ListBoxProc, CS_DBLCLKS, nullptr},
    {CMDBAR_CLASSNAME, CommandBarProc, 0, HookCommandBarIntoWindowManager},
    // Drop-downs are top-level windows of their own.
    {kMenuPopupClass, MenuPopupProc, 0, HookMenusIntoWindowManager},
    {kToolTipClass, ToolTipProc, 0, nullptr},
};

// Runs as the program loads, before main and before any window exists.
const bool kTableInstalled = (SetBuiltInClassRegistrar(RegisterSystemClasses), true);

}  // namespace

// Nothing calls this: platform/CMakeLists.txt has the linker look for it, which keeps this file
// (and the installation above) in every program that links the controls, even one that only
// names a built-in class.
extern "C" void PlatformBuiltInClassTable() {}

void RegisterSystemClasses() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    for (const SystemClass& c : kSystemClasses) {
        WNDCLASSW wc{};
        wc.style = c.style | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = sizeof(void*);
        wc.hbrBackground = nullptr;  // each control paints its whole client area
        wc.lpszClassName = c.name;
        RegisterClassW(&wc);
        if (c.hook) c.hook();
    }
}
