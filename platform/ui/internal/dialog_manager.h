// The dialog manager's private state: one record per dialog, the caption bar it draws, and the
// focus rules shared by its files. Nothing outside platform/ui/dialogs/ and its tests includes it.
#pragma once

#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"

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
    bool defaultKnown = false;    // defaultId was taken from the template or DM_SETDEFID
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

// The dialog's controls in z-order from the top, which is the order they were made in and
// the order Tab follows (a new child goes to the bottom, as in Win32).
std::vector<HWND> DialogControls(HWND dialog);

// Focus: selects an edit's text as the focus arrives (DLGC_HASSETSEL), then sets it and keeps
// it as the dialog's saved focus.
void SetDialogFocus(DialogInfo* info, HWND control);
// Win32's default-button look: a push button taking the focus is drawn as the default, and
// the dialog's default button (DM_GETDEFID) again once the focus goes to anything else.
void ShowDefaultButton(DialogInfo* info, HWND focus);
// The saved focus, else the first tab stop, else the dialog itself; only while it is shown.
void RestoreDialogFocus(DialogInfo* info);

// The caption bar's height at the present scale: the title's font cell and a margin.
int CaptionHeightPx();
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
