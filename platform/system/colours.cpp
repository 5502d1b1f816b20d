// GetSysColor: the handheld's system colours, the fixed palette it starts with unless a program
// sets others through SetSysColors (platform/window/sys_colors.cpp).
#include <array>

#include "platform/system/internal/sys_colours.h"
#include "platform/window.h"

namespace {

// COLOR_INFOBK counts as the highest index, so the table covers 0 to COLOR_INFOBK inclusive.
constexpr int kSysColourCount = COLOR_INFOBK + 1;

constexpr COLORREF StartColour(int index) {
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
        case COLOR_SCROLLBAR:
            return RGB(224, 224, 224);  // the scroll bar's track
        default:
            return RGB(192, 192, 192);  // button face, borders, workspace
    }
}

std::array<COLORREF, kSysColourCount> StartColours() {
    std::array<COLORREF, kSysColourCount> table{};
    for (int i = 0; i < kSysColourCount; ++i) table[i] = StartColour(i);
    return table;
}

// The table is built from the starting palette on the first call, so a caller running during
// static initialisation still finds it filled. It is returned by reference: a write through it
// changes what GetSysColor gives next.
std::array<COLORREF, kSysColourCount>& Colours() {
    static std::array<COLORREF, kSysColourCount> table = StartColours();
    return table;
}

}  // namespace

DWORD GetSysColor(int index) {
    // An index outside the table gets StartColour's answer, normally the 192 grey of its default
    // case, and the array is not read out of bounds.
    if (index < 0 || index >= kSysColourCount) return StartColour(index);
    return Colours()[index];
}

bool StoreSysColour(int index, COLORREF colour) {
    if (index < 0 || index >= kSysColourCount) return false;
    // Only the low 24 bits are kept: 0xFF102030 is stored as 0x00102030.
    Colours()[index] = colour & 0x00FFFFFF;
    return true;
}

void ResetSysColours() {
    // Replaces the whole table, so every colour stored since the start is lost.
    Colours() = StartColours();
}
