// GetSysColor: the handheld's fixed palette of system colours.
#include "platform/window.h"

// Maps a system colour index to a constant RGB value, with no state or setting behind it; indexes
// that share a colour share a case.
DWORD GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
        case COLOR_CAPTIONTEXT:
        case COLOR_MENU:
            return RGB(255, 255, 255);
        case COLOR_WINDOWTEXT:
        case COLOR_WINDOWFRAME:
        case COLOR_MENUTEXT:
        case COLOR_BTNTEXT:
        case COLOR_3DDKSHADOW:
        case COLOR_INFOTEXT:
            return RGB(0, 0, 0);
        case COLOR_HIGHLIGHT:
        case COLOR_ACTIVECAPTION:
            return RGB(0, 0, 128);
        case COLOR_BTNSHADOW:
        case COLOR_GRAYTEXT:
        case COLOR_INACTIVECAPTION:
            return RGB(128, 128, 128);
        case COLOR_INFOBK:
            return RGB(255, 255, 225);
        case COLOR_3DLIGHT:
            return RGB(223, 223, 223);
        default:
            // An index not listed above gets this grey too, so the result never tells the caller
            // that an index was unknown.
            return RGB(192, 192, 192);  // scroll bar, button face, borders, workspace
    }
}
