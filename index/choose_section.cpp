// The Choose Section dialog's procedure. Painting rests on two messages together: WM_PAINT
// draws the rows straight onto DialogDC and leaves the paint cycle to the default handling;
// WM_ERASEBKGND fills the background white and at once invalidates the same rectangle without
// erasing, so every erase is followed by one more WM_PAINT over the fresh background.
#include "index/choose_section.h"

#include <cstdlib>

#include "bookmarks/bookmark_group.h"
#include "content/article_store.h"
#include "index/interaction.h"
#include "index/layout.h"
#include "index/outline_state.h"
#include "index/paint.h"
#include "platform/api.h"
#include "resources/ids.h"
#include "state/palette.h"

namespace {

constexpr int kInitialRows = 100;

ChooseSectionState gSection;

void OnInitDialog(HWND dialog) {
    gSection.Dialog = dialog;
    gSection.DialogDC = GetDC(dialog);
    GetClientRect(dialog, &gSection.ClientRect);
    gSection.ClientRect.right -= GetSystemMetrics(SM_CXVSCROLL);
    SetUpIndex();
    // Win32's SetScrollInfo gives a window without WS_VSCROLL its bar; this layer draws only
    // the bar of a WS_VSCROLL window, so the dialog takes the style before its full size.
    SetWindowLongW(dialog, GWL_STYLE, GetWindowLongW(dialog, GWL_STYLE) | WS_VSCROLL);
    if (gApp.DialogWidth > 0 && gApp.DialogHeight > 0) {
        MoveWindow(dialog, 0, 0, gApp.DialogWidth, gApp.DialogHeight, FALSE);
    }
}

// The new client size: laid out again with the open state kept across the new layout.
void OnSize(LPARAM lParam) {
    GetClientRect(gSection.Dialog, &gSection.ClientRect);
    IndexView* view = gSection.Outline;
    if (!view) return;
    // The client area already ends at the scroll bar here (the bar is outside it, the dialog
    // having WS_VSCROLL), so it is not narrowed again: the erase covers it all.
    OutlineItem* state = SaveOutlineState(view);
    ResizeIndexView(view, LOWORD(lParam), HIWORD(lParam));
    RestoreOutlineState(view, state);
    std::free(state);
    if (view->MaxTopRow == 0) view->TopRow = 0;
    PaintIndex(view);
    UpdateIndexScrollBar();
}

void OnEraseBackground(WPARAM wParam) {
    HBRUSH ground = CreateSolidBrush(CurrentPalette().Ground);
    if (ground) {
        FillRect(reinterpret_cast<HDC>(wParam), &gSection.ClientRect, ground);
        DeleteObject(ground);
    }
    InvalidateRect(gSection.Dialog, &gSection.ClientRect, FALSE);
}

// Page Up and Page Down move one row, like the arrows; only the scroll bar pages. Home and End
// go to the first and the last row.
INT_PTR OnKeyDown(WPARAM key) {
    const IndexView* view = gSection.Outline;
    int delta = 0;
    switch (key) {
        case VK_HOME:
            delta = view ? -view->TopRow : 0;
            break;
        case VK_END:
            delta = view ? view->MaxTopRow - view->TopRow : 0;
            break;
        case VK_PRIOR:
        case VK_UP:
            delta = -1;
            break;
        case VK_NEXT:
        case VK_DOWN:
            delta = +1;
            break;
        default:
            return TRUE;
    }
    if (gSection.Outline) ScrollIndex(gSection.Outline, delta);
    UpdateIndexScrollBar();
    return FALSE;
}

INT_PTR OnCommand(WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(gSection.Dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            gSection.ChosenArticle = 0;
            EndDialog(gSection.Dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

void OnTap(LPARAM lParam) {
    if (!gSection.Outline) return;
    const std::int32_t r = HitTestIndex(gSection.Outline, LOWORD(lParam), HIWORD(lParam));
    if (r > 0) {
        gSection.ChosenArticle = static_cast<std::uint16_t>(r);
        EndDialog(gSection.Dialog, IDOK);
    } else if (r < 0) {
        UpdateIndexScrollBar();  // a group toggled (or a tap below the rows)
    }
}

// Rows a scroll-bar action moves; 0 for SB_ENDSCROLL and above.
int ScrollBarDelta(const IndexView* view, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
            return -1;
        case SB_LINEDOWN:
            return 1;
        case SB_PAGEUP:
            return -view->PaintedRows;
        case SB_PAGEDOWN:
            return view->PaintedRows;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return static_cast<short>(HIWORD(wParam)) - view->TopRow;
        case SB_TOP:
            return -view->TopRow;
        case SB_BOTTOM:
            return 1;
        default:
            return 0;
    }
}

void OnVScroll(WPARAM wParam, LPARAM lParam) {
    const int delta = gSection.Outline ? ScrollBarDelta(gSection.Outline, wParam) : 0;
    if (delta != 0) ScrollIndex(gSection.Outline, delta);
    DefWindowProcW(gSection.Dialog, WM_VSCROLL, wParam, lParam);
    if (delta != 0) UpdateIndexScrollBar();
}

void OnDestroy() {
    // The view puts the context's own font back before the context goes.
    DestroyIndexView(gSection.Outline, true);
    gSection.Outline = nullptr;
    ReleaseDC(gSection.Dialog, gSection.DialogDC);
    gSection.DialogDC = nullptr;
    gSection.Dialog = nullptr;
}

}  // namespace

std::uint16_t RunChooseSection(HINSTANCE instance, HWND owner, int current,
                               const FontSettings* font) {
    if (gSection.Dialog) {
        // Another request (command 107 or 119 from outside) while the dialog runs: the open
        // one stays, as its state is the one record.
        SetForegroundWindow(gSection.Dialog);
        return static_cast<std::uint16_t>(current);
    }
    gSection = ChooseSectionState{};
    gSection.Font = font;
    gSection.ChosenArticle = static_cast<std::uint16_t>(current);
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_CHOOSE_SECTION), RT_DIALOG);
    const void* dialogTemplate = found ? LockResource(LoadResource(instance, found)) : nullptr;
    if (!dialogTemplate) return 0;
    DialogBoxIndirectParamW(instance, dialogTemplate, owner, ChooseSectionProc, 0);
    gSection.Dialog = nullptr;
    return gSection.ChosenArticle;
}

