// The view's font cache: one IndexFont per style key met, made from the view's own copy of the
// font settings by the same size and weight rules as the reader's fonts.
#pragma once

#include "index/index_record.h"
#include "platform/types.h"

// SelectStyleFont: with this bit in code the text colour is set too.
constexpr int kStyleSetsColour = 0x100;

// Selects the font of style key code & 0x1F into the view's context, making and caching it on
// first use; with code & kStyleSetsColour also sets the text colour (blue for a key with both
// large and bold, else black). Gives the font selected before; none when nothing was selected
// (no font could be made).
HFONT SelectStyleFont(IndexView* view, int code);

// Deletes every font of the cache and frees its entries, first putting the stock font into the
// context when it holds one of them.
void FreeIndexFonts(IndexView* view);
