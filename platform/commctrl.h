// The command bar of the common controls: a strip across the top of its parent with a menu
// bar, tool buttons from a bitmap strip (with tooltips) and the close box. Handheld Win32
// names and values; the toolbar messages it answers are below.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

inline constexpr WCHAR CMDBAR_CLASSNAME[] = u"CommandBar";

// Toolbar buttons (TB_ADDBUTTONSW).
struct TBBUTTON {
    int iBitmap;    // image index in the bar's bitmaps
    int idCommand;  // WM_COMMAND sent when it is pressed
    BYTE fsState;   // TBSTATE_*
    BYTE fsStyle;   // TBSTYLE_*
    BYTE bReserved[6];
    UINT_PTR dwData;
    LONG_PTR iString;  // -1: no text
};
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;

constexpr UINT TB_ENABLEBUTTON = 0x0401;     // WM_USER + 1: wParam command, lParam enable
constexpr UINT TB_ISBUTTONENABLED = 0x0409;  // WM_USER + 9
constexpr UINT TB_BUTTONCOUNT = 0x0418;      // WM_USER + 24
constexpr UINT TB_GETITEMRECT = 0x041D;      // WM_USER + 29: wParam index, lParam RECT*
constexpr UINT TB_ADDBUTTONSW = 0x0444;      // WM_USER + 68: wParam count, lParam TBBUTTON*
// wParam the number of strings, lParam an array of them; the first string goes with the first
// item on the bar (the menu bar, when there is one), the next ones with the buttons in order.
constexpr UINT TB_SETTOOLTIPS = 0x0451;  // WM_USER + 81

// CommandBar_AddAdornments flags: 0 gives the close box alone.
constexpr DWORD CMDBAR_HELP = 0x0001;
constexpr DWORD CMDBAR_OK = 0x0002;

void InitCommonControls();
// A hidden strip as wide as parent's client area at its top, with control id id.
HWND CommandBar_Create(HINSTANCE instance, HWND parent, int id);
// Menu resource menuId becomes the bar's menu bar, placed before button position button.
BOOL CommandBar_InsertMenubar(HWND bar, HINSTANCE instance, WORD menuId, WORD button);
// Adds count images of width x height from bitmap resource bitmapId; gives the index of the
// first one, or -1.
int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int bitmapId, int count, int width,
                         int height);
BOOL CommandBar_AddAdornments(HWND bar, DWORD flags, DWORD reserved);
BOOL CommandBar_Show(HWND bar, BOOL show);
// The bar's height in pixels (0 for no bar, or a hidden one).
int CommandBar_Height(HWND bar);
// The menu bar's menu (button is the position it was inserted at).
HMENU CommandBar_GetMenu(HWND bar, WORD button);
BOOL CommandBar_IsVisible(HWND bar);
inline BOOL CommandBar_Destroy(HWND bar) {
    return DestroyWindow(bar);
}

// The tool buttons' commands and screen rectangles, in bar order (script state); gives how
// many there are and fills at most max of each.
int CommandBar_ButtonRects(HWND bar, int* commands, RECT* rects, int max);
