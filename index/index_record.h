// The outline view's records: the IndexView, its laid-out IndexRows and its IndexFont cache.
// Only data; the operations on them are in index_view.h, font_cache.h, layout.h, paint.h,
// interaction.h and outline_state.h.
#pragma once

#include <cstdint>

#include "content/index_document.h"
#include "platform/types.h"
#include "state/app_state.h"

struct IndexRow {
    std::uint16_t TextOffset;  // document offset of the row's first character, stored order
    std::uint16_t TextLength;  // characters in the row
    // Left edge of the text, view coordinates. Signed (16 bits, as every row field): a row
    // that takes one character in a view narrower than it starts left of the view.
    std::int16_t X;
    std::uint16_t Width;   // the text's width, pixels
    std::uint16_t Height;  // tmHeight of the row's font, pixels
    std::uint16_t Id;      // the record's
    std::uint8_t Style;    // the record's; VisibleBit and OpenBit change at run time; 0 ends Rows
};

struct IndexFont {
    IndexFont* Next;
    HFONT FontHandle;  // none when creation failed
    std::uint8_t StyleKey;
};

struct IndexView {
    IndexRow* Rows;            // Capacity rows and the zero row after them
    HDC DeviceContext;         // borrowed from the dialog
    std::uint8_t* Document;    // owned
    std::int32_t PaintedRows;  // rows drawn by the last paint: the page size
    FontSettings Font;         // the view's own copy; makes its fonts
    IndexFont* Fonts;          // newest first
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;
    std::uint16_t TopRow;       // visible rows scrolled off above the view
    std::uint16_t VisibleRows;  // rows with VisibleBit
    std::uint16_t RowCount;
    std::uint16_t Capacity;
    std::uint16_t MaxTopRow;       // largest TopRow at which the last visible row is still shown
    std::uint16_t CurrentArticle;  // its rows (the list's and the bookmark's) are marked; 0: none
};

// A record's text ends Level * this many pixels left of the view's right edge.
constexpr int kIndexIndentPx = 13;

// The Number of an Id: an article row's article, or a group's own number.
constexpr int IdNumber(std::uint16_t id) {
    return id & IdNumberMask;
}

// A row's indent in pixels: how far its text ends left of the view's right edge.
inline int RowIndent(const IndexView* view, const IndexRow* row) {
    return view->Left + view->Width - row->X - row->Width;
}

// Whether row b, shown after row a, goes on a's record: the rows of a wrapped title share its
// Id and step back through its stored text, while a later record of the same Id (a bookmarked
// article's own row below its bookmark) starts further on in the document.
inline bool ContinuesRecord(const IndexRow* a, const IndexRow* b) {
    return b->Id == a->Id && b->TextOffset < a->TextOffset;
}
