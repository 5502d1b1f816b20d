// The title banner: after a search lands in an article, a framed yellow box at the bottom of
// the view names the article by its title and subtitle. Only pixels; the next paint covers it.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct ArticleView;

// A title text found in a document.
struct TitleText {
    std::uint32_t Length;      // bytes of ReaderCode
    std::uint32_t Width;       // pixels, once measured
    const std::uint8_t* Text;  // first byte, inside the document
};

// Fills the outputs given (either may be null) from the document's title and subtitle records
// (FindTitleRecord and FindSubtitleRecord). Missing texts come back with length 0 and no text.
void FindTitleRecords(const std::uint8_t* document, TitleText* title, TitleText* subtitle);

// Draws count one-pixel frames in colour, each inside the one before, and shrinks rect by count
// on every side (also when no pen could be made: then only the frames are missing).
void DrawNestedFrames(HDC context, RECT* rect, COLORREF colour, int count);

// The banner's outer box for lines text lines of lineHeight pixels, the widest widestPx wide:
// the lines plus 2 * lineHeight + 8 pixels wide (at most the view with its margins), centred; from
// lines * lineHeight + 12 above the view's bottom edge to 2 above it.
RECT BannerBox(const ArticleView* view, int lines, int lineHeight, int widestPx);

// Draws the banner for the view's document; nothing without a view, a document, or a title or
// subtitle. Leaves the text colour black.
void ShowTitleBanner(ArticleView* view);
