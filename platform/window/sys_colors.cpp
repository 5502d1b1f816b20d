// SetSysColors: new system colours for every window, as Win32 hands them out: each top-level
// window hears WM_SYSCOLORCHANGE and is drawn again whole, frames and children included.
#include <vector>

#include "platform/system/internal/sys_colours.h"
#include "platform/window.h"
#include "platform/window/internal/window_record.h"

BOOL SetSysColors(int count, const int* elements, const COLORREF* values) {
    if (count < 0 || (count > 0 && (!elements || !values))) return FALSE;
    bool known = true;
    for (int i = 0; i < count; ++i) known = StoreSysColour(elements[i], values[i]) && known;
    // A copy: a procedure may create or destroy windows while it hears the change.
    std::vector<HWND> tops;
    for (const WindowRecord* t : Wm().topLevels) tops.push_back(t->handle);
    for (HWND top : tops) {
        SendMessageW(top, WM_SYSCOLORCHANGE, 0, 0);
        RedrawWindow(top, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    }
    return known ? TRUE : FALSE;
}
