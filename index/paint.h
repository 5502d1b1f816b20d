// Painting the outline: the visible rows from TopRow down, as many as fit whole, each item
// with its 9 x 9 marker (bitmaps 201 to 203 of AppState.MarkerBitmaps) 4 pixels right of the
// first of its rows drawn. Painting writes to the view's context directly; the caller picks
// the moment.
#pragma once

#include "index/index_record.h"

constexpr int kMarkerSizePx = 9;
constexpr int kMarkerGapPx = 4;  // between a row's text and its marker

// Fills the view's rectangle in the palette's ground and draws the rows and markers, the rows of
// CurrentArticle across the view in the match colours; sets PaintedRows, and
// TopRow = MaxTopRow when TopRow had passed VisibleRows. ResultMissing (nothing drawn, not even
// the fill) without a document or rows. The context's font and text colour are put back.
int PaintIndex(IndexView* view);

// Draws row's marker for a row whose top is at y: the open or closed group's box, or the page;
// black lines on the current article's mark, else black on white (light lines on the ground in
// the dark palette).
// Nothing when the bitmap is missing or no memory context can be made.
void DrawMarker(IndexView* view, const IndexRow* row, int y);

// The row TopRow visible rows down: the first row after the TopRow-th visible one, or the end
// row when there are not that many.
int FirstShownRow(const IndexView* view);
