// Line layout: breaking an article document into LineEntry rows for the view's width, counting
// display rows and the last full-page TopRow, and finding the row that shows an offset.
#pragma once

#include <cstdint>

struct ArticleView;

// Lays document out for the view. 0 success; 2 no document (with replace the held one is freed);
// -4 document refused (first byte 0, or an empty first text that is not a rule); -2 no memory
// (the lines made so far stay usable, and the view holds document); -1 no view. A document
// other than the held one replaces it and the held one is freed, with or without replace; the
// held one passed again is laid out again. The view owns document from then on. Clears the
// match range; TopRow is kept. Every line takes at least one byte, so the layout always ends.
int LayoutArticle(ArticleView* view, std::uint8_t* document, int replace);

// Sets and gives MaxTopRow from the tail of Lines that fits in Height; -1 and nothing changed
// without Lines, DisplayRows or LineCount.
int FindMaxTopRow(ArticleView* view);

// Puts TopRow on the row of the first line holding offset (both ends included), at most
// MaxTopRow, and gives 1; gives 0 and leaves TopRow when no line holds it.
int ShowTextOffset(ArticleView* view, int offset);
