// The view's font cache: one font per style key met, made from the view's own copy of the font
// settings by the same size and weight rules as the reader's fonts.
#include "index/font_cache.h"

#include <cstdlib>
#include <cstring>

#include "content/article_document.h"
#include "content/index_document.h"
#include "content/style_font.h"
#include "glyphs/measure.h"
#include "platform/api.h"
#include "state/alloc_or_abort.h"

namespace {

IndexFont* FindOrMakeFont(IndexView* view, int key) {
    for (IndexFont* f = view->Fonts; f; f = f->Next) {
        if (f->StyleKey == key) return f;
    }
    auto* f = static_cast<IndexFont*>(AllocOrAbort(sizeof(IndexFont)));
    if (!f) return nullptr;
    LOGFONTW font;
    std::memset(&font, 0, sizeof(font));
    font.lfHeight = StyleFontHeight(view->Font.Size, key);
    font.lfWeight = (key & StyleBoldBit) ? FW_BOLD : FW_NORMAL;
    std::memcpy(font.lfFaceName, view->Font.FaceName, sizeof(view->Font.FaceName));
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    f->FontHandle = CreateFontWithin(view->DeviceContext, &font, view->Height);
    f->StyleKey = static_cast<std::uint8_t>(key);
    f->Next = view->Fonts;
    view->Fonts = f;
    return f;
}

}  // namespace

HFONT SelectStyleFont(IndexView* view, int code) {
    if (!view) return nullptr;
    IndexFont* f = FindOrMakeFont(view, code & IndexStyleKeyMask);
    if (code & kStyleSetsColour)
        SetTextColor(view->DeviceContext, StyleTextColour(code & IndexStyleKeyMask));
    if (!f || !f->FontHandle) return nullptr;
    return static_cast<HFONT>(SelectObject(view->DeviceContext, f->FontHandle));
}

// A font still selected cannot be deleted: the context gets the stock font back first.
void FreeIndexFonts(IndexView* view) {
    const HGDIOBJ current =
        view->DeviceContext ? GetCurrentObject(view->DeviceContext, OBJ_FONT) : nullptr;
    IndexFont* f = view->Fonts;
    while (f) {
        IndexFont* next = f->Next;
        if (f->FontHandle) {
            if (f->FontHandle == current) {
                SelectObject(view->DeviceContext, GetStockObject(DEVICE_DEFAULT_FONT));
            }
            DeleteObject(f->FontHandle);
        }
        std::free(f);
        f = next;
    }
    view->Fonts = nullptr;
}
