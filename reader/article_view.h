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

// New size of the view's area (the column and its margins); places the column in it and lays
// the held document out again, with fonts made anew when GetDpiForSystem has changed since
// they were made or the old or new height is below a font's own cell (CreateFontWithin's
// bound). ResultMissing without a view, ResultBadSize for a size not above 0, else the
// layout's result. The area's left edge, Top and the place stay.
int ResizeArticleView(ArticleView* view, int width, int height);

// Places the text column in the area from areaLeft, areaWidth wide: the whole area, or when
// MaxLineChars is set and the area is wider than that many average characters of the body
// font (key 1), that measure centred with equal margins. Lays nothing out.
void PlaceTextColumn(ArticleView* view, int areaLeft, int areaWidth);

// Sets MaxLineChars (below 0 counts as 0), places the column again and, when it moved, lays
// the held document out again keeping the place. ResultMissing without a view, else ResultOk
// or the layout's result.
int SetLineMeasure(ArticleView* view, int chars);

// The body font's height in pixels as drawn (key 1's tmHeight); 0 without a view.
int BodyTextHeight(ArticleView* view);

// With settings none: deletes every slot's font (slots stay) and gives 0. Otherwise copies them,
// recreates every slot's font, places the column for the new body font, lays out again
// (ResultNotLaidOut when that fails) and gives the paint's result. ResultMissing without a view.
int ApplyFontSettings(ArticleView* view, const FontSettings* settings);

// Frees the document, the lines and every font; the record too with releaseRecord set.
void DestroyArticleView(ArticleView* view, bool releaseRecord);
