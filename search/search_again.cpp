// Search Again across the articles: where the shown article's search starts, the walk through
// the other articles (each decoded afresh; only the one holding the match is kept, as the
// view's new document) and showing the match.
#include "search/search_again.h"

#include <cstdlib>

#include "content/article_document.h"
#include "content/article_store.h"
#include "platform/api.h"
#include "reader/banner.h"
#include "reader/layout.h"
#include "reader/paint.h"
#include "reader/scroll.h"
#include "reader/view_record.h"
#include "search/matcher.h"
#include "state/app_state.h"
#include "state/program_title.h"

namespace {

void (*gSyncBookmarkCheck)() = nullptr;

constexpr std::uint16_t kBeyondEveryRecord = 0xFFFF;

int RowsOf(const LineEntry& e) {
    return (e.Attributes & BlankRowBit) ? 2 : 1;
}

// One past the top line's last stored byte. A right-to-left paragraph's hanging number word
// stands above the first line's body in stored order: it belongs to the line, so it is taken in.
int LineEndOffset(const ArticleView* view, const LineEntry& line) {
    int end = line.TextOffset + line.TextLength;
    if (line.PrefixWidth != 0 && (line.Attributes & RightToLeftBit) && line.TextLength != 0) {
        while (view->Document[end] != 0) ++end;
    }
    return end;
}

// Brings the line that shows offset to the top, as far as MaxTopRow allows.
void ShowLineOf(ArticleView* view, int offset) {
    if (ShowTextOffset(view, offset)) return;
    // A match in a hanging number word lies above its line's body: the line with the highest
    // text offset at or below it is the one that shows it.
    int row = 0;
    int bestRow = -1;
    int bestOffset = -1;
    for (const LineEntry* e = view->Lines; e && e->Attributes != 0; ++e) {
        if (e->TextOffset <= offset && e->TextOffset > bestOffset) {
            bestOffset = e->TextOffset;
            bestRow = row;
        }
        row += RowsOf(*e);
    }
    if (bestRow >= 0) {
        view->TopRow =
            static_cast<std::uint16_t>(bestRow < view->MaxTopRow ? bestRow : view->MaxTopRow);
    }
}

void ShowMatch(ArticleView* view, std::uint16_t found, int length) {
    ShowLineOf(view, found);
    RedrawView(nullptr);
    view->MatchStart = static_cast<std::uint16_t>(found - length + 1);
    view->MatchEnd = static_cast<std::uint16_t>(found + 1);
    PaintArticle(view, true);
    if (gSyncBookmarkCheck) gSyncBookmarkCheck();
    ShowTitleBanner(view);
}

// The other articles, from the one after the current on, 18 wrapping to 1; with a current
// number outside 1..18 (never stored by this program, but read back from the registry) all
// eighteen once. A match makes that article current and the view's document.
std::uint16_t SearchOtherArticles(ArticleView* view, int* length) {
    const int current = gApp.Lesson;
    for (int step = 1; step <= kArticleCount; ++step) {
        const int n = (current >= 1 && current <= kArticleCount)
                          ? (current - 1 + step) % kArticleCount + 1
                          : step;
        if (n == current) break;
        std::uint8_t* document = LoadArticle(n, nullptr);
        if (!document) continue;
        // A document the layout would refuse cannot be shown: passed over like a failed load.
        const std::uint16_t found =
            CheckArticleDocument(document) == 0 ? FindInDocument(document, 0, length) : 0;
        if (found == 0) {
            std::free(document);
            continue;
        }
        SetLesson(n);
        LayoutArticle(view, document, true);
        return found;
    }
    return 0;
}

}  // namespace

void SetSearchBookmarkSync(void (*syncBookmarkCheck)()) {
    gSyncBookmarkCheck = syncBookmarkCheck;
}

std::uint16_t SearchStartOffset() {
    const ArticleView* view = gApp.View;
    if (!view || !view->Lines || view->Lines[0].Attributes == 0) return 0;
    const LineEntry* line = view->Lines;
    int row = 0;
    while (line->Attributes != 0 && row < view->TopRow) {
        row += RowsOf(*line);
        ++line;
    }
    if (line->Attributes == 0) --line;  // beyond the last line: the last line
    const int a = line->TextOffset;
    const int b = LineEndOffset(view, *line);
    const int s = view->MatchStart;
    const int e = view->MatchEnd;
    const bool noMatch = s == 0 && e == 0;
    if (noMatch || e < a || e > b) {
        // On the last page a shown match need not end on the top line (the top row stops at
        // MaxTopRow); the search goes on below it there. Without a match: from the top line.
        if (noMatch || view->TopRow < view->MaxTopRow) return static_cast<std::uint16_t>(b - 1);
    }
    if (a != s) return static_cast<std::uint16_t>(s - 1);
    const LineEntry* next = line + 1;
    if (next->Attributes == 0) return kBeyondEveryRecord;  // nothing follows the last line
    return static_cast<std::uint16_t>(LineEndOffset(view, *next));
}

int SearchAgain(HWND window) {
    if (gApp.SearchString[0] == 0) return 0;
    ArticleView* view = gApp.View;
    if (!view) return 0;  // nothing could show a match
    int length = 0;
    std::uint16_t found = 0;
    if (view->Document) found = FindInDocument(view->Document, SearchStartOffset(), &length);
    if (found == 0) found = SearchOtherArticles(view, &length);
    if (found == 0 && view->Document) found = FindInDocument(view->Document, 0, &length);
    if (found == 0) {
        MessageBoxW(window, kNotFoundText, kProgramTitle, MB_OK);
        return 0;
    }
    ShowMatch(view, found, length);
    return 1;
}
