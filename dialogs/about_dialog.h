// The About dialog (template 103): the title, logo and version, and a link to the maker's site
// drawn as a hyperlink. Pressing the link opens the site and leaves the dialog open.
#pragma once

#include "platform/controls.h"
#include "platform/types.h"

// Runs the dialog modally over owner; gives its result (IDOK), or 0 when the template is missing.
INT_PTR RunAboutDialog(HINSTANCE instance, HWND owner);

INT_PTR AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the link button its own font (the button's, underlined and extra-bold; "Tahoma" at 10
// points when it has none) and fits the button to its text. Gives the font, or none.
HFONT SetUpLinkButton(HWND dialog);
// Blue text on white, whatever the item's state.
void DrawLinkButton(HWND dialog, int id, const DRAWITEMSTRUCT* item);

// The font a running About made at WM_INITDIALOG, or none (tests look at it).
HFONT LinkFontOf(HWND dialog);
