// Painting the view: the lines that fit from TopRow down, in their fonts and colours, with
// their Prefix words, rules and blank rows; then the search match again in blue on yellow.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ArticleView;
struct LineEntry;

constexpr COLORREF kHighlightText = 0x00FF0000;        // blue
constexpr COLORREF kHighlightBackground = 0x0000FFFF;  // yellow

// Draws the view (erasing its rectangle first with erase set) and counts the display rows drawn
// into PaintedRows; a TopRow beyond DisplayRows becomes MaxTopRow first. -1 without a view,
// document or lines (nothing drawn, PaintedRows kept); else PaintMatch's result when a match is
// set, else 0.
int PaintArticle(ArticleView* view, int erase);

// Draws the visible part of [MatchStart, MatchEnd) again highlighted. -1 as PaintArticle, else 0.
int PaintMatch(ArticleView* view);

// Highlights the part of a run of count bytes at document offset run - document, laid out from
// x on line, that lies in the match range: a yellow box one pixel taller than the line above
// and below, and the codes in blue. Positions come from the width table of the line's font.
void HighlightRun(ArticleView* view, const std::uint8_t* document, const std::uint8_t* run,
                  int count, int x, int y, const LineEntry* line);
