// The reader view's records: the ArticleView, its laid-out LineEntry rows and its FontSlot
// cache. Only data and the area's edges derived from it; the operations on them are in
// article_view.h, font_cache.h, layout.h, paint.h, scroll.h and banner.h.
#pragma once

#include <cstdint>

#include "content/article_document.h"  // the Attributes bits a line keeps
#include "glyphs/width_table.h"
#include "platform/types.h"
#include "state/app_state.h"

// A slot's width table counts as not built while either of these sits in its entry.
constexpr std::uint16_t kNotMeasuredCode16 = 0xFFFF;
constexpr std::uint16_t kNotMeasuredCode17 = 0xBAAD;

struct LineEntry {
    std::uint16_t TextOffset;   // document offset of the body (or of the Prefix, left-to-right)
    std::uint16_t TextLength;   // bytes of the body; 0 for a rule
    std::uint16_t X;            // left edge of the body or rule, view coordinates
    std::uint16_t PrefixWidth;  // width of the Prefix column on a paragraph's first line, else 0
    std::uint16_t Width;        // measured width of the body, or the rule's width, pixels
    std::uint16_t Height;       // tmHeight of the line's font, pixels
    std::uint8_t Attributes;    // the record's; BlankRowBit only on its last line; 0 ends Lines
};

struct FontSlot {
    FontSlot* Next;
    HFONT FontHandle;       // none when creation failed or after the font was deleted
    std::uint8_t StyleKey;  // 0..0x1F
    std::uint16_t WidthTable[kWidthTableSize];  // advance of ReaderCode 16 + i, pixels
};

struct ArticleView {
    LineEntry* Lines;             // Capacity entries plus an end entry
    HDC DeviceContext;            // borrowed from the main window
    std::uint8_t* Document;       // owned; freed when replaced or destroyed
    std::int32_t PaintedRows;     // display rows drawn by the last paint: the page size
    FontSettings Settings;        // the view's own copy; makes its fonts
    FontSlot* Fonts;              // newest first
    std::uint16_t* ActiveWidths;  // WidthTable of the slot selected last
    // The text column, screen-relative in the main window; the lines are laid out for Width.
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;
    // The view's area is the column and a margin on either side: Margin is 0 unless the line
    // measure (MaxLineChars average characters of the body font, 0: none) is narrower than
    // the area, which then centres the column.
    std::int32_t Margin;
    std::int32_t MaxLineChars;
    std::uint32_t FontDpi;  // GetDpiForSystem when the fonts were made: default sizes follow it
    // The tallest cell the slots' fonts have unbounded (INT32_MAX: not known): while the view's
    // height stays at or above it, the bound to that height leaves every font as it is.
    std::int32_t TallestCellPx;
    std::uint16_t TopRow;       // first display row shown
    std::uint16_t DisplayRows;  // lines plus blank rows
    std::uint16_t LineCount;
    std::uint16_t Capacity;
    std::uint16_t MaxTopRow;   // largest TopRow at which the view is still full
    std::uint16_t MatchStart;  // search match [MatchStart, MatchEnd); both 0: none
    std::uint16_t MatchEnd;
    // The reading place (place.h): the text last brought to the top, and the TopRow it was
    // noted at; PlaceKept only while it belongs to the held document.
    std::uint16_t PlaceOffset;
    std::uint16_t PlaceRow;
    bool PlaceOnBlank;  // TopRow was the blank row above the place's line
    bool PlaceKept;
};

// The area's edges: the column widened by its margins.
inline int ViewAreaLeft(const ArticleView* view) {
    return view->Left - view->Margin;
}
inline int ViewAreaWidth(const ArticleView* view) {
    return view->Width + 2 * view->Margin;
}
