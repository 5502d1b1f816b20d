// The view's font cache: one FontSlot per style key, each with its font and width table, made
// the first time the key is selected and remade when the font settings change.
#pragma once

#include "platform/types.h"
#include "reader/view_record.h"

// SelectArticleFont codes: bits 0-4 the style key; either bit of kTextColourBits also sets the
// text colour.
constexpr int kSetTextColour = 0x100;
constexpr int kTextColourBits = 0x300;

// Selects the font of style key code & 0x1F into the view's context, adding a slot when none has
// a font; with code & kTextColourBits also sets the text colour (blue for keys with both
// StyleBlueBits, else black). Gives the font selected before, or none (no view, or no memory for
// a slot: nothing selected).
HFONT SelectArticleFont(ArticleView* view, int code);

// Internal steps of SelectArticleFont and ApplyFontSettings. AddFontSlot gives the new slot's
// font (none when the slot or its font could not be made).
HFONT AddFontSlot(ArticleView* view, int key);
void CreateSlotFont(ArticleView* view, FontSlot* slot, int key);

// Makes the table of the slot whose font is font the view's ActiveWidths, and fills it from the
// font currently selected in the view's context when force is set or the table still carries a
// not-measured mark. A font of no slot (or none) changes nothing, not even ActiveWidths.
void BuildWidthTable(ArticleView* view, HFONT font, bool force);

// Deletes every slot's font (the slots stay), first putting the stock font into the context
// when it holds one of them.
void DeleteSlotFonts(ArticleView* view);

// Deletes and makes again every slot's font from the view's Settings, in list order.
void RemakeSlotFonts(ArticleView* view);

// Frees the slots themselves; their fonts must be deleted already.
void FreeFontSlots(ArticleView* view);
