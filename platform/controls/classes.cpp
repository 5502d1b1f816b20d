// The table of built-in window classes. Each control keeps a pointer to its state record in
// the first window extra slot, so every class reserves one.
#include "platform/controls/classes.h"

#include "platform/commandbar/tooltip.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/internal/system_classes.h"
#include "platform/menus/menu_popup.h"
#include "platform/window.h"

namespace {

struct SystemClass {
    const WCHAR* name;
    WNDPROC proc;
    UINT style;
};

// CS_PARENTDC is left out: every control here draws through its own context.
constexpr SystemClass kSystemClasses[] = {
    {kStaticClass, StaticProc, 0},
    {kButtonClass, ButtonProc, CS_DBLCLKS},
    {kEditClass, EditProc, CS_DBLCLKS},
    {kListBoxClass, ListBoxProc, CS_DBLCLKS},
    {CMDBAR_CLASSNAME, CommandBarProc, 0},
    {kMenuPopupClass, MenuPopupProc, 0},  // drop-downs are top-level windows of their own
    {kToolTipClass, ToolTipProc, 0},
};

}  // namespace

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
    }
}
