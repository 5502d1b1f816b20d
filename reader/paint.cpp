// Painting of the view and of the search match. Lines above TopRow are only counted; drawing
// stops at the first line that does not fit, and fonts change only between style keys.
#include "reader/paint.h"

#include <cstring>

#include "glyphs/draw.h"
#include "glyphs/measure.h"
#include "platform/api.h"
#include "reader/font_cache.h"
#include "reader/view_record.h"
#include "state/palette.h"
#include "state/results.h"

namespace {

constexpr std::uint8_t kSpace = 0x20;
constexpr std::int32_t kNoLimitPx = 32767;

struct FirstVisible {
    const LineEntry* entry;
    int y;
    int heightLeft;
    int style;  // style code to select first
};

// The first visible line, and where drawing starts: below the blank row of the line before when
// TopRow points at that blank row.
FirstVisible FindFirstVisible(ArticleView* view) {
    if (view->DisplayRows < view->TopRow) view->TopRow = view->MaxTopRow;
    const LineEntry* e = view->Lines;
    int row = 0;
    while (row < view->TopRow && e->Attributes != 0) {
        row += (e->Attributes & BlankRowBit) ? 2 : 1;
        ++e;
    }
    FirstVisible v{e, view->Top, view->Height, 0};
    if (row > view->TopRow) {
        v.y = view->Top + e[-1].Height;
        v.heightLeft = view->Height - e[-1].Height;
    }
    v.style = IsRuleAttributes(e->Attributes) ? 1 : e->Attributes;
    return v;
}

// Advances y and the height left past a line and its blank row; gives the rows passed.
int PassLine(const LineEntry* e, int* y, int* heightLeft) {
    int rows = 1;
    *y += e->Height;
    *heightLeft -= e->Height;
    if (e->Attributes & BlankRowBit) {
        ++rows;
        *y += e->Height;
        *heightLeft -= e->Height;
    }
    return rows;
}

// The Prefix word of a right-to-left first line: after the body in stored order, past the rest
// of the body's word and the spaces, to the end of the record's text. A line with an empty body
// starts at the spaces or at the word itself, which must not be passed over.
const std::uint8_t* RightToLeftPrefix(const std::uint8_t* document, const LineEntry* e) {
    const std::uint8_t* q = document + e->TextOffset + e->TextLength;
    if (e->TextLength != 0) {
        while (*q != kSpace && *q != 0) ++q;
    }
    while (*q == kSpace) ++q;
    return q;
}

int WordLength(const std::uint8_t* word) {
    int k = 0;
    while (word[k] != kSpace && word[k] != 0) ++k;
    return k;
}

const std::uint8_t* SkipWordAndSpaces(const std::uint8_t* word) {
    word += WordLength(word);
    while (*word == kSpace) ++word;
    return word;
}

// The erase of the view, done a band at a time just ahead of the lines drawn into it: the glyphs
// then blend onto rows written a moment before and still in cache, instead of rows the erase of
// the rest of a large page has pushed out. Each row is still erased exactly once and before
// anything is drawn on it, so the pixels are those of one erase followed by the lines. One
// brush of the ground serves every band of the paint.
class ViewEraser {
  public:
    ViewEraser(HDC dc, const ArticleView* view, bool erase)
        : dc_(dc),
          ground_(erase ? CreateSolidBrush(CurrentPalette().Ground) : nullptr),
          left_(ViewAreaLeft(view)),
          width_(ViewAreaWidth(view)),
          erasedTo_(view->Top),
          bottom_(erase ? view->Top + view->Height : view->Top) {}
    ~ViewEraser() {
        if (ground_) DeleteObject(ground_);
    }
    ViewEraser(const ViewEraser&) = delete;
    ViewEraser& operator=(const ViewEraser&) = delete;

    // Erases the rows not yet erased above row y (clipped to the view).
    void Through(int y) {
        if (y > bottom_) y = bottom_;
        if (y <= erasedTo_) return;
        if (ground_) {
            const RECT band{left_, erasedTo_, left_ + width_, y};
            FillRect(dc_, &band, ground_);
        }
        erasedTo_ = y;
    }

    // Before line e is drawn at y: its rows and blank row, and one line's height beyond, since
    // a point the face positions itself is not clipped to its line's box and may reach below.
    void Before(const LineEntry* e, int y) {
        const int rows = (e->Attributes & BlankRowBit) ? 3 : 2;
        Through(y + rows * e->Height);
    }

