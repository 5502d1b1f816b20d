// Taps, group toggles and scrolling of the outline view.
#include "index/interaction.h"

#include "content/index_document.h"
#include "index/layout.h"
#include "index/paint.h"
#include "state/results.h"

std::int32_t HitTestIndex(IndexView* view, int x, int y) {
    if (!view || !view->Document || !view->Rows) return 0;
    if (x < view->Left || x > view->Left + view->Width || y < view->Top ||
        y > view->Top + view->Height) {
        return 0;
    }
    // From here i, bottom and h advance together: bottom is the lower edge of the last visible row
    // passed, h the height still free below it.
    int i = FirstShownRow(view);
    std::uint16_t bottom = static_cast<std::uint16_t>(view->Top);
    int h = view->Height;
    for (;; ++i) {
        const IndexRow& row = view->Rows[i];
        // A row that does not fit whole ends the search. With Height 50 and rows of 20, two fit
        // and 10 pixels remain, so a tap 45 below Top gives kHitBelowRows.
        if (row.Style == 0 || h < row.Height) return kHitBelowRows;
        if (!(row.Style & VisibleBit)) continue;
        bottom = static_cast<std::uint16_t>(bottom + row.Height);
        h -= row.Height;
        if (y <= bottom) break;
    }
    const IndexRow& row = view->Rows[i];
    if (x < row.X) return 0;
    // An article answers only up to its marker; a group also answers further right, through the
    // GroupBit test below.
    if (x <= row.X + row.Width + kMarkerHitPx) {
        if (row.Id & ArticleBit) return IdNumber(row.Id);
        return ToggleGroup(view, i);
    }
    if (row.Id & GroupBit) return ToggleGroup(view, i);
    return 0;
}

std::int32_t ToggleGroup(IndexView* view, int g) {
    IndexRow* rows = view->Rows;
    const std::uint16_t id = rows[g].Id;
    const int number = IdNumber(id);
    const bool wasOpen = (rows[g].Style & OpenBit) != 0;
    const int before = view->VisibleRows;

    // The group's own rows (a wrapped title) are the group, not its subtree: they all take the
    // new open bit, so the marker agrees whichever of them is drawn first, and the child depth
    // is that of the row after them.
    int first = g;
    while (first > 0 && rows[first - 1].Id == id) --first;
    int p = first;
    for (; rows[p].Style != 0 && rows[p].Id == id; ++p) {
        rows[p].Style =
            static_cast<std::uint8_t>(wasOpen ? rows[p].Style & ~OpenBit : rows[p].Style | OpenBit);
    }
    // The rows below that stand no deeper than the group are not its own: a group without
    // rows (bookmarks naming no article in the index) folds nothing.
    const int c = RowIndent(view, &rows[p]);
    const bool hasRows = c > RowIndent(view, &rows[g]);
    for (; hasRows && rows[p].Style != 0 && RowIndent(view, &rows[p]) >= c; ++p) {
        IndexRow& row = rows[p];
        const int indent = RowIndent(view, &row);
        if (wasOpen) {
            if (row.Style & VisibleBit) {
                row.Style &= ~VisibleBit;
                if (view->VisibleRows > 0) --view->VisibleRows;
            }
        } else if (indent == c && !(row.Style & VisibleBit)) {
            row.Style |= VisibleBit;
            ++view->VisibleRows;
        }
    }
    if (view->VisibleRows != before) ComputeMaxTopRow(view);
    PaintIndex(view);
    return -number;
}

int ScrollIndex(IndexView* view, int delta) {
    if (!view) return ScrollUnmoved;
    // The sum is kept in an int so that a negative result can be seen: TopRow 2 with delta -5
    // gives -3 and is clamped to 0.
    int t = view->TopRow + delta;
    if (t < 0) {
        t = 0;
    } else if (t > view->MaxTopRow) {
        // This also pulls back a TopRow left too large when a group closed: TopRow 30 with
        // MaxTopRow 10 moves to 10 even for delta 0.
        t = view->MaxTopRow;
    }
    if (t == view->TopRow) return ScrollUnmoved;
    view->TopRow = static_cast<std::uint16_t>(t);
    PaintIndex(view);
    return ResultOk;
}
