// The ArticleView record and its font cache: creation, resizing, new font settings, slot fonts,
// growth of the line table and release. Memory comes from malloc, as the document's does.
#include "reader/article_view.h"

#include <cstdlib>
#include <cstring>

#include "glyphs/width_table.h"
#include "platform/api.h"
#include "reader/layout.h"
#include "reader/paint.h"

namespace {

constexpr int kLinesGrowth = 128;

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

void DeleteSlotFonts(ArticleView* view) {
    FreeContextOfSlotFonts(view);
    for (FontSlot* slot = view->Fonts; slot; slot = slot->Next) {
        if (slot->FontHandle) {
            DeleteObject(slot->FontHandle);
            slot->FontHandle = nullptr;
        }
    }
}

// Height of a key's font from the chosen size: large keys * 5/4 (20 by default), small keys
// * 6/8 (14 by default); the multiplication comes first and C++ division rounds toward zero.
LONG SlotFontHeight(int size, int key) {
    if (key & 0x04) return size == 0 ? 20 : size * 5 / 4;
    if (key & 0x02) return size == 0 ? 14 : size * 6 / 8;
    return size;
}

}  // namespace

ArticleView* CreateArticleView(HDC context, const RECT* rect, const FontSettings* settings,
                               int capacity) {
    if (!context) return nullptr;
    auto* view = static_cast<ArticleView*>(std::calloc(1, sizeof(ArticleView)));
    if (!view) return nullptr;
    view->DeviceContext = context;
    if (settings) view->Settings = *settings;
    if (rect) {
        view->Left = rect->left;
        view->Top = rect->top;
        view->Width = rect->right - rect->left;
        view->Height = rect->bottom - rect->top;
    }
    if (capacity > 0 && capacity <= 0xFFFF) {
        view->Lines = static_cast<LineEntry*>(
            std::malloc(sizeof(LineEntry) * (static_cast<std::size_t>(capacity) + 1)));
        if (view->Lines) {
            std::memset(&view->Lines[0], 0, sizeof(LineEntry));
            view->Capacity = static_cast<std::uint16_t>(capacity);
        }
    }
    return view;
}

int ResizeArticleView(ArticleView* view, int width, int height) {
    if (!view) return -1;
    if (width <= 0 || height <= 0) return -5;
    view->Width = width;
    view->Height = height;
    return LayoutArticle(view, view->Document, 0);
}

int ApplyFontSettings(ArticleView* view, const FontSettings* settings) {
    if (!view) return -1;
    if (!settings) {
        DeleteSlotFonts(view);
        return 0;
    }
    view->Settings = *settings;
    FreeContextOfSlotFonts(view);
    for (FontSlot* slot = view->Fonts; slot; slot = slot->Next) {
        if (slot->FontHandle) DeleteObject(slot->FontHandle);
        slot->FontHandle = nullptr;
        CreateSlotFont(view, slot, slot->StyleKey);
    }
    if (LayoutArticle(view, view->Document, 0) != 0) return 1;
    return PaintArticle(view, 1);
}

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
    if (code & 0x300) {
        SetTextColor(view->DeviceContext, (key & 0x0C) == 0x0C ? kTitleBlue : kTextBlack);
    }
    // Selecting no font changes nothing, so a slot whose font failed draws in the current one.
    HFONT previous = nullptr;
    if (slot->FontHandle) {
        previous = static_cast<HFONT>(SelectObject(view->DeviceContext, slot->FontHandle));
    }
    BuildWidthTable(view, slot->FontHandle, added ? 1 : 0);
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
    font.lfHeight = SlotFontHeight(view->Settings.Size, key);
    font.lfWeight = (key & 0x08) ? FW_BOLD : FW_NORMAL;
    std::memcpy(font.lfFaceName, view->Settings.FaceName, sizeof(font.lfFaceName));
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    slot->FontHandle = CreateFontIndirectW(&font);
    slot->WidthTable[0] = kNotMeasuredCode16;
    slot->WidthTable[1] = kNotMeasuredCode17;
}

int GrowLines(ArticleView* view, int index) {
    const int capacity = view->Capacity;
    LineEntry* grown = nullptr;
    if (capacity + kLinesGrowth <= 0xFFFF) {
        grown = static_cast<LineEntry*>(std::malloc(
            sizeof(LineEntry) * (static_cast<std::size_t>(capacity) + kLinesGrowth + 1)));
    }
    if (!grown) {
        if (view->Lines) std::memset(&view->Lines[index], 0, sizeof(LineEntry));
        return -2;
    }
    if (view->Lines) std::memcpy(grown, view->Lines, sizeof(LineEntry) * capacity);
    std::free(view->Lines);
    view->Lines = grown;
    view->Capacity = static_cast<std::uint16_t>(capacity + kLinesGrowth);
    return 0;
}

void DestroyArticleView(ArticleView* view, int releaseRecord) {
    if (!view) return;
    std::free(view->Document);
    view->Document = nullptr;
    std::free(view->Lines);
    view->Lines = nullptr;
    view->Capacity = 0;
    view->LineCount = 0;
    DeleteSlotFonts(view);
    if (releaseRecord) {
        FontSlot* slot = view->Fonts;
        while (slot) {
            FontSlot* next = slot->Next;
            std::free(slot);
            slot = next;
        }
        std::free(view);
    }
}
