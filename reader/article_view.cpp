// The ArticleView's life: creation, resizing, new font settings and release. Memory comes from
// malloc, as the document's does.
#include "reader/article_view.h"

#include <cstdlib>
#include <cstring>

#include "reader/font_cache.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "reader/place.h"
#include "state/results.h"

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
    if (!view) return ResultMissing;
    if (width <= 0 || height <= 0) return ResultBadSize;
    NotePlaceBeforeLayout(view);
    view->Width = width;
    // The fonts are bounded by the view's height: a new height may bound them otherwise.
    if (height != view->Height) {
        view->Height = height;
        RemakeSlotFonts(view);
    }
    const int result = LayoutArticle(view, view->Document, false);
    if (result == ResultOk) RestorePlaceAfterLayout(view);
    return result;
}

int ApplyFontSettings(ArticleView* view, const FontSettings* settings) {
    if (!view) return ResultMissing;
    if (!settings) {
        DeleteSlotFonts(view);
        return ResultOk;
    }
    NotePlaceBeforeLayout(view);
    view->Settings = *settings;
    RemakeSlotFonts(view);
    if (LayoutArticle(view, view->Document, false) != ResultOk) return ResultNotLaidOut;
    RestorePlaceAfterLayout(view);
    return PaintArticle(view, true);
}

void DestroyArticleView(ArticleView* view, bool releaseRecord) {
    if (!view) return;
    std::free(view->Document);
    view->Document = nullptr;
    std::free(view->Lines);
    view->Lines = nullptr;
    view->Capacity = 0;
    view->LineCount = 0;
    DeleteSlotFonts(view);
    if (releaseRecord) {
        FreeFontSlots(view);
        std::free(view);
    }
}
