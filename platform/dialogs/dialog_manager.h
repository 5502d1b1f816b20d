// The dialog manager's private state: one record per dialog, the caption bar it draws, and the
// focus rules shared by its files. Nothing outside platform/dialogs/ and its tests includes it.
#pragma once

#include <vector>

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"

// Control messages and answers the dialog manager sends to whatever control classes exist
// (Win32 values; the controls define the same names for themselves).
namespace dlgmsg {
constexpr LRESULT kWantArrows = 0x0001;
constexpr LRESULT kWantTab = 0x0002;
constexpr LRESULT kWantAllKeys = 0x0004;
constexpr LRESULT kHasSetSel = 0x0008;
constexpr LRESULT kDefPushButton = 0x0010;
constexpr LRESULT kUndefPushButton = 0x0020;
constexpr LRESULT kRadioButton = 0x0040;
constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kBmSetCheck = 0x00F1;
constexpr UINT kBmClick = 0x00F5;
constexpr UINT kEmSetSel = 0x00B1;
constexpr DWORD kBsTypeMask = 0x000F;
constexpr DWORD kBsAutoRadioButton = 0x0009;
}  // namespace dlgmsg

enum class CaptionButton { None, Ok, Close };

// One open dialog. Made before its window (so WM_NCCALCSIZE during creation knows the caption)
// and owned by the modal loop that runs it, so it outlives a window destroyed behind its back.
struct DialogInfo {
    HWND hwnd = nullptr;          // null until the window exists, and again once it is destroyed
    bool awaitingWindow = false;  // registered before CreateWindowExW; bound at its first message
    HFONT font = nullptr;         // the template's font (WM_SETFONT may replace it)
    bool ownsFont = false;        // made here from the template, deleted with the dialog
    int baseX = 0;                // pixels per 4 horizontal dialog units
    int baseY = 0;                // pixels per 8 vertical dialog units
    int captionPx = 0;            // height of the caption bar, 0 without WS_CAPTION
    HWND owner = nullptr;         // the top-level window disabled while the dialog runs
    bool ownerDisabled = false;   // disabled by this dialog, so enabled again at its end
    HWND savedFocus = nullptr;    // the control that had the focus when the dialog was left
    int defaultId = 0;            // DM_SETDEFID's; 0: the BS_DEFPUSHBUTTON control's
    bool ended = false;
    INT_PTR result = 0;
    bool active = false;                          // the caption is drawn active
    CaptionButton pressed = CaptionButton::None;  // held down with the mouse over it
};

// The record of a live dialog window, or null. A record awaiting its window is bound to the
// first window whose DefDlgProcW runs.
DialogInfo* FindDialogInfo(HWND hwnd);
// Registers the record; the window is bound to it at its first message.
void AddDialogInfo(DialogInfo* info);
void RemoveDialogInfo(DialogInfo* info);
// Registers the standard dialog class "#32770" once; false when that fails.
bool RegisterDialogClass();
constexpr WCHAR kDialogClassName[] = u"#32770";

// The dialog's controls in the order they were made (Win32's z-order from the top, the
// order Tab follows). The window layer puts each new child on top, where Win32's dialog
// manager moves each control to the bottom, so the bottom-up walk here gives that order.
std::vector<HWND> DialogControls(HWND dialog);

// Focus: selects an edit's text as the focus arrives (DLGC_HASSETSEL), then sets it and keeps
// it as the dialog's saved focus.
void SetDialogFocus(DialogInfo* info, HWND control);
// The saved focus, else the first tab stop, else the dialog itself; only while it is shown.
void RestoreDialogFocus(DialogInfo* info);

// The caption bar, in window coordinates (origin at the window's top-left corner).
RECT CaptionBarRect(const DialogInfo* info);
RECT CaptionButtonRect(const DialogInfo* info, CaptionButton which);
LRESULT CaptionHitTest(const DialogInfo* info, POINT windowPt);
void PaintCaptionBar(DialogInfo* info);
// Tracks the mouse from a press on a caption button until it is released; a release over the
// button presses it (OK sends IDOK, the close box WM_CLOSE).
void TrackCaptionButton(DialogInfo* info, CaptionButton which);
// A hit-test code of our own for the caption's OK button.
constexpr LRESULT kHitCaptionOk = 0x0100;
