// Per-font glyph width tables: the advance of every ReaderCode 16..127 under one FontSlot's
// font, so right-to-left text is measured by lookup instead of a platform call per character.
#pragma once

#include "platform/types.h"

struct ArticleView;

// Makes the table of the slot whose font is font the view's ActiveWidths, and fills it from the
// font currently selected in the view's context when force is set or the table still carries a
// not-measured mark. A font of no slot (or none) changes nothing, not even ActiveWidths.
void BuildWidthTable(ArticleView* view, HFONT font, int force);

// The one UTF-16 unit whose advance stands for code (16..127) in the given code base: the
// letter of a pair, the code itself from 124 up, 0 for points outside the pair bases.
WCHAR WidthCharacter(int code, int codeBase);
