// The outline view's life: the IndexView holds one index document, its laid-out IndexRows and a
// font per style key, for as long as the Choose Section dialog is open. The records are in
// index_record.h and the font cache in font_cache.h (both included here, so the view's users
// need only this header); layout is in index/layout.h, painting in index/paint.h, taps and
// scrolling in index/interaction.h, the open state in index/outline_state.h.
#pragma once

#include "index/font_cache.h"
#include "index/index_record.h"
#include "platform/types.h"

// A new view on context with the rectangle (or an empty one), a copy of settings and room for
// capacity rows (none when capacity is not above 0 or memory is short: the first layout makes
// them). None without a context or without memory for the record.
IndexView* CreateIndexView(HDC context, const RECT* rect, const FontSettings* settings,
                           int capacity);

// Frees the document, the rows and every font of the cache; the record too with releaseRecord.
void DestroyIndexView(IndexView* view, bool releaseRecord);

// New width and height; lays the view's own document out again (which it keeps). Gives what
// LayoutIndex gives.
int ResizeIndexView(IndexView* view, int width, int height);
