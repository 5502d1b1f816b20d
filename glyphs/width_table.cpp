// Filling a FontSlot's width table: 112 single-character measurements, once per font.
#include "glyphs/width_table.h"

#include "glyphs/code_tables.h"
#include "platform/api.h"
#include "reader/article_view.h"

WCHAR WidthCharacter(int code, int codeBase) {
    if (!IsTableCode(code)) return static_cast<WCHAR>(code);
    const int i = code - kFirstTableCode;
    if (codeBase == kCodeBaseUnicode) {
        const UnicodePair& pair = UnicodePairs[i];
        return pair.Second != 0 ? pair.Second : pair.First;
    }
    if (codeBase == kCodeBaseBytePairs) {
        const BytePair& pair = BytePairs[i];
        return static_cast<WCHAR>(pair.Second != 0 ? pair.Second : pair.First);
    }
    return static_cast<WCHAR>(FoldTable[i]);
}

void BuildWidthTable(ArticleView* view, HFONT font, int force) {
    if (!view || !font) return;
    FontSlot* slot = view->Fonts;
    while (slot && slot->FontHandle != font) slot = slot->Next;
    if (!slot) return;
    view->ActiveWidths = slot->WidthTable;
    if (!force && slot->WidthTable[0] != kNotMeasuredCode16 &&
        slot->WidthTable[1] != kNotMeasuredCode17) {
        return;
    }
    for (int code = kFirstMeasuredCode; code <= kLastMeasuredCode; ++code) {
        const WCHAR unit = WidthCharacter(code, view->Settings.CodeBase);
        SIZE size{0, 0};
        GetTextExtentExPointW(view->DeviceContext, &unit, 1, 0, nullptr, nullptr, &size);
        slot->WidthTable[code - kFirstMeasuredCode] = static_cast<std::uint16_t>(size.cx);
    }
    for (int code = RcHiriq; code <= RcHolam; ++code) {
        slot->WidthTable[code - kFirstMeasuredCode] = 0;
    }
}