    void Rest() { Through(bottom_); }

  private:
    HDC dc_;
    HBRUSH ground_;
    int left_;
    int width_;
    int erasedTo_;
    int bottom_;
};

void PaintRule(HDC dc, const LineEntry* e, int y) {
    FillColour(dc, e->X, y + e->Height / 2, e->Width, 1, CurrentPalette().Rule);
}

void PaintTextLine(ArticleView* view, const LineEntry* e, int y) {
    const std::uint8_t* doc = view->Document;
    const std::uint8_t* body = doc + e->TextOffset;
    if (e->PrefixWidth == 0) {
        DrawRun(view->DeviceContext, view->ActiveWidths, body, e->TextLength, e->X, y, e->Width,
                e->Height);
    } else if (e->Attributes & RightToLeftBit) {
        const std::uint8_t* word = RightToLeftPrefix(doc, e);
        std::int32_t pw = e->PrefixWidth;
        std::int32_t k =
            static_cast<std::int32_t>(std::strlen(reinterpret_cast<const char*>(word)));
        MeasureByTable(view->ActiveWidths, word, &pw, &k);
        DrawRun(view->DeviceContext, view->ActiveWidths, word, k,
                e->X + e->Width + e->PrefixWidth - pw, y, pw, e->Height);
        DrawRun(view->DeviceContext, view->ActiveWidths, body, e->TextLength, e->X, y, e->Width,
                e->Height);
    } else {
        std::int32_t pw = e->PrefixWidth;
        std::int32_t k = WordLength(body);
        MeasureRun(view->DeviceContext, body, &pw, &k);
        DrawRunCentered(view->DeviceContext, body, k, e->X - e->PrefixWidth, y, pw, e->Height);
        DrawRun(view->DeviceContext, view->ActiveWidths, SkipWordAndSpaces(body), e->TextLength,
                e->X, y, e->Width, e->Height);
    }
}

// The yellow box of a highlight, one pixel taller than its line above and below, kept inside
// the view: outside it lies the command bar, which no paint of the view erases again.
void FillHighlightBox(const ArticleView* view, int x, int y, int w, const LineEntry* line) {
    HBRUSH yellow = CreateSolidBrush(CurrentPalette().MatchGround);
    if (!yellow) return;
    RECT box{x, y - 1, x + w, y + line->Height + 1};
    if (box.top < view->Top) box.top = view->Top;
    if (box.bottom > view->Top + view->Height) box.bottom = view->Top + view->Height;
    FillRect(view->DeviceContext, &box, yellow);
    DeleteObject(yellow);
}

// The document bytes [first, last) a text line draws: its body, and on a paragraph's first line
// its Prefix word too (after the body in stored order right to left, before it left to right).
void LineSpan(const ArticleView* view, const LineEntry* e, int* first, int* last) {
    const std::uint8_t* doc = view->Document;
    *first = e->TextOffset;
    *last = e->TextOffset + e->TextLength;
    if (e->PrefixWidth == 0) return;
    if (e->Attributes & RightToLeftBit) {
        const std::uint8_t* word = RightToLeftPrefix(doc, e);
        *last = static_cast<int>(word - doc + std::strlen(reinterpret_cast<const char*>(word)));
    } else {
        *last = static_cast<int>(SkipWordAndSpaces(doc + e->TextOffset) - doc) + e->TextLength;
    }
}

void HighlightLine(ArticleView* view, const LineEntry* e, int y) {
    const std::uint8_t* doc = view->Document;
    const std::uint8_t* body = doc + e->TextOffset;
    if (e->PrefixWidth == 0) {
        HighlightRun(view, doc, body, e->TextLength, e->X, y, e);
    } else if (e->Attributes & RightToLeftBit) {
        // The paragraph's number goes with any match on its first line, blue on yellow.
        const std::uint8_t* word = RightToLeftPrefix(doc, e);
        std::int32_t pw = e->PrefixWidth;
        std::int32_t k =
            static_cast<std::int32_t>(std::strlen(reinterpret_cast<const char*>(word)));
        MeasureByTable(view->ActiveWidths, word, &pw, &k);
        const int x = e->X + e->Width + e->PrefixWidth - pw;
        FillHighlightBox(view, x, y, pw, e);
        DrawRunColored(view->DeviceContext, word, k, x, y, pw, e->Height,
                       CurrentPalette().MatchText, CurrentPalette().MatchGround);
        HighlightRun(view, doc, body, e->TextLength, e->X, y, e);
    } else {
        HighlightRun(view, doc, body, WordLength(body), e->X - e->PrefixWidth, y, e);
        HighlightRun(view, doc, SkipWordAndSpaces(body), e->TextLength, e->X, y, e);
    }
}

}  // namespace

