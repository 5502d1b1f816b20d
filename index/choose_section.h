// The Choose Section dialog (template 118): the section index, with the bookmark group on top,
// as a collapsible outline filling the screen. The template has no controls: the procedure
// makes an IndexView on the dialog's own context, paints it and drives the scroll bar. A tap on
// an article ends the dialog with that article's number.
#pragma once

#include <cstdint>

#include "index/index_view.h"
#include "platform/types.h"
#include "state/app_state.h"

// A running dialog's record: RunChooseSection's own, behind the dialog's window (DWLP_USER) from
// WM_INITDIALOG to WM_DESTROY.
struct ChooseSectionState {
    std::uint16_t ChosenArticle;  // the current article, then the tapped one; 0 on Cancel
    HWND Dialog;                  // none while no dialog runs
    HDC DialogDC;                 // GetDC(Dialog) from WM_INITDIALOG to WM_DESTROY
    RECT ClientRect;              // the client rectangle left of the scroll bar
    IndexView* Outline;           // from WM_INITDIALOG to WM_DESTROY
    const FontSettings* Font;     // the caller's; the view copies it
};

// Runs the dialog modally over owner and gives the tapped article's number, current when it
// ends with OK, 0 with Cancel (or when the template is missing). While one runs, another call
// only brings it to the front and gives current.
std::uint16_t RunChooseSection(HINSTANCE instance, HWND owner, int current,
                               const FontSettings* font);

INT_PTR ChooseSectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// WM_INITDIALOG's set-up: the index (with the bookmark group before it) laid out in a new view
// on the dialog's context, the current article revealed, the scroll bar set.
void SetUpIndex(ChooseSectionState* s);

// The scroll bar's range 0..MaxTopRow and position TopRow.
void UpdateIndexScrollBar(const ChooseSectionState* s);

// Gives a running dialog the new full size (the main window's DialogWidth and DialogHeight after
// the screen changed size), so the outline is laid out again for it. Nothing when none runs.
void ResizeChooseSection(int width, int height);

// The running dialog's state, or none when no Choose Section dialog runs (for the script's
// `state` lines).
const ChooseSectionState* RunningChooseSection();

// The rows the last paint drew, from the top: Id, top in view coordinates and height. Gives
// how many there are; at most capacity are written.
struct PaintedIndexRow {
    std::uint16_t Id;
    int Y;
    int Height;
};
int ListPaintedIndexRows(const IndexView* view, PaintedIndexRow* out, int capacity);
