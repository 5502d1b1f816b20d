// The outline's open state beyond taps: saving which items are shown and which groups are open
// before a new layout (which puts every Style back to the stored one) and restoring it after,
// and revealing the current article's row with its ancestors when the dialog opens.
#pragma once

#include <cstdint>

#include "index/index_record.h"

// One item of a saved state; an Id of 0 ends the list.
struct OutlineItem {
    std::uint16_t Id;
    std::uint16_t Open;  // OpenBit for an open group, else 0
};

// A new list of the shown items in row order (each a visible row whose Id differs from the
// visible row before it), with their open bits; the caller frees it with free(). None without a
// document or rows, with nothing shown, or without memory.
OutlineItem* SaveOutlineState(IndexView* view);

// Shows each saved item's rows again, and opens it when it was open; sets bits only. Items are
// looked for in order from where the last one was found; those not found change nothing.
// Recomputes MaxTopRow. 0, or ResultMissing without a document, rows or state.
int RestoreOutlineState(IndexView* view, const OutlineItem* state);

// Shows the run of rows with row r's Id, from r by step (+1 or -1). A group shown this way is
// closed. Nothing when r lies before the first row.
void ShowRun(IndexView* view, int r, int step);

// Makes the first row of article n (not a group) visible with the item after it and every
// ancestor (each row above it with a smaller indent than the last one shown). Nothing for n 0,
// without a document or rows, or when the row is visible already. Recomputes MaxTopRow.
void RevealArticle(IndexView* view, int n);
