// The program's colours, COLORREF values 0x00BBGGRR, named once for every subsystem: the light
// set it always had and a dark one for night reading, each with the system colours the layer's
// controls, menus, command bar and dialogs draw with.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kYellow = 0x0000FFFF;
constexpr COLORREF kWhite = 0x00FFFFFF;

struct Palette {
    COLORREF Ground;        // the page behind the reader's text and the outline's rows
    COLORREF Text;          // body text
    COLORREF Title;         // titles and headings
    COLORREF Rule;          // the rule between parts of an article
    COLORREF MatchText;     // the search match, and the current article in Choose Section
    COLORREF MatchGround;   //
    COLORREF BannerText;    // the title banner's text and fill
    COLORREF BannerGround;  //
    COLORREF BannerOuter;   // its frames, from the outside in
    COLORREF BannerMiddle;  //
    COLORREF BannerInner;   //
    COLORREF Link;          // the About box's web address
};

inline constexpr Palette kLightPalette{
    kWhite, kBlack, kBlue, kBlack, kBlue, kYellow, kRed, kYellow, kRed, kWhite, kBlue, kBlue,
};

// Light text on a near-black ground: body text 7:1 or more against its ground, everything
// else 4.5:1 or more (tests/shell/theme_test.cpp measures them).
inline constexpr Palette kDarkPalette{
    RGB(24, 24, 24),  RGB(232, 232, 232), RGB(138, 180, 248), RGB(150, 150, 150),
    RGB(0, 0, 110),   RGB(250, 220, 90),  RGB(255, 150, 130), RGB(40, 36, 20),
    RGB(230, 80, 70), RGB(24, 24, 24),    RGB(110, 150, 240), RGB(138, 180, 248),
};

struct SysColour {
    int Element;  // COLOR_x
    COLORREF Value;
};

// Every system colour of the layer, as it starts (the light look) and for the dark one.
inline constexpr SysColour kLightSysColours[] = {
    {COLOR_SCROLLBAR, RGB(224, 224, 224)},
    {COLOR_BACKGROUND, RGB(192, 192, 192)},
    {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    {COLOR_MENU, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
    {COLOR_MENUTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_ACTIVEBORDER, RGB(192, 192, 192)},
    {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
    {COLOR_APPWORKSPACE, RGB(192, 192, 192)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
    {COLOR_3DLIGHT, RGB(223, 223, 223)},
    {COLOR_INFOTEXT, RGB(0, 0, 0)},
    {COLOR_INFOBK, RGB(255, 255, 225)},
};

inline constexpr SysColour kDarkSysColours[] = {
    {COLOR_SCROLLBAR, RGB(48, 48, 48)},
    {COLOR_BACKGROUND, RGB(32, 32, 32)},
    {COLOR_ACTIVECAPTION, RGB(40, 60, 110)},
    {COLOR_INACTIVECAPTION, RGB(80, 80, 80)},
    {COLOR_MENU, RGB(44, 44, 44)},
    {COLOR_WINDOW, RGB(24, 24, 24)},
    {COLOR_WINDOWFRAME, RGB(150, 150, 150)},
    {COLOR_MENUTEXT, RGB(232, 232, 232)},
    {COLOR_WINDOWTEXT, RGB(232, 232, 232)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_ACTIVEBORDER, RGB(80, 80, 80)},
    {COLOR_INACTIVEBORDER, RGB(80, 80, 80)},
    {COLOR_APPWORKSPACE, RGB(32, 32, 32)},
    {COLOR_HIGHLIGHT, RGB(40, 90, 170)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(56, 56, 56)},
    {COLOR_BTNSHADOW, RGB(110, 110, 110)},
    {COLOR_GRAYTEXT, RGB(165, 165, 165)},
    {COLOR_BTNTEXT, RGB(232, 232, 232)},
    {COLOR_INACTIVECAPTIONTEXT, RGB(210, 210, 210)},
    {COLOR_BTNHIGHLIGHT, RGB(88, 88, 88)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
    {COLOR_3DLIGHT, RGB(72, 72, 72)},
    {COLOR_INFOTEXT, RGB(232, 232, 232)},
    {COLOR_INFOBK, RGB(52, 52, 44)},
};

// The colours in use: the light set until UseDarkPalette(true).
const Palette& CurrentPalette();
bool DarkPaletteInUse();
// Switches the program's palette only; the shell sets the system colours with it.
void UseDarkPalette(bool dark);
