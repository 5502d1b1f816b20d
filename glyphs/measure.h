// Measuring runs of ReaderCode: by a font's width table (right-to-left text and the match
// highlight) or by converting the run and asking the platform (everything else).
#pragma once

#include <cstdint>

#include "platform/types.h"

// Sums widths[c - 16] over the leading codes and stops before the first code that would carry
// the sum beyond *width (an unsigned comparison: 0x7FFF is no practical limit) or at a code 0.
// Points (21..31) and codes outside 16..127 take no width and always fit. In: *width the limit,
// *count the most codes. Out: the width and number of the codes that fit. Without a table:
// *width = 0 and *count unchanged.
void MeasureByTable(const std::uint16_t* widths, const std::uint8_t* codes, std::int32_t* width,
                    std::int32_t* count);

// The same contract through the platform: the run is converted for the current code base and
// measured with GetTextExtentExPointW in the font selected in context. *count comes back as a
// number of codes: a pair that does not fit whole, and points before a code that does not fit
// (a point stands before its letter), are left out. Without memory for the conversion: *width = 0
// and *count unchanged, as without a table.
void MeasureRun(HDC context, const std::uint8_t* codes, std::int32_t* width, std::int32_t* count);

// CreateFontIndirectW of *font, bounded to a view maxHeightPx high: when the font's cell
// (tmHeight in context) is taller than that, *font takes the cell height maxHeightPx instead
// (one pixel less at a time while rounding still leaves it taller), so a line always fits. A
// stored size is taken as it comes (up to 1024), which may be far beyond a handheld's screen.
// maxHeightPx <= 0 or no context: no bound. Gives the font, or null when none could be made.
// naturalCellPx, when given, receives the cell height the font has unbounded, or INT_MAX when
// that is not known (no font, no context, no bound): a view whose height stays at or above it
// keeps the same font.
HFONT CreateFontWithin(HDC context, LOGFONTW* font, int maxHeightPx, int* naturalCellPx = nullptr);
