// The Search dialog (template IDD_SEARCH): the pattern in an edit drawn in the reader's font,
// and under it the keyboard picture, whose taps insert letters. OK stores the pattern and
// searches at once; the dialog stays open, the text selected, when nothing is found.
#pragma once

#include "platform/types.h"

// The ReaderCode letter of key position p (1..27) is KeyboardLetters[p - 1]; position 0 is the
// space bar. Positions run right to left along each row, from the top right.
inline constexpr char kKeyboardLetters[] = "abcdefghijlkmonqprsutwvxyz{";
constexpr int kKeyCount = 27;

// The picture, in its own pixels, and where it stands in the template (dialog units).
constexpr int kKeyboardLeftDu = 7;
constexpr int kKeyboardTopDu = 71;
constexpr int kKeyboardWidthPx = 154;
constexpr int kKeyboardHeightPx = 95;
constexpr int kKeyWidthPx = 17;
constexpr int kKeyHeightPx = 25;
constexpr int kSpaceBarFirstColumn = 2;
constexpr int kSpaceBarLastColumn = 6;

// The dialog procedure: WM_INITDIALOG fills the edit, IDOK stores and searches, IDCANCEL
// leaves the pattern, WM_LBUTTONDOWN taps the picture, WM_DESTROY frees the edit's font.
INT_PTR SearchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The key under client point (x, y) of the dialog (pixels), inserted as InsertKeyLetter does;
// nothing off the keys.
void KeyAtPoint(HWND dialog, int x, int y);

// The key position under (px, py) pixels from the picture's top-left corner: 1..27 for a
// letter, 0 for the space bar, -1 for none.
int KeyPositionAt(int px, int py);

// Inserts the letter of key position (0..27; 0 the space) at the edit's caret, undoably, and
// puts the caret where the next tapped letter belongs: in front of this one (stored order),
// or after it when the edit shows the mirror of stored order (Reverse). Nothing without the
// edit or for another position.
void InsertKeyLetter(HWND dialog, int position);

// Runs the dialog modally over owner. Gives IDOK or IDCANCEL (-1 without the template).
INT_PTR RunSearchDialog(HWND owner);
