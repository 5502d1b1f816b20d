// Dialogs: modal dialog boxes made from DLGTEMPLATE or DLGTEMPLATEEX, the dialog manager's
// default procedure and keyboard interface, and the helpers that reach a dialog's controls.
// Win32 meanings; where this layer differs on purpose, the declaration says so.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

// Window-long offsets of a dialog: pointer-sized slots, as on 64-bit Win32.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;
constexpr int DLGWINDOWEXTRA = 3 * 8;

// The dialog manager's messages.
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Runs a modal dialog made from a DLGTEMPLATE or DLGTEMPLATEEX (as LoadResource gives it):
// the owner's top-level window is disabled while it runs and enabled and activated afterwards;
// a nested message loop passes every message through IsDialogMessageW. Controls are made by
// class name through CreateWindowExW and get the dialog's font; the procedure gets
// WM_INITDIALOG with param (TRUE from it: the focus goes to the first tab-stop control, an
// edit's text selected). FONT 8 "System" is the layer's dialog font (PlatformDialogFont) and
// its base units; a dialog wider or taller than the screen is made to fit it. Gives what
// EndDialog was given; -1 when the template does not parse or a control cannot be made
// (without DS_NOFAILCREATE); 0 when WM_QUIT ends it first (the quit is posted again).
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM param);
// The same for an RT_DIALOG resource found by id; -1 when there is none.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM param);
// Ends the modal loop of dialog with result once the current message returns; the owner is
// enabled and the dialog hidden at once. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The default procedure of dialogs: the dialog procedure first, then the dialog manager's own
// handling (WM_CLOSE is IDCANCEL, the caption bar with its close box and, for
// WS_EX_CAPTIONOKBTN, OK button, focus kept on a control, the dialog font).
LRESULT DefDlgProcW(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// The keyboard interface: Tab and Shift+Tab move among WS_TABSTOP controls, arrows within a
// WS_GROUP group (an auto radio button reached is checked), Enter presses the default button
// (DM_GETDEFID, IDOK by default, or the focused push button), Escape sends IDCANCEL. Controls
// opt out through WM_GETDLGCODE. Keys no control can use are passed to the dialog. Gives TRUE
// when msg was for the dialog or one of its controls (it has then been dispatched).
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR out, int maxCount);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Checks last..first's button id and clears the others of the range (BM_SETCHECK).
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
UINT IsDlgButtonChecked(HWND dialog, int id);  // BM_GETCHECK; 0 for no such control
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// Dialog units to pixels through the dialog's base units: x and width times the horizontal
// unit over 4, y and height times the vertical unit over 8, rounded as MulDiv rounds.
BOOL MapDialogRect(HWND dialog, RECT* rect);