INT_PTR ChooseSectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return FALSE;
        case WM_SIZE:
            OnSize(lParam);
            return FALSE;
        case WM_PAINT:
            if (gSection.Outline) PaintIndex(gSection.Outline);
            return FALSE;  // the default handling completes the paint cycle
        case WM_ERASEBKGND:
            OnEraseBackground(wParam);
            return TRUE;
        case WM_KEYDOWN:
            return OnKeyDown(wParam);
        case WM_COMMAND:
            return OnCommand(wParam);
        case WM_LBUTTONDOWN:
            OnTap(lParam);
            return FALSE;
        case WM_VSCROLL:
            OnVScroll(wParam, lParam);
            return TRUE;
        case WM_DESTROY:
            OnDestroy();
            return FALSE;
        default:
            return FALSE;
    }
}

void SetUpIndex() {
    unsigned char* document = LoadArticle(kIndexArticleNumber, nullptr);
    document = PrependBookmarkGroup(document);
    gSection.Outline =
        CreateIndexView(gSection.DialogDC, &gSection.ClientRect, gSection.Font, kInitialRows);
    if (LayoutIndex(gSection.Outline, document) != 0) std::free(document);
    RevealArticle(gSection.Outline, gSection.ChosenArticle);
    if (gSection.Outline) gSection.Outline->CurrentArticle = gSection.ChosenArticle;
    UpdateIndexScrollBar();
}

void UpdateIndexScrollBar() {
    const IndexView* view = gSection.Outline;
    if (!view || !gSection.Dialog) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = view->MaxTopRow;
    info.nPage = 0;
    info.nPos = view->TopRow;
    SetScrollInfo(gSection.Dialog, SB_VERT, &info, TRUE);
}

void ResizeChooseSection(int width, int height) {
    if (!gSection.Dialog || width <= 0 || height <= 0) return;
    MoveWindow(gSection.Dialog, 0, 0, width, height, TRUE);
}

const ChooseSectionState* RunningChooseSection() {
    return gSection.Dialog ? &gSection : nullptr;
}

int ListPaintedIndexRows(const IndexView* view, PaintedIndexRow* out, int capacity) {
    if (!view || !view->Rows) return 0;
    int y = view->Top;
    int n = 0;
    for (int i = FirstShownRow(view); view->Rows[i].Style != 0 && n < view->PaintedRows; ++i) {
        const IndexRow& row = view->Rows[i];
        if (!(row.Style & VisibleBit)) continue;
        if (n < capacity) out[n] = {row.Id, y, row.Height};
        y += row.Height;
        ++n;
    }
    return n;
}
