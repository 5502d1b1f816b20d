// GetSystemMetrics: the handheld's fixed sizes, and the screen's, which follow the display.
#include <algorithm>

#include "platform/screen_backend.h"
#include "platform/system/internal/display.h"
#include "platform/window.h"

namespace {

// The handheld's thin scroll bar: its width, the height of its arrows and the thumb's least
// length. It grows with the layer's drawing scale, as the menus and controls do, so a bar
// stays big enough to hit on a high-DPI screen.
constexpr int kScrollBarPx = 13;

}  // namespace

UINT GetDpiForSystem() {
    const int dpi = GetScreenBackend()->Dpi();
    return static_cast<UINT>(std::max(dpi, 96 * UiScale()));
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return Display().widthPx;
        case SM_CYSCREEN:
            return Display().heightPx;
        case SM_CXVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB:
            return kScrollBarPx * UiScale();
        case SM_CYCAPTION:
            return 24;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME:
            return 1;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return 2;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CYMENU:
            return 24;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        default:
            return 0;
    }
}
