// The reader's one view: the record of the article being shown, its laid-out lines and its
// cache of fonts, and the operations that create, resize, re-font and destroy it.
// Laying out, painting, scrolling and the banner work on the same record (reader/*.h).
#pragma once

#include <cstdint>

#include "content/article_document.h"  // the Attributes bits a line keeps
#include "platform/types.h"
#include "shell/app_state.h"

// Entries of a FontSlot's width table: one per ReaderCode 16..127.
constexpr int kWidthTableSize = 112;
constexpr int kFirstMeasuredCode = 16;
constexpr int kLastMeasuredCode = 127;
// The table counts as not built while either of these sits in its entry.
constexpr std::uint16_t kNotMeasuredCode16 = 0xFFFF;
constexpr std::uint16_t kNotMeasuredCode17 = 0xBAAD;

// SelectArticleFont codes: bits 0-4 the style key; either of 0x300 also sets the text colour.
constexpr int kSetTextColour = 0x100;
constexpr COLORREF kTitleBlue = 0x00FF0000;
constexpr COLORREF kTextBlack = 0x00000000;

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
    HFONT FontHandle;    // none when creation failed or after the font was deleted
    std::uint8_t StyleKey;  // 0..0x1F
    std::uint16_t WidthTable[kWidthTableSize];  // advance of ReaderCode 16 + i, pixels
};

struct ArticleView {
    LineEntry* Lines;          // Capacity entries plus an end entry
    HDC DeviceContext;         // borrowed from the main window
    std::uint8_t* Document;    // owned; freed when replaced or destroyed
    std::int32_t PaintedRows;  // display rows drawn by the last paint: the page size
    FontSettings Settings;     // the view's own copy
    FontSlot* Fonts;           // newest first
    std::uint16_t* ActiveWidths;  // WidthTable of the slot selected last
    std::int32_t Left;
    std::int32_t Top;
    std::int32_t Width;
    std::int32_t Height;
    std::uint16_t TopRow;       // first display row shown
    std::uint16_t DisplayRows;  // lines plus blank rows
    std::uint16_t LineCount;
    std::uint16_t Capacity;
    std::uint16_t MaxTopRow;    // largest TopRow at which the view is still full
    std::uint16_t MatchStart;   // search match [MatchStart, MatchEnd); both 0: none
    std::uint16_t MatchEnd;
};

// A new view on context with the rectangle (or an empty one), a copy of settings and room for
// capacity lines (none when capacity is 0 or memory is short: the first layout makes them).
// None without a context or without memory for the record.
ArticleView* CreateArticleView(HDC context, const RECT* rect, const FontSettings* settings,
                               int capacity);

// New size; lays the held document out again. -1 no view, -5 a size not above 0, else the
// layout's result. Left, Top and TopRow stay.
int ResizeArticleView(ArticleView* view, int width, int height);

// With settings none: deletes every slot's font (slots stay) and gives 0. Otherwise copies them,
// recreates every slot's font, lays out again (1 when that fails) and gives the paint's result.
// -1 without a view.
int ApplyFontSettings(ArticleView* view, const FontSettings* settings);

// Selects the font of style key code & 0x1F into the view's context, adding a slot when none has
// a font; with code & 0x300 also sets the text colour (blue for keys with 0x0C, else black).
// Gives the font selected before, or none (no view, or no memory for a slot: nothing selected).
HFONT SelectArticleFont(ArticleView* view, int code);

// Internal steps of SelectArticleFont and ApplyFontSettings. AddFontSlot gives the new slot's
// font (none when the slot or its font could not be made).
HFONT AddFontSlot(ArticleView* view, int key);
void CreateSlotFont(ArticleView* view, FontSlot* slot, int key);

// Called by the layout when index reaches Capacity: 128 more entries. 0, or -2 when memory is
// short or Capacity would pass 65535 (then entry index is zeroed so Lines still ends).
int GrowLines(ArticleView* view, int index);

// Frees the document, the lines and every font; the record too with releaseRecord set.
void DestroyArticleView(ArticleView* view, int releaseRecord);
