// Moving through the article by display rows: scrolling with clamping, the main window's
// scroll bar, the repaint it follows, and paging by taps on the halves of the view.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ArticleView;

// Moves TopRow by delta rows within the document and repaints (erasing) with paint set.
// A forward move from at or beyond MaxTopRow does nothing; a move past DisplayRows lands on
// MaxTopRow; a move above row 0 lands on 0. ResultMissing without a view, ScrollUnmoved when
// TopRow is unchanged (nothing painted), ScrollMovedNotPainted without paint, else
// PaintArticle's result.
int ScrollRows(ArticleView* view, int delta, bool paint, bool clamp);

// Paints gApp.View at once, erasing first, and syncs window's scroll bar; null means
// gApp.MainWindow. Whoever moves the view outside WM_PAINT (a new article, a search) calls it.
void RedrawView(HWND window);

// Puts the range 0..MaxTopRow and the position TopRow of gApp.View on window's vertical bar,
// when the Flags keep a scroll bar and the view exists.
void SyncScrollBar(HWND window);

// 1 when (x, y) lies on the view, its margins included, widened by the gutter to the left,
// right and upward.
int HitArticleView(const ArticleView* view, int x, int y);

// Pages back or forward by the half of the view tapped (halves by TapZonesVertical), by half a
// page or a page less one row (TapPageField), then syncs the scroll bar. 1 when the tap paged
// (even when at an end nothing moved), 0 when it missed the view or tap paging is off.
int TapPage(HWND window, ArticleView* view, int x, int y, bool paint);

// The rows a paging key moves for a page of pageRows under the given Flags field value
// (KeyPageField or TapPageField): half a page for the field's values halfA and halfB
// (KeyPageHalfA/B, TapPageHalfA/B), else a page less one row; never less than one row.
int PageStep(int pageRows, std::uint32_t field, std::uint32_t halfA, std::uint32_t halfB);
