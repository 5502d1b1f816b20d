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

// The record behind a running dialog's window (DWLP_USER): its caller's, from WM_INITDIALOG to
// WM_DESTROY.
ChooseSectionState* StateOf(HWND dialog) {
    return reinterpret_cast<ChooseSectionState*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// The running dialog among the top-level windows, or none.
HWND FindChooseSection() {
    const HWND start = GetActiveWindow() ? GetActiveWindow() : gApp.MainWindow;
    for (HWND w = GetWindow(start, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindowLongPtrW(w, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(ChooseSectionProc) &&
            StateOf(w)) {
            return w;
        }
    }
    return nullptr;
}

void OnInitDialog(HWND dialog, ChooseSectionState* s) {
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(s));
    s->Dialog = dialog;
    s->DialogDC = GetDC(dialog);
    GetClientRect(dialog, &s->ClientRect);
    s->ClientRect.right -= GetSystemMetrics(SM_CXVSCROLL);
    SetUpIndex(s);
    // Win32's SetScrollInfo gives a window without WS_VSCROLL its bar; this layer draws only
    // the bar of a WS_VSCROLL window, so the dialog takes the style before its full size.
    SetWindowLongW(dialog, GWL_STYLE, GetWindowLongW(dialog, GWL_STYLE) | WS_VSCROLL);
    if (gApp.DialogWidth > 0 && gApp.DialogHeight > 0) {
        MoveWindow(dialog, 0, 0, gApp.DialogWidth, gApp.DialogHeight, FALSE);
    }
}

// The new client size: laid out again with the open state kept across the new layout.
void OnSize(ChooseSectionState* s, LPARAM lParam) {
    GetClientRect(s->Dialog, &s->ClientRect);
    IndexView* view = s->Outline;
    if (!view) return;
    // The client area already ends at the scroll bar here (the bar is outside it, the dialog
    // having WS_VSCROLL), so it is not narrowed again: the erase covers it all.
    OutlineItem* state = SaveOutlineState(view);
    ResizeIndexView(view, LOWORD(lParam), HIWORD(lParam));
    RestoreOutlineState(view, state);
    std::free(state);
    if (view->MaxTopRow == 0) view->TopRow = 0;
    PaintIndex(view);
    UpdateIndexScrollBar(s);
}

void OnEraseBackground(const ChooseSectionState* s, WPARAM wParam) {
    HBRUSH ground = CreateSolidBrush(CurrentPalette().Ground);
    if (ground) {
        FillRect(reinterpret_cast<HDC>(wParam), &s->ClientRect, ground);
        DeleteObject(ground);
    }
    InvalidateRect(s->Dialog, &s->ClientRect, FALSE);
}

// Page Up and Page Down move one row, like the arrows; only the scroll bar pages. Home and End
// go to the first and the last row.
INT_PTR OnKeyDown(ChooseSectionState* s, WPARAM key) {
    const IndexView* view = s->Outline;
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
    if (s->Outline) ScrollIndex(s->Outline, delta);
    UpdateIndexScrollBar(s);
    return FALSE;
}

INT_PTR OnCommand(ChooseSectionState* s, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDOK:
            EndDialog(s->Dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            s->ChosenArticle = 0;
            EndDialog(s->Dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
    }
}

void OnTap(ChooseSectionState* s, LPARAM lParam) {
    if (!s->Outline) return;
    const std::int32_t r = HitTestIndex(s->Outline, LOWORD(lParam), HIWORD(lParam));
    if (r > 0) {
        s->ChosenArticle = static_cast<std::uint16_t>(r);
        EndDialog(s->Dialog, IDOK);
    } else if (r < 0) {
        UpdateIndexScrollBar(s);  // a group toggled (or a tap below the rows)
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

void OnVScroll(ChooseSectionState* s, WPARAM wParam, LPARAM lParam) {
    const int delta = s->Outline ? ScrollBarDelta(s->Outline, wParam) : 0;
    if (delta != 0) ScrollIndex(s->Outline, delta);
    DefWindowProcW(s->Dialog, WM_VSCROLL, wParam, lParam);
    if (delta != 0) UpdateIndexScrollBar(s);
}

void OnDestroy(ChooseSectionState* s) {
    // The view puts the context's own font back before the context goes.
    DestroyIndexView(s->Outline, true);
    s->Outline = nullptr;
    ReleaseDC(s->Dialog, s->DialogDC);
    s->DialogDC = nullptr;
    SetWindowLongPtrW(s->Dialog, DWLP_USER, 0);
    s->Dialog = nullptr;
}

}  // namespace

std::uint16_t RunChooseSection(HINSTANCE instance, HWND owner, int current,
                               const FontSettings* font) {
    if (const HWND running = FindChooseSection()) {
        // Another request while the dialog runs: the open one stays, in front.
        SetForegroundWindow(running);
        return static_cast<std::uint16_t>(current);
    }
    ChooseSectionState state{};
    state.Font = font;
    state.ChosenArticle = static_cast<std::uint16_t>(current);
    const HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDD_CHOOSE_SECTION), RT_DIALOG);
    const void* dialogTemplate = found ? LockResource(LoadResource(instance, found)) : nullptr;
    if (!dialogTemplate) return 0;
    DialogBoxIndirectParamW(instance, dialogTemplate, owner, ChooseSectionProc,
                            reinterpret_cast<LPARAM>(&state));
    return state.ChosenArticle;
}

INT_PTR ChooseSectionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        if (lParam) OnInitDialog(dialog, reinterpret_cast<ChooseSectionState*>(lParam));
        return FALSE;
    }
    ChooseSectionState* s = StateOf(dialog);
    if (!s) return FALSE;  // before WM_INITDIALOG, or after WM_DESTROY
    switch (message) {
        case WM_SIZE:
            OnSize(s, lParam);
            return FALSE;
        case WM_PAINT:
            if (s->Outline) PaintIndex(s->Outline);
            return FALSE;  // the default handling completes the paint cycle
        case WM_ERASEBKGND:
            OnEraseBackground(s, wParam);
            return TRUE;
        case WM_KEYDOWN:
            return OnKeyDown(s, wParam);
        case WM_COMMAND:
            return OnCommand(s, wParam);
        case WM_LBUTTONDOWN:
            OnTap(s, lParam);
            return FALSE;
        case WM_VSCROLL:
            OnVScroll(s, wParam, lParam);
            return TRUE;
        case WM_DESTROY:
            OnDestroy(s);
            return FALSE;
        default:
            return FALSE;
    }
}

