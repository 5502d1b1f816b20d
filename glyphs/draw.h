// Drawing runs of ReaderCode. In the code bases 1488 and 128 the reader's lines are drawn one
// glyph at a time from the right edge leftwards, every point centred in its letter's box unless
// the font places it (DrawGlyphs); otherwise, and for prefixes, banner and index rows, the
// converted run is drawn centred in its box with one DrawTextW call (DrawRunCentered).
#pragma once

#include <cstdint>

#include "platform/text.h"
#include "platform/types.h"

// DrawTextW format of every glyph and run.
constexpr UINT kGlyphFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

// One glyph of a run as DrawGlyphs paints it: a unit centred in box (DT_CENTER | DT_VCENTER),
// or, when atOrigin, drawn with its cell's top-left at (box.left, box.top).
struct GlyphPiece {
    WCHAR unit;
    bool point;  // a vowel point (holam included), not a letter
    bool atOrigin;
    RECT box;
};
using GlyphSink = void (*)(HDC context, const GlyphPiece& piece, void* data);

// Where DrawGlyphs puts each glyph of a run, handed to sink in painting order; box as for
// DrawGlyphs. Paints nothing itself.
void PlaceGlyphs(HDC context, const std::uint16_t* widths, const std::uint8_t* codes,
                 std::int32_t count, RECT* box, GlyphSink sink, void* data);

// Paints one piece as DrawGlyphs does.
void PaintGlyphPiece(HDC context, const GlyphPiece& piece);

// Bases 1488 and 128 only. Draws count codes on context against box's right edge, the last code
// first, each in a box as wide as its entry in widths (the width table of the selected font; none
// gives every box width 0); points reuse the box of the glyph drawn just before, holam a 3-pixel
// box at its left edge. Sets the background mode to TRANSPARENT and leaves it so; box ends with
// left == right at the position after the last glyph. While PointsHidden, no point is drawn and
// every letter form is drawn as its plain letter, the boxes moving exactly as with the points.
void DrawGlyphs(HDC context, const std::uint16_t* widths, const std::uint8_t* codes,
                std::int32_t count, RECT* box);

// Converts count codes for the current code base (reversed under the Reverse switch) and draws
// them centred in (x, y, w, h). Draws nothing when the conversion has no memory.
void DrawRunCentered(HDC context, const std::uint8_t* codes, std::int32_t count, int x, int y,
                     int w, int h);

// DrawGlyphs in the bases 1488 and 128, else DrawRunCentered.
void DrawRun(HDC context, const std::uint16_t* widths, const std::uint8_t* codes,
             std::int32_t count, int x, int y, int w, int h);

// DrawRunCentered in the given text and background colours; both are restored afterwards.
void DrawRunColored(HDC context, const std::uint8_t* codes, std::int32_t count, int x, int y, int w,
                    int h, COLORREF text, COLORREF background);

// Fills (left, top, width, height) with the stock brush stockIndex (WHITE_BRUSH, ...).
void FillBox(HDC context, int left, int top, int width, int height, int stockIndex);
// Fills (left, top, width, height) with a solid colour.
void FillColour(HDC context, int left, int top, int width, int height, COLORREF colour);
