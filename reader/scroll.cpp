// Scrolling by rows, the scroll bar and tap paging. TopRow is the only state changed here.
#include "reader/scroll.h"

#include <algorithm>

#include "platform/api.h"
#include "reader/paint.h"
#include "reader/view_record.h"
#include "state/app_state.h"
#include "state/results.h"

int ScrollRows(ArticleView* view, int delta, bool paint, bool clamp) {
    if (!view) return ResultMissing;
    const int old = view->TopRow;
    int row = old + delta;
    if (row < 0) {
        row = 0;
    } else if (clamp || row > view->DisplayRows) {
        // With clamp a forward move stops once the old row is at MaxTopRow, but one starting above
        // it may land between MaxTopRow and DisplayRows. With MaxTopRow 80 and DisplayRows 100, 75
        // + 19 stays at 94, while 75 + 30 passes 100 and becomes 80.
        if (row >= old && old >= view->MaxTopRow) return ScrollUnmoved;
        if (row > view->DisplayRows) row = view->MaxTopRow;
    }
    if (row == old) return ScrollUnmoved;
    view->TopRow = static_cast<std::uint16_t>(row);
    return paint ? PaintArticle(view, true) : ScrollMovedNotPainted;
}

void RedrawView(HWND window) {
    if (!window) window = gApp.MainWindow;
    // Painting comes first because it may pull a TopRow beyond DisplayRows back to MaxTopRow, and
    // the bar must show the corrected row.
    PaintArticle(gApp.View, true);
    SyncScrollBar(window);
}

void SyncScrollBar(HWND window) {
    ArticleView* view = gApp.View;
    if ((gApp.Flags & ScrollBarBits) == 0 || !view) return;
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = view->MaxTopRow;
    // A page of 0 lets the position reach nMax itself; a larger page would end the thumb's travel
    // short of MaxTopRow.
    info.nPage = 0;
    info.nPos = view->TopRow;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
}

int HitArticleView(const ArticleView* view, int x, int y) {
    if (!view) return 0;
    const int g = gApp.SurroundingGutter + view->Margin;
    return view->Left - g <= x && x <= view->Left + view->Width + g &&
                   view->Top - gApp.SurroundingGutter <= y && y <= view->Top + view->Height
               ? 1
               : 0;
}

int PageStep(int pageRows, std::uint32_t field, std::uint32_t halfA, std::uint32_t halfB) {
    // At least a row: a page of one row (the largest size in a low window) must still move.
    return std::max(1, (field == halfA || field == halfB) ? pageRows / 2 : pageRows - 1);
}

int TapPage(HWND window, ArticleView* view, int x, int y, bool paint) {
    if (!HitArticleView(view, x, y)) return 0;
    if ((gApp.Flags & TapPagingOn) == 0) return 0;
    int mid;
    int at;
    if (gApp.Flags & TapZonesVertical) {
        mid = view->Top + view->Height / 2;
        at = y;
    } else {
        mid = view->Left + view->Width / 2;
        at = x;
    }
    const int amount =
        PageStep(view->PaintedRows, gApp.Flags & TapPageField, TapPageHalfA, TapPageHalfB);
    // A tap exactly on the middle pages forward.
    ScrollRows(view, at < mid ? -amount : amount, paint, true);
    SyncScrollBar(window);
    return 1;
}
