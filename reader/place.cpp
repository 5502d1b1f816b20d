// The reading place kept as text across layouts of the same document.
#include "reader/place.h"

#include "content/article_document.h"
#include "reader/layout.h"
#include "reader/view_record.h"

namespace {

// The line at row: a blank row gives the line after it; a row past the end the last line. Null
// without lines.
const LineEntry* LineAtRow(const ArticleView* view, int row) {
    const LineEntry* e = view->Lines;
    if (e->Attributes == 0) return nullptr;
    int s = 0;
    while (s < row && e[1].Attributes != 0) {
        s += (e->Attributes & BlankRowBit) ? 2 : 1;
        ++e;
    }
    return e;
}

// True when row is the blank row after a paragraph.
bool BlankRowAt(const ArticleView* view, int row) {
    int s = 0;
    for (const LineEntry* e = view->Lines; e->Attributes != 0; ++e) {
        s += (e->Attributes & BlankRowBit) ? 2 : 1;
        if (s > row) return s - 1 == row && (e->Attributes & BlankRowBit);
    }
    return false;
}

void KeepPlace(ArticleView* view, int offset) {
    view->PlaceOffset = static_cast<std::uint16_t>(offset);
    view->PlaceRow = view->TopRow;
    view->PlaceOnBlank = BlankRowAt(view, view->TopRow);
    view->PlaceKept = true;
}

// The offset read first on the line at row: a right-to-left line is read from its last stored
// byte.
int ReadingStartAtRow(const ArticleView* view, int row) {
    const LineEntry* e = LineAtRow(view, row);
    if (!e) return -1;
    if ((e->Attributes & RightToLeftBit) && !IsRuleAttributes(e->Attributes) && e->TextLength > 0) {
        return e->TextOffset + e->TextLength - 1;
    }
    return e->TextOffset;
}

}  // namespace

int ArticlePlace(ArticleView* view) {
    if (!view || !view->Lines || !view->Document) return -1;
    NotePlaceBeforeLayout(view);
    return view->PlaceKept ? view->PlaceOffset : -1;
}

int ShowArticlePlace(ArticleView* view, int offset) {
    if (!view || offset <= 0 || offset > 0xFFFF || !ShowTextOffset(view, offset)) return 0;
    KeepPlace(view, offset);
    return 1;
}

void RestoreArticlePlace(ArticleView* view, int row, int offset) {
    if (!view) return;
    view->TopRow = static_cast<std::uint16_t>(row);
    if (!view->Lines || !view->Document || offset <= 0) return;
    const LineEntry* e = LineAtRow(view, row);
    if (row <= view->DisplayRows && e && e->TextOffset <= offset &&
        offset <= e->TextOffset + e->TextLength) {
        KeepPlace(view, offset);
        return;
    }
    ShowArticlePlace(view, offset);
}

void NotePlaceBeforeLayout(ArticleView* view) {
    if (!view || !view->Lines || !view->Document) return;
    if (view->PlaceKept && view->PlaceRow == view->TopRow) return;
    const int offset = ReadingStartAtRow(view, view->TopRow);
    if (offset < 0) return;
    KeepPlace(view, offset);
}

void RestorePlaceAfterLayout(ArticleView* view) {
    if (!view || !view->PlaceKept) return;
    if (!ShowTextOffset(view, view->PlaceOffset)) return;
    // The place stood below a paragraph's blank row: show that row again.
    if (view->PlaceOnBlank && view->TopRow > 0 && BlankRowAt(view, view->TopRow - 1))
        --view->TopRow;
    view->PlaceRow = view->TopRow;
}
