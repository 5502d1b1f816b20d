// Line layout: breaking an article document into LineEntry rows for the view's width, counting
// display rows and the last full-page TopRow, and finding the row that shows an offset.
#pragma once

#include <cstdint>

struct ArticleView;

// Lays document out for the view. ResultOk; ResultNoDocument without a document (with replace
// the held one is freed); ResultRefused for a document that fails CheckArticleDocument;
// ResultNoMemory (the lines made so far stay usable, and the view holds document); ResultMissing
// without a view. A document
// other than the held one replaces it and the held one is freed, with or without replace; the
// held one passed again is laid out again. The view owns document from then on. Clears the
// match range; TopRow is kept. Every line takes at least one byte, so the layout always ends.
int LayoutArticle(ArticleView* view, std::uint8_t* document, bool replace);

// Called by the layout when index reaches Capacity: 128 more entries. ResultOk, or
// ResultNoMemory when memory is short or Capacity would pass 65535 (then entry index is zeroed
// so Lines still ends).
int GrowLines(ArticleView* view, int index);

// Sets and gives MaxTopRow from the tail of Lines that fits in Height; ResultMissing and nothing
// changed without Lines, DisplayRows or LineCount.
int FindMaxTopRow(ArticleView* view);

// Puts TopRow on the row of the first line holding offset (both ends included), at most
// MaxTopRow, and gives 1; gives 0 and leaves TopRow when no line holds it.
int ShowTextOffset(ArticleView* view, int offset);
