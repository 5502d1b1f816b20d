// The reading place: the text the user last brought to the top of the view, kept as a document
// offset so that a re-layout (a resize, new fonts) shows the same text rather than the same row.
#pragma once

struct ArticleView;

// The place: the document offset of the text read first on the top row. A TopRow set since the
// place was last noted (paging, scrolling, a search, a jump) makes the top row's text the
// place. -1 without a view, lines or document.
int ArticlePlace(ArticleView* view);

// Shows offset as near the top as the view allows (ShowTextOffset) and makes it the place.
// 1 when a line holds offset, else 0 and nothing changes.
int ShowArticlePlace(ArticleView* view, int offset);

// At start: the stored row when its line still holds the stored place (the same article at the
// same size, also a row past the last full page), else the place shown by ShowArticlePlace;
// with no place inside the article, the row alone.
void RestoreArticlePlace(ArticleView* view, int row, int offset);

// Around a layout of the held document: NotePlaceBeforeLayout takes the place from the old
// lines; RestorePlaceAfterLayout shows it on the new ones without moving it, so a resize there
// and back returns to the same row.
void NotePlaceBeforeLayout(ArticleView* view);
void RestorePlaceAfterLayout(ArticleView* view);
