// The command bar (menu 102, the six tool buttons of bitmap 114 with their tooltips, the close
// box), the command numbers of resources/ids.h and what each does, the moves between articles
// with their wrap-around and roll-back, and the Reverse and Bookmark check marks, which always
// agree with ReverseBit and with the bookmark list.
#pragma once

#include "platform/types.h"

// Check-mark modes of SetMenuCheck and UpdateReverseCheck.
enum class CheckMode : int {
    Toggle = 0,  // read the item's state and reverse it
    Set = 1,     // checked exactly when the given state is non-zero
};

// From WM_CREATE once gApp.MainWindow is set: builds the bar into gApp.CommandBar.
void CreateCommandBar();

// 0 when the command (low word of wParam) is one of the program's, 1 otherwise (the caller then
// passes the message to DefWindowProcW).
int DispatchCommand(HWND window, WPARAM wParam, LPARAM lParam);

// While a dialog or message box runs over the main window, a request to open another one (a
// script's or another program's command; the user cannot reach the window behind) is refused:
// true, and the one open is brought to the front, where the keys go. False when none is open.
bool RefuseOverOpenDialog();

// Makes article n current and shows it from its first row: 0 on success; 1 when it cannot be
// loaded, with the previous article number put back and the view left as it was.
int GoToArticle(HWND window, int n);
// The next (+1) or previous (-1) article, wrapping between 18 and 1; a current number above 18
// gives 1 both ways. Gives what GoToArticle gives.
int StepArticle(HWND window, int delta);

// Sets or toggles the check mark of command in menu; gives the new state, 1 or 0.
int SetMenuCheck(HMENU menu, CheckMode mode, UINT command, int state);
// The Reverse item's check mark and ReverseBit made equal: Set takes the state from ReverseBit,
// Toggle reverses the mark. Gives the new state.
int UpdateReverseCheck(CheckMode mode);
// Checks the Bookmark item exactly when the current article is bookmarked.
void SyncBookmarkCheck();