int PaintArticle(ArticleView* view, bool erase) {
    if (!view || !view->Document || !view->Lines) return ResultMissing;
    HDC dc = view->DeviceContext;
    view->PaintedRows = 0;
    FirstVisible v = FindFirstVisible(view);
    const COLORREF keptColour = GetTextColor(dc);
    const HFONT keptFont = SelectArticleFont(view, v.style + kSetTextColour);
    int key = v.style & StyleKeyMask;
    ViewEraser eraser(dc, view, erase);

    int y = v.y;
    int left = v.heightLeft;
    for (const LineEntry* e = v.entry; e->Attributes != 0 && e->Height <= left; ++e) {
        eraser.Before(e, y);
        if (IsRuleAttributes(e->Attributes)) {
            PaintRule(dc, e, y);
        } else {
            if ((e->Attributes & StyleKeyMask) != key) {
                SelectArticleFont(view, e->Attributes + kSetTextColour);
                key = e->Attributes & StyleKeyMask;
            }
            PaintTextLine(view, e, y);
        }
        view->PaintedRows += PassLine(e, &y, &left);
    }
    eraser.Rest();

    if (keptFont) SelectObject(dc, keptFont);
    SetTextColor(dc, keptColour);
    if (view->MatchStart != 0 || view->MatchEnd != 0) return PaintMatch(view);
    return ResultOk;
}

int PaintMatch(ArticleView* view) {
    if (!view || !view->Document || !view->Lines) return ResultMissing;
    FirstVisible v = FindFirstVisible(view);
    const HFONT keptFont = SelectArticleFont(view, v.style);
    int key = v.style & StyleKeyMask;
    int y = v.y;
    int left = v.heightLeft;
    for (const LineEntry* e = v.entry; e->Attributes != 0 && e->Height <= left; ++e) {
        int first = 0;
        int last = 0;
        if (!IsRuleAttributes(e->Attributes)) LineSpan(view, e, &first, &last);
        const bool touches = first < view->MatchEnd && last > view->MatchStart;
        if (!IsRuleAttributes(e->Attributes) && touches) {
            if ((e->Attributes & StyleKeyMask) != key) {
                SelectArticleFont(view, e->Attributes);
                key = e->Attributes & StyleKeyMask;
            }
            HighlightLine(view, e, y);
        }
        PassLine(e, &y, &left);
    }
    if (keptFont) SelectObject(view->DeviceContext, keptFont);
    return ResultOk;
}

void HighlightRun(ArticleView* view, const std::uint8_t* document, const std::uint8_t* run,
                  int count, int x, int y, const LineEntry* line) {
    const std::ptrdiff_t d = (document + view->MatchStart) - run;
    if (d >= 0) {
        if (d > count) {
            count = 0;
        } else {
            std::int32_t w = kNoLimitPx;
            std::int32_t n = static_cast<std::int32_t>(d);
            MeasureByTable(view->ActiveWidths, run, &w, &n);
            x += w;
            run += d;
            count -= static_cast<int>(d);
        }
    }
    const std::ptrdiff_t toEnd = (document + view->MatchEnd) - run;
    if (toEnd < count) count = static_cast<int>(toEnd);
    if (count <= 0) return;
    std::int32_t w = kNoLimitPx;
    std::int32_t n = count;
    MeasureByTable(view->ActiveWidths, run, &w, &n);

    HDC dc = view->DeviceContext;
    FillHighlightBox(view, x, y, w, line);
    const COLORREF oldText = SetTextColor(dc, CurrentPalette().MatchText);
    const COLORREF oldBackground = SetBkColor(dc, CurrentPalette().MatchGround);
    DrawRun(view->DeviceContext, view->ActiveWidths, run, count, x, y, w, line->Height);
    SetBkColor(dc, oldBackground);
    SetTextColor(dc, oldText);
}
