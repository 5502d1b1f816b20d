// Saving, restoring and revealing the outline's open state, in the rows' Style bits.
#include "index/outline_state.h"

#include "content/index_document.h"
#include "index/layout.h"
#include "state/alloc_or_abort.h"
#include "state/results.h"

namespace {

bool Shown(const IndexRow& row) {
    return (row.Style & VisibleBit) != 0;
}

// Calls item(row) for the first row of every shown item; gives their number.
template <typename Item>
int ForEachShownItem(const IndexView* view, Item item) {
    int count = 0;
    // Starting from 0 also passes over rows whose Id is 0, the value that ends a saved list.
    std::uint16_t last = 0;
    for (int i = 0; view->Rows[i].Style != 0; ++i) {
        const IndexRow& row = view->Rows[i];
        // Hidden rows leave last alone, so the comparison is with the previous shown row and a
        // wrapped title counts once.
        if (!Shown(row) || row.Id == last) continue;
        last = row.Id;
        item(row);
        ++count;
    }
    return count;
}

}  // namespace

OutlineItem* SaveOutlineState(IndexView* view) {
    if (!view || !view->Document || !view->Rows) return nullptr;
    // The first pass only counts, to size the list; the second fills it. Both use the same walk,
    // so the number of items written matches the room made.
    const int count = ForEachShownItem(view, [](const IndexRow&) {});
    if (count == 0) return nullptr;
    auto* state = static_cast<OutlineItem*>(
        AllocOrAbort(sizeof(OutlineItem) * (static_cast<std::size_t>(count) + 1)));
    if (!state) return nullptr;
    int k = 0;
    ForEachShownItem(view, [&](const IndexRow& row) {
        state[k++] = {row.Id, static_cast<std::uint16_t>(row.Style & OpenBit)};
    });
    state[k] = {0, 0};
    return state;
}

int RestoreOutlineState(IndexView* view, const OutlineItem* state) {
    if (!view || !view->Document || !view->Rows || !state) return ResultMissing;
    IndexRow* rows = view->Rows;
    // The cursor only moves forward, so the list must be in row order, as SaveOutlineState writes
    // it.
    int cursor = 0;
    for (const OutlineItem* item = state; item->Id != 0; ++item) {
        while (rows[cursor].Style != 0 && rows[cursor].Id != item->Id) ++cursor;
        if (rows[cursor].Style == 0) break;
        // For an item saved as closed only VisibleBit is asked for, so an OpenBit the layout has
        // already set stays set.
        const std::uint8_t bits = static_cast<std::uint8_t>(VisibleBit | (item->Open & OpenBit));
        for (;;) {
            IndexRow& row = rows[cursor];
            if ((row.Style & bits) != bits) {
                // The layout has already counted rows whose stored Style is visible; only rows
                // that were hidden are added.
                if (!Shown(row)) ++view->VisibleRows;
                row.Style |= bits;
            }
            // The cursor stops on the item's last row, not past it, so the next search starts
            // inside the list.
            if (rows[cursor + 1].Style == 0 || rows[cursor + 1].Id != item->Id) break;
            ++cursor;
        }
    }
    ComputeMaxTopRow(view);
    return ResultOk;
}

void ShowRun(IndexView* view, int r, int step) {
    // r may equal RowCount: that is the zero row, whose Style 0 keeps the loop from running.
    if (!view || !view->Rows || r < 0 || r > view->RowCount) return;
    const std::uint16_t id = view->Rows[r].Id;
    while (r >= 0 && view->Rows[r].Style != 0 && view->Rows[r].Id == id) {
        IndexRow& row = view->Rows[r];
        if (!Shown(row)) {
            row.Style |= VisibleBit;
            ++view->VisibleRows;
            // Only a group that was hidden is closed here; one already shown keeps its open bit.
            if (row.Id & GroupBit) row.Style &= ~OpenBit;
        }
        r += step;
    }
}

void RevealArticle(IndexView* view, int n) {
    if (!view || !view->Document || !view->Rows || n == 0) return;
    IndexRow* rows = view->Rows;
    int a = 0;
    while (rows[a].Style != 0 && !(IdNumber(rows[a].Id) == n && !(rows[a].Id & GroupBit))) ++a;
    if (rows[a].Style == 0 || Shown(rows[a])) return;
    ShowRun(view, a, +1);
    // b passes the article's remaining rows to reach the next item. At the end of the list it
    // stops on the zero row and ShowRun does nothing.
    int b = a + 1;
    while (rows[b].Style != 0 && rows[b].Id == rows[a].Id) ++b;
    ShowRun(view, b, +1);
    // m is the smallest indent met so far on the way up. For an article at 26 in a group at 13
    // inside one at 0, siblings at 26 are passed over, then the rows at 13 and at 0 are shown.
    int m = RowIndent(view, &rows[a]);
    for (int i = a; i >= 0; --i) {
        const int indent = RowIndent(view, &rows[i]);
        if (indent < m) {
            m = indent;
            // Going up, the last row of a wrapped title is met first, so the run is shown with
            // step -1. Its other rows have the same indent and do not pass the test again.
            ShowRun(view, i, -1);
        }
    }
    // More rows are shown now, so the last scroll position that still shows the last row moves.
    ComputeMaxTopRow(view);
}
