// The IndexView's life and its font cache: one font per style key met, made from the view's
// own copy of the font settings by the same size and weight rules as the reader's fonts.
#include "index/index_view.h"

#include <cstdlib>
#include <cstring>

#include "content/article_document.h"
#include "content/index_document.h"
#include "glyphs/measure.h"
#include "index/layout.h"
#include "platform/api.h"
#include "state/alloc_or_abort.h"
#include "state/palette.h"
#include "state/results.h"

namespace {

// Large keys * 5/4 (20 by default), small keys * 6/8 (14 by default); C++ division truncates.
LONG StyleFontHeight(int size, int key) {
    if (key & StyleLargeBit) return size == 0 ? 20 : size * 5 / 4;
    if (key & StyleSmallBit) return size == 0 ? 14 : size * 6 / 8;
    return size;
}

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

// A font still selected cannot be deleted: the context gets the stock font back first.
void FreeFonts(IndexView* view) {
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

}  // namespace

IndexView* CreateIndexView(HDC context, const RECT* rect, const FontSettings* settings,
                           int capacity) {
    if (!context) return nullptr;
    auto* view = static_cast<IndexView*>(AllocOrAbort(sizeof(IndexView)));
    if (!view) return nullptr;
    std::memset(view, 0, sizeof(*view));
    view->DeviceContext = context;
    if (settings) view->Font = *settings;
    if (rect) {
        view->Left = rect->left;
        view->Top = rect->top;
        view->Width = rect->right - rect->left;
        view->Height = rect->bottom - rect->top;
    }
    if (capacity > 0 && capacity <= kMaxIndexRows) {
        view->Rows = static_cast<IndexRow*>(
            AllocOrAbort(sizeof(IndexRow) * (static_cast<std::size_t>(capacity) + 1)));
        if (view->Rows) {
            std::memset(&view->Rows[0], 0, sizeof(IndexRow));
            view->Capacity = static_cast<std::uint16_t>(capacity);
        }
    }
    return view;
}

void DestroyIndexView(IndexView* view, bool releaseRecord) {
    if (!view) return;
    std::free(view->Document);
    view->Document = nullptr;
    std::free(view->Rows);
    view->Rows = nullptr;
    view->Capacity = 0;
    view->RowCount = 0;
    view->VisibleRows = 0;
    FreeFonts(view);
    if (releaseRecord) std::free(view);
}

int ResizeIndexView(IndexView* view, int width, int height) {
    if (!view) return ResultMissing;
    view->Width = width;
    // The fonts are bounded by the view's height: made again for a new one.
    if (height != view->Height) FreeFonts(view);
    view->Height = height;
    return LayoutIndex(view, view->Document);
}

HFONT SelectStyleFont(IndexView* view, int code) {
    if (!view) return nullptr;
    IndexFont* f = FindOrMakeFont(view, code & IndexStyleKeyMask);
    if (code & kStyleSetsColour) {
        const int key = code & IndexStyleKeyMask;
        SetTextColor(view->DeviceContext, (key & StyleBlueBits) == StyleBlueBits ? kBlue : kBlack);
    }
    if (!f || !f->FontHandle) return nullptr;
    return static_cast<HFONT>(SelectObject(view->DeviceContext, f->FontHandle));
}
