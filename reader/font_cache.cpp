// The view's font cache: slots per style key, their fonts from the view's own font settings,
// and their width tables.
#include "reader/font_cache.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "content/style_font.h"
#include "glyphs/measure.h"
#include "platform/api.h"

namespace {

// A font still selected into a context cannot be deleted (it would live on): when the context
// holds one of the slots' fonts, it gets the stock default font first.
void FreeContextOfSlotFonts(ArticleView* view) {
    if (!view->DeviceContext) return;
    const HGDIOBJ current = GetCurrentObject(view->DeviceContext, OBJ_FONT);
    for (FontSlot* slot = view->Fonts; slot; slot = slot->Next) {
        if (slot->FontHandle && slot->FontHandle == current) {
            SelectObject(view->DeviceContext, GetStockObject(DEVICE_DEFAULT_FONT));
            return;
        }
    }
}

}  // namespace

HFONT SelectArticleFont(ArticleView* view, int code) {
    if (!view) return nullptr;
    const int key = code & StyleKeyMask;
    FontSlot* slot = view->Fonts;
    while (slot && (slot->StyleKey != key || !slot->FontHandle)) slot = slot->Next;
    bool added = false;
    if (!slot) {
        FontSlot* head = view->Fonts;
        AddFontSlot(view, key);
        // No memory for a slot: the context keeps its font and no previous font is reported.
        if (view->Fonts == head) return nullptr;
        slot = view->Fonts;
        added = true;
    }
    if (code & kTextColourBits) {
        SetTextColor(view->DeviceContext, StyleTextColour(key));
    }
    // Selecting no font changes nothing, so a slot whose font failed draws in the current one.
    HFONT previous = nullptr;
    if (slot->FontHandle) {
        previous = static_cast<HFONT>(SelectObject(view->DeviceContext, slot->FontHandle));
    }
    BuildWidthTable(view, slot->FontHandle, added);
    return previous;
}

HFONT AddFontSlot(ArticleView* view, int key) {
    auto* slot = static_cast<FontSlot*>(std::calloc(1, sizeof(FontSlot)));
    if (!slot) return nullptr;
    slot->StyleKey = static_cast<std::uint8_t>(key & StyleKeyMask);
    slot->Next = view->Fonts;
    view->Fonts = slot;
    CreateSlotFont(view, slot, key);
    return slot->FontHandle;
}

void CreateSlotFont(ArticleView* view, FontSlot* slot, int key) {
    LOGFONTW font;
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = StyleFontHeight(view->Settings.Size, key);
    view->FontDpi = GetDpiForSystem();
    font.lfWeight = (key & StyleBoldBit) ? FW_BOLD : FW_NORMAL;
    std::memcpy(font.lfFaceName, view->Settings.FaceName, sizeof(font.lfFaceName));
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    int natural = 0;
    slot->FontHandle = CreateFontWithin(view->DeviceContext, &font, view->Height, &natural);
    if (natural > view->TallestCellPx) view->TallestCellPx = natural;
    slot->WidthTable[0] = kNotMeasuredCode16;
    slot->WidthTable[1] = kNotMeasuredCode17;
}

void BuildWidthTable(ArticleView* view, HFONT font, bool force) {
    if (!view || !font) return;
    FontSlot* slot = view->Fonts;
    while (slot && slot->FontHandle != font) slot = slot->Next;
    if (!slot) return;
    view->ActiveWidths = slot->WidthTable;
    if (!force && slot->WidthTable[0] != kNotMeasuredCode16 &&
        slot->WidthTable[1] != kNotMeasuredCode17) {
        return;
    }
    MeasureWidthTable(view->DeviceContext, slot->WidthTable);
}

void DeleteSlotFonts(ArticleView* view) {
    FreeContextOfSlotFonts(view);
    view->TallestCellPx = INT32_MAX;  // the slots are made again at the next remake
    for (FontSlot* slot = view->Fonts; slot; slot = slot->Next) {
        if (slot->FontHandle) {
            DeleteObject(slot->FontHandle);
            slot->FontHandle = nullptr;
        }
    }
}

void RemakeSlotFonts(ArticleView* view) {
    FreeContextOfSlotFonts(view);
    view->TallestCellPx = 0;
    for (FontSlot* slot = view->Fonts; slot; slot = slot->Next) {
        if (slot->FontHandle) DeleteObject(slot->FontHandle);
        slot->FontHandle = nullptr;
        CreateSlotFont(view, slot, slot->StyleKey);
    }
}

void FreeFontSlots(ArticleView* view) {
    FontSlot* slot = view->Fonts;
    while (slot) {
        FontSlot* next = slot->Next;
        std::free(slot);
        slot = next;
    }
    view->Fonts = nullptr;
}
