// Message boxes: MessageBoxW and its MB_* styles (see platform/ui/dialogs/message_box.cpp).
// The IDOK, IDCANCEL, IDYES and IDNO results are in platform/messages.h.
#pragma once

#include "platform/types.h"

// Buttons.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button (the one Enter presses); the first unless one of these says otherwise.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Accepted and not acted on: every box is modal to its owner and placed on top.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// Shows a modal box centred on the screen with the caption (null: "Error", as in Win32), the
// text wrapped to the screen and the buttons of type (MB_OK, MB_OKCANCEL, MB_YESNO or
// MB_YESNOCANCEL; other values show OK), and runs a nested message loop until it is answered.
// The owner, when given, is disabled meanwhile and activated again afterwards.
// Answers: a click on a button; Enter (the default button); Escape or WM_CLOSE (Cancel, or OK
// when it stands alone); WM_COMMAND with the id of one of its buttons. Gives IDOK, IDCANCEL,
// IDYES or IDNO; 0 when the box cannot be made. WM_QUIT during the box ends it with the
// Escape answer (IDNO for a Yes/No box) and is posted again for the outer loop.
// When it opens it announces `messagebox "CAPTION" "TEXT"` (UTF-8; a backslash, a double
// quote, a line feed and a carriage return inside are written \\, \", \n and \r) through
// PlatformAnnounce.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
