// Menus: records built from MENU templates or by hand, their items' state, and the drop-down
// menus the layer draws and tracks (TrackPopupMenuEx, and the command bar's menu bar). Win32
// meanings and values; handles carry a generation, so a destroyed menu's handle never finds a
// newer one.
#pragma once

#include <cstddef>

#include "platform/types.h"

// Item flags (AppendMenuW, CheckMenuItem, EnableMenuItem, GetMenuState) and template bits.
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_END = 0x0080;  // template only: the last item of its level
constexpr UINT MF_SEPARATOR = 0x0800;

// MENUITEMINFOW masks, types and states.
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_FTYPE = 0x0100;
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_UNCHECKED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = 0x0003;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;
constexpr UINT MFS_DEFAULT = 0x1000;

struct MENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    UINT_PTR dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
};

// TrackPopupMenuEx flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;  // screen rectangle the menu must not cover
};

// Parses a standard MENU template (version 0 header, items with MF_POPUP and MF_END). Every
// read is checked against size: a truncated, unterminated or absurdly deep or long template
// gives null. The menu's top level is the menu bar; its popups are its drop-downs.
HMENU LoadMenuIndirectSized(const void* data, std::size_t size);
// RT_MENU resource name (an integer id) of the program, through the resource table.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the drop-downs it holds.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// flags: MF_STRING, MF_SEPARATOR or MF_POPUP (idOrSub is then the HMENU), with the state bits.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrSub, LPCWSTR text);
int GetMenuItemCount(HMENU menu);  // -1 for a bad handle
// The command of the item at pos; -1 (as UINT) for a drop-down, a bad position or handle.
UINT GetMenuItemID(HMENU menu, int pos);
HMENU GetSubMenu(HMENU menu, int pos);
// MF_BYCOMMAND searches the drop-downs too and takes the first item with that command.
// Both give the previous state (MF_CHECKED / MF_GRAYED bits), or -1 (as DWORD) when no item
// matches.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// byPosition false: item is a command (searched as MF_BYCOMMAND). MIIM_STATE, MIIM_ID,
// MIIM_SUBMENU, MIIM_FTYPE / MIIM_TYPE, MIIM_STRING (cch in and out, as Win32) and MIIM_DATA.
BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);

// Shows menu as a drop-down at screen x, y (aligned by flags, kept on the screen and off
// params->rcExclude) and tracks it in a nested loop until the user chooses or cancels. A
// choice is posted to owner as WM_COMMAND, or with TPM_RETURNCMD given back instead (0 when
// cancelled). Without TPM_RETURNCMD gives whether the menu was shown.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// Ends the menu being tracked, as Escape would, from anywhere (a timer, another message).
BOOL EndMenu();
