// The IndexView's life: made, resized and destroyed with its rows, document and fonts.
#include "index/index_view.h"

#include <cstdlib>
#include <cstring>

#include "content/index_document.h"
#include "index/layout.h"
#include "platform/api.h"
#include "state/alloc_or_abort.h"
#include "state/results.h"

// The record is zeroed, so until LayoutIndex accepts a document the view has none, with no fonts
// and TopRow 0.
IndexView* CreateIndexView(HDC context, const RECT* rect, const FontSettings* settings,
                           int capacity) {
    if (!context) return nullptr;
    auto* view = static_cast<IndexView*>(AllocOrAbort(sizeof(IndexView)));
    if (!view) return nullptr;
    std::memset(view, 0, sizeof(*view));
    view->DeviceContext = context;
    if (settings) view->Font = *settings;
    if (rect) {
        view->Left = rect->left;
        view->Top = rect->top;
        view->Width = rect->right - rect->left;
        view->Height = rect->bottom - rect->top;
    }
    if (capacity > 0 && capacity <= kMaxIndexRows) {
        view->Rows = static_cast<IndexRow*>(
            AllocOrAbort(sizeof(IndexRow) * (static_cast<std::size_t>(capacity) + 1)));
        if (view->Rows) {
            // Style 0 ends the rows, so zeroing this one is enough for the list to read as empty.
            std::memset(&view->Rows[0], 0, sizeof(IndexRow));
            view->Capacity = static_cast<std::uint16_t>(capacity);
        }
    }
    return view;
}

void DestroyIndexView(IndexView* view, bool releaseRecord) {
    if (!view) return;
    std::free(view->Document);
    view->Document = nullptr;
    std::free(view->Rows);
    view->Rows = nullptr;
    view->Capacity = 0;
    view->RowCount = 0;
    view->VisibleRows = 0;
    // Needs DeviceContext still valid, since a cached font selected there is swapped out before
    // deletion.
    FreeIndexFonts(view);
    if (releaseRecord) std::free(view);
}

int ResizeIndexView(IndexView* view, int width, int height) {
    if (!view) return ResultMissing;
    view->Width = width;
    // The fonts are bounded by the view's height: made again for a new one.
    if (height != view->Height) FreeIndexFonts(view);
    // Set after the comparison, which needs the old height, and before the layout, which sizes
    // fonts and MaxTopRow by the new one.
    view->Height = height;
    // The layout puts the stored Style bits back, so groups toggled since then keep their state
    // only through SaveOutlineState before and RestoreOutlineState after.
    return LayoutIndex(view, view->Document);
}
