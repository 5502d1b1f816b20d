// The reader's one view: creating, resizing, re-fonting and destroying the ArticleView. The
// records are in view_record.h and the font cache in font_cache.h (both included here, so the
// view's users need only this header); laying out, painting, scrolling and the banner work on
// the same record (reader/*.h).
#pragma once

#include "platform/types.h"
#include "reader/font_cache.h"
#include "reader/view_record.h"

// A new view on context with the rectangle (or an empty one), a copy of settings and room for
// capacity lines (none when capacity is 0 or memory is short: the first layout makes them).
// None without a context or without memory for the record.
ArticleView* CreateArticleView(HDC context, const RECT* rect, const FontSettings* settings,
                               int capacity);

// New size; lays the held document out again. ResultMissing without a view, ResultBadSize for
// a size not above 0, else the layout's result. Left, Top and TopRow stay.
int ResizeArticleView(ArticleView* view, int width, int height);

// With settings none: deletes every slot's font (slots stay) and gives 0. Otherwise copies them,
// recreates every slot's font, lays out again (ResultNotLaidOut when that fails) and gives the
// paint's result.
// ResultMissing without a view.
int ApplyFontSettings(ArticleView* view, const FontSettings* settings);

// Frees the document, the lines and every font; the record too with releaseRecord set.
void DestroyArticleView(ArticleView* view, bool releaseRecord);
