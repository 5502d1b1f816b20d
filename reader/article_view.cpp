// The ArticleView's life: creation, resizing, new font settings and release. Memory comes from
// malloc, as the document's does.
#include "reader/article_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/api.h"
#include "reader/font_cache.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "reader/place.h"
#include "state/results.h"

namespace {

// The metrics of the body font (key 1), the context's font put back.
TEXTMETRICW BodyMetrics(ArticleView* view) {
    // Null means there is no earlier font to put back. If no font could be selected, the metrics
    // read below are those of the font the context already had.
    const HFONT kept = SelectArticleFont(view, 1);
    TEXTMETRICW tm{};
    GetTextMetricsW(view->DeviceContext, &tm);
    if (kept) SelectObject(view->DeviceContext, kept);
    return tm;
}

}  // namespace

ArticleView* CreateArticleView(HDC context, const RECT* rect, const FontSettings* settings,
                               int capacity) {
    if (!context) return nullptr;
    // Zeroed memory is a valid empty view: no document, no lines, no font slots, and a FontDpi of
    // 0 that tells ResizeArticleView no font has been made yet.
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
    // Capacity is stored in 16 bits, hence the upper bound. One entry more than capacity is
    // allocated for the closing entry, so 128 lines take 129 entries.
    if (capacity > 0 && capacity <= 0xFFFF) {
        view->Lines = static_cast<LineEntry*>(
            std::malloc(sizeof(LineEntry) * (static_cast<std::size_t>(capacity) + 1)));
        if (view->Lines) {
            // An entry with Attributes 0 ends the list, so zeroing the first makes it empty for
            // code that walks Lines before a layout.
            std::memset(&view->Lines[0], 0, sizeof(LineEntry));
            view->Capacity = static_cast<std::uint16_t>(capacity);
        }
    }
    return view;
}

int ResizeArticleView(ArticleView* view, int width, int height) {
    if (!view) return ResultMissing;
    if (width <= 0 || height <= 0) return ResultBadSize;
    // This comes before the height, fonts and column change, while the lines of the last layout
    // still stand.
    NotePlaceBeforeLayout(view);
    // The fonts are bounded by the view's height, and default sizes follow GetDpiForSystem: a
    // new scale, or a new height where the old or the new one is below a font's own cell, may
    // make them otherwise.
    const bool bounded =
        height != view->Height && (std::min<int>(height, view->Height) < view->TallestCellPx);
    const bool rescaled = view->FontDpi != 0 && view->FontDpi != GetDpiForSystem();
    // The comparison above needs the old height and CreateSlotFont bounds fonts by the new one, so
    // the assignment belongs between them. With TallestCellPx 90, going from 400 to 300 keeps the
    // fonts, but going to 80 remakes them.
    view->Height = height;
    if (bounded || rescaled) RemakeSlotFonts(view);
    // The column follows the fonts because its margins depend on the body font's average character
    // width.
    PlaceTextColumn(view, ViewAreaLeft(view), width);
    const int result = LayoutArticle(view, view->Document, false);
    if (result == ResultOk) RestorePlaceAfterLayout(view);
    return result;
}

void PlaceTextColumn(ArticleView* view, int areaLeft, int areaWidth) {
    if (!view) return;
    int margin = 0;
    if (view->MaxLineChars > 0 && view->DeviceContext) {
        const TEXTMETRICW tm = BodyMetrics(view);
        // The product is taken in 64 bits so that a large MaxLineChars cannot overflow. With 60
        // characters of 8 pixels the measure is 480; an area of 701 gives margins of 110 and a
        // column of 481, the odd pixel staying in the column.
        const long long measure = static_cast<long long>(view->MaxLineChars) * tm.tmAveCharWidth;
        if (tm.tmAveCharWidth > 0 && areaWidth > measure) {
            margin = static_cast<int>((areaWidth - measure) / 2);
        }
    }
    view->Margin = margin;
    view->Left = areaLeft + margin;
    view->Width = areaWidth - 2 * margin;
}

int SetLineMeasure(ArticleView* view, int chars) {
    if (!view) return ResultMissing;
    view->MaxLineChars = chars > 0 ? chars : 0;
    const int left = view->Left;
    const int width = view->Width;
    NotePlaceBeforeLayout(view);
    PlaceTextColumn(view, ViewAreaLeft(view), ViewAreaWidth(view));
    // An unchanged column would break the lines in the same places, so the layout is skipped. A
    // view without a document also succeeds here, where LayoutArticle would answer
    // ResultNoDocument.
    if ((view->Left == left && view->Width == width) || !view->Document) return ResultOk;
    const int result = LayoutArticle(view, view->Document, false);
    if (result == ResultOk) RestorePlaceAfterLayout(view);
    return result;
}

int BodyTextHeight(ArticleView* view) {
    if (!view || !view->DeviceContext) return 0;
    return BodyMetrics(view).tmHeight;
}

int ApplyFontSettings(ArticleView* view, const FontSettings* settings) {
    if (!view) return ResultMissing;
    if (!settings) {
        DeleteSlotFonts(view);
        return ResultOk;
    }
    NotePlaceBeforeLayout(view);
    // The copy comes before the remake because CreateSlotFont reads face and size from
    // view->Settings.
    view->Settings = *settings;
    RemakeSlotFonts(view);
    PlaceTextColumn(view, ViewAreaLeft(view), ViewAreaWidth(view));
    // Whatever the layout's reason, including no document, the caller gets this one code, and
    // nothing is painted.
    if (LayoutArticle(view, view->Document, false) != ResultOk) return ResultNotLaidOut;
    RestorePlaceAfterLayout(view);
    return PaintArticle(view, true);
}

void DestroyArticleView(ArticleView* view, bool releaseRecord) {
    if (!view) return;
    // The view owns its document, so the buffer given to LayoutArticle must not be used after
    // this. Cleared pointers and counts let a kept record be laid out again, with Lines allocated
    // anew.
    std::free(view->Document);
    view->Document = nullptr;
    std::free(view->Lines);
    view->Lines = nullptr;
    view->Capacity = 0;
    view->LineCount = 0;
    // Fonts go before slots, since the slots hold the handles needed to delete them.
    DeleteSlotFonts(view);
    if (releaseRecord) {
        FreeFontSlots(view);
        std::free(view);
    }
}
