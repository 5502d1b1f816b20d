// Painting the view: the lines that fit from TopRow down, in their fonts and colours, with
// their Prefix words, rules and blank rows; then the search match again in the palette's match
// colours (blue on yellow in the light one).
#pragma once

#include <cstdint>

#include "platform/types.h"
#include "state/palette.h"

struct ArticleView;
struct LineEntry;

// Draws the view (erasing its rectangle, margins included, first with erase set) and counts the
// display rows drawn into PaintedRows; a TopRow beyond DisplayRows becomes MaxTopRow first.
// ResultMissing without a view, document or lines (nothing drawn, PaintedRows kept); else
// PaintMatch's result when a match is set, else ResultOk.
int PaintArticle(ArticleView* view, bool erase);

// Draws the visible part of [MatchStart, MatchEnd) again highlighted. ResultMissing as
// PaintArticle, else ResultOk.
int PaintMatch(ArticleView* view);

// Highlights the part of a run of count bytes at document offset run - document, laid out from
// x on line, that lies in the match range: a yellow box one pixel taller than the line above
// and below, and the codes in blue. Positions come from the width table of the line's font.
void HighlightRun(ArticleView* view, const std::uint8_t* document, const std::uint8_t* run,
                  int count, int x, int y, const LineEntry* line);
