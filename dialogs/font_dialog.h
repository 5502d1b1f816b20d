// The Choose Font dialog (template 105): the reader's face, size and code base, with a preview
// of the 27 letters in the choice. It fills the size the main window keeps for its dialogs and
// places its controls anew at every size. OK writes the choice into the record it was given;
// applying it to the view is the caller's work.
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "state/app_state.h"

// The sizes always offered, in this order; a stored size between two of them joins in its place.
inline constexpr int FixedSizes[] = {10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 52, 72};

// One enumerated face. Nodes come in zero-filled blocks of kFaceBlockNodes; a block is
// released through its first node, the one with OwnsBlock set.
struct FaceNode {
    FaceNode* Next;
    WCHAR FaceName[32];
    std::uint8_t CharSet;  // as enumerated: 177 is Hebrew
    std::uint8_t OwnsBlock;
};
inline constexpr int kFaceBlockNodes = 25;

// A running dialog's record, behind its window (DWLP_USER) from WM_INITDIALOG until it is
// destroyed; each dialog has its own, so one opened while another runs shares nothing with it.
struct FontDialogState {
    FaceNode* First;
    FaceNode** Tail;  // where the next node is appended
    FaceNode* BlockCursor;
    HFONT PreviewFont;
    std::int32_t FreeInBlock;
    LOGFONTW PreviewLogFont;  // the choice: face and height; precisions default, the rest 0
    FontSettings* Target;
};

// What ApplyFontChoice is called after.
enum FontChoiceMode : int {
    kChoiceAfterButton = 0,
    kChoiceOnOk = 1,
    kChoiceAfterList = 2,
};

// Runs the dialog modally over owner on settings (a zero CodeBase becomes 1488 at once, even
// when the dialog is cancelled). Gives IDOK or IDCANCEL, or 0 when the template is missing.
INT_PTR RunFontDialog(HINSTANCE instance, HWND owner, FontSettings* settings);

INT_PTR FontDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void InitFontDialog(HWND dialog, FontSettings* settings);
void ApplyFontChoice(HWND dialog, int mode);
// The preview: base + 0 to base + 26 in lines as wide as the edit takes in its font, each line
// stored last letter first, so the right-aligned edit reads from alef on every line.
void ShowPreviewLetters(HWND dialog, int base);
// The preview's letters again after the edit's font or width changed.
void RewrapPreviewLetters(HWND dialog);
// EnumFontsW's callback: appends one node to the FontDialogState that data points at. Gives 1 to
// go on, 0 (no memory, or no record) to stop.
int AddFace(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data);
// Empties a record's face list (ResetFaceList forgets the nodes, FreeFaceList releases them);
// the rest of the record stays.
void ResetFaceList(FontDialogState* state);
void FreeFaceList(FontDialogState* state);

// The record of a running Choose Font (tests and benchmarks look at it); null for any other window.
const FontDialogState* FontDialogStateOf(HWND dialog);
// Gives the running dialogs of owner the new full size after the screen changed.
void ResizeFontDialogs(HWND owner, int width, int height);