void SetUpIndex(ChooseSectionState* s) {
    unsigned char* document = LoadArticle(kIndexArticleNumber, nullptr);
    document = PrependBookmarkGroup(document);
    s->Outline = CreateIndexView(s->DialogDC, &s->ClientRect, s->Font, kInitialRows);
    if (LayoutIndex(s->Outline, document) != 0) std::free(document);
    RevealArticle(s->Outline, s->ChosenArticle);
    if (s->Outline) s->Outline->CurrentArticle = s->ChosenArticle;
    UpdateIndexScrollBar(s);
}

void UpdateIndexScrollBar(const ChooseSectionState* s) {
    const IndexView* view = s->Outline;
    if (!view || !s->Dialog) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = view->MaxTopRow;
    info.nPage = 0;
    info.nPos = view->TopRow;
    SetScrollInfo(s->Dialog, SB_VERT, &info, TRUE);
}

void ResizeChooseSection(int width, int height) {
    const HWND dialog = FindChooseSection();
    if (!dialog || width <= 0 || height <= 0) return;
    MoveWindow(dialog, 0, 0, width, height, TRUE);
}

const ChooseSectionState* RunningChooseSection() {
    const HWND dialog = FindChooseSection();
    return dialog ? StateOf(dialog) : nullptr;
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
