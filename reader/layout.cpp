// Line layout of an article document. Right-to-left records are broken on a reversed copy so
// lines come from their stored end; each line then names its bytes in the stored text, which
// are drawn left to right. Hot path: one MeasureByTable call (two at a word break) per line.
#include "reader/layout.h"

#include <cstdlib>
#include <cstring>

#include "content/article_document.h"
#include "glyphs/measure.h"
#include "glyphs/reader_code.h"
#include "platform/api.h"
#include "reader/font_cache.h"
#include "reader/view_record.h"
#include "state/results.h"

namespace {

constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kHyphen = 0x2D;
constexpr int kFirstLines = 128;
constexpr int kLinesGrowth = 128;
constexpr std::int32_t kNoLimitPx = 0x7FFF;

// A line's Attributes without its blank row; never 0, which ends Lines. A record of Attributes
// 0x80 (style key 0 with a blank row) would otherwise end the article at its first line: its
// lines take style key 1 instead, which draws the same (bit 0 alone selects nothing).
std::uint8_t LineAttributes(std::uint8_t attributes) {
    return attributes != 0 ? attributes : 0x01;
}

// Measures count bytes within limit by the line's method; gives the fit, width into *width.
int MeasureLine(ArticleView* view, bool rightToLeft, const std::uint8_t* text, int count, int limit,
                int* width) {
    std::int32_t w = limit;
    std::int32_t n = count;
    if (rightToLeft) {
        MeasureByTable(view->ActiveWidths, text, &w, &n);
    } else {
        MeasureRun(view->DeviceContext, text, &w, &n);
    }
    *width = w;
    return n;
}

// The bytes a line takes when not even one fits: one code with the points that belong to it,
// which come before it in reading order on a left-to-right text and after it on a reversed copy.
int ForcedLength(const std::uint8_t* text, int count, bool rightToLeft) {
    int t = 0;
    if (!rightToLeft) {
        while (t < count && IsPointCode(text[t])) ++t;
    }
    if (t < count) ++t;
    if (rightToLeft) {
        while (t < count && IsPointCode(text[t])) ++t;
    }
    return t;
}

struct LayoutState {
    int line = 0;              // next entry of Lines
    std::uint16_t indent = 0;  // running indent N, 16 bits as stored
    int blankRows = 0;
    int key = 1;  // style code of the selected font
    TEXTMETRICW metrics{};
};

bool EnsureEntry(ArticleView* view, int index) {
    return index < view->Capacity || GrowLines(view, index) == ResultOk;
}

void SelectRecordFont(ArticleView* view, LayoutState* s, std::uint8_t attributes) {
    if ((s->key & StyleKeyMask) == (attributes & StyleKeyMask)) return;
    SelectArticleFont(view, attributes);
    GetTextMetricsW(view->DeviceContext, &s->metrics);
    s->key = attributes;
}

// A rule record: one line of the rule's width, or none for width 0. False when out of memory.
bool LayoutRule(ArticleView* view, LayoutState* s, int textOffset, std::uint8_t attributes,
                std::uint8_t ruleWidth) {
    if (!EnsureEntry(view, s->line)) return false;
    const int viewWidth = view->Width & 0xFFFF;
    int w = ruleWidth <= 160 ? ruleWidth : (ruleWidth - 160) * 2 * viewWidth / 100;
    if (viewWidth < w) w = view->Width;
    LineEntry& e = view->Lines[s->line];
    e.TextOffset = static_cast<std::uint16_t>(textOffset);
    e.TextLength = 0;
    e.PrefixWidth = 0;
    e.Width = static_cast<std::uint16_t>(w);
    e.Height = static_cast<std::uint16_t>(s->metrics.tmHeight);
    e.Attributes = attributes;
    const int align = attributes & AlignField;
    int x = view->Left;
    if (align == AlignRight) x = view->Left + view->Width - w;
    if (align == AlignCentre) x = view->Left + (view->Width - w) / 2;
    e.X = static_cast<std::uint16_t>(x);
    if (attributes & BlankRowBit) ++s->blankRows;
    ++s->line;
    return true;
}

// The Prefix column of a record's first line. The hanging rule gives (hang + 1) half widest
// characters; since tmMaxCharWidth is narrowed (it skips the symbols that inflate it) a number of
// two letters and a full stop may not fit in that, so the column grows to hold the whole word
// and a space before the body: a number is never cut, nor set against the text.
int PrefixColumn(ArticleView* view, const LayoutState* s, bool rightToLeft,
                 const std::uint8_t* text, int hang) {
    const int column = (hang + 1) * s->metrics.tmMaxCharWidth / 2;
    const std::uint8_t* word = text;
    while (*word == kSpace) ++word;
    int length = 0;
    while (word[length] != kSpace && word[length] != 0) ++length;
    if (length == 0) return column;
    int wordPx = 0;
    MeasureLine(view, rightToLeft, word, length, kNoLimitPx, &wordPx);
    const std::uint8_t space[] = {kSpace, 0};
    int spacePx = 0;
    MeasureLine(view, rightToLeft, space, 1, kNoLimitPx, &spacePx);
    const int needed = wordPx + spacePx;
    return needed > column ? needed : column;
}

// A text record's lines. hang is the record's HangCount after the continuation rule. False when
// out of memory.
bool LayoutText(ArticleView* view, LayoutState* s, const ParagraphRecord& record, int hang) {
    const int textOffset = record.TextOffset;
    const std::uint8_t attributes = record.Attributes;
    const std::uint8_t* stored = view->Document + textOffset;
    SelectRecordFont(view, s, attributes);
    const int height = s->metrics.tmHeight;
    const int n = record.TextLength;
    int r = n;
    int prefix = 0;
    const bool rightToLeft = (attributes & RightToLeftBit) != 0;
    std::uint8_t* reversed = nullptr;
    const std::uint8_t* text = stored;
    if (rightToLeft) {
        reversed = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(n) + 1));
        if (!reversed) return false;
        for (int k = 0; k < n; ++k) reversed[k] = stored[n - 1 - k];
        reversed[n] = 0;
        text = reversed;
    }
    if (hang != 0) {
        s->indent &= IndentPixelsMask;
        prefix = PrefixColumn(view, s, rightToLeft, text, hang);
    }
    if (s->indent >= view->Width) s->indent = 0;

    bool ok = true;
    int p = 0;
    for (;;) {
        while (text[p] == kSpace) {
            ++p;
            --r;
        }
        if (text[p] == 0) break;
        if (!EnsureEntry(view, s->line)) {
            ok = false;
            break;
        }
        // A running indent beyond the width leaves no room (not a negative, unlimited one).
        int room = view->Width - s->indent;
        if (room < 0) room = 0;
        int b = p;
        int c = r;
        if (prefix != 0) {
            while (text[b] != kSpace && text[b] != 0) ++b;
            while (text[b] == kSpace) ++b;
            room = room - prefix < 0 ? 0 : room - prefix;
            c = r - (b - p);
        }
        int w = 0;
        const int fit = MeasureLine(view, rightToLeft, text + b, c, room, &w);
        int t = fit;
        if (text[b + fit] != 0 && text[b + fit] != kSpace) {
            int k = fit - 1;
            while (k >= 1 && text[b + k] != kSpace && text[b + k] != kHyphen) --k;
            if (k >= 1) {
                t = text[b + k] == kHyphen ? k + 1 : k;
                MeasureLine(view, rightToLeft, text + b, t, w, &w);
            }
        }
        const int prefixBytes = prefix != 0 ? b - p : 0;
        if (t == 0 && prefixBytes == 0) {
            // Nothing fits at all (a huge font, an indent near the width): take one code anyway.
            t = ForcedLength(text + b, c, rightToLeft);
            MeasureLine(view, rightToLeft, text + b, t, kNoLimitPx, &w);
        }

        LineEntry& e = view->Lines[s->line];
        e.TextLength = static_cast<std::uint16_t>(t);
        e.Width = static_cast<std::uint16_t>(w);
        e.PrefixWidth = static_cast<std::uint16_t>(prefix);
        e.Height = static_cast<std::uint16_t>(height);
        e.TextOffset = static_cast<std::uint16_t>(rightToLeft ? textOffset + (n - t - b)
                                                              : textOffset + (prefix != 0 ? p : b));
        const int align = attributes & AlignField;
        const int used = s->indent + prefix;
        int x = view->Left + used;
        if (align == AlignRight) x = view->Left + view->Width - used - w;
        if (align == AlignCentre) x = view->Left + s->indent + (view->Width - used - w) / 2;
        e.X = static_cast<std::uint16_t>(x < 0 ? 0 : x);  // a forced line may overhang the left
        const int u = t + prefixBytes;
        if (u == r) {
            e.Attributes = attributes;
            if (attributes & BlankRowBit) ++s->blankRows;
        } else {
            e.Attributes = LineAttributes(attributes & ~BlankRowBit);
        }
        s->indent = static_cast<std::uint16_t>(s->indent + prefix);
        prefix = 0;
        p += u;
        r -= u;
        ++s->line;
        if (text[p] == 0) break;
    }
    std::free(reversed);
    return ok;
}

}  // namespace

int LayoutArticle(ArticleView* view, std::uint8_t* document, bool replace) {
    if (!view) return ResultMissing;
    view->MatchStart = 0;
    view->MatchEnd = 0;
    view->DisplayRows = 0;
    view->MaxTopRow = 0;
    if (!document) {
        if (replace) {
            std::free(view->Document);
            view->Document = nullptr;
            view->PlaceKept = false;
        }
        return ResultNoDocument;
    }
    if (CheckArticleDocument(document) != ResultOk) return ResultRefused;
    // The view owns one document: a different buffer replaces (and frees) the held one, with
    // or without replace, and the held buffer passed again is never freed under itself.
    if (view->Document && view->Document != document) {
        std::free(view->Document);
        view->Document = nullptr;
    }
    if (view->Document != document) view->PlaceKept = false;  // the place was in another text
    // The view owns the document from here, also when memory runs out below: lines made so far
    // point into it.
    view->Document = document;
    if (!view->Lines || view->Capacity == 0) {
        std::free(view->Lines);
        view->Lines = static_cast<LineEntry*>(std::malloc(sizeof(LineEntry) * (kFirstLines + 1)));
        view->Capacity = 0;
        if (!view->Lines) return ResultNoMemory;
        view->Capacity = kFirstLines;
    }

    const HFONT kept = SelectArticleFont(view, 1);
    LayoutState s;
    GetTextMetricsW(view->DeviceContext, &s.metrics);

    bool ok = true;
    std::uint8_t previousIndent = 0;
    ParagraphRecord record;
    for (int pos = 0; ok && ReadParagraphRecord(document, pos, &record);
         pos = NextRecordOffset(&record)) {
        const std::uint8_t e = record.Indent;
        int hang = HangCount(e);
        if (hang == 0 || document[record.TextOffset] != kSpace || s.line == 0) {
            s.indent = e;
        } else {
            // Continues the paragraph before: keep its running indent, moved by the difference.
            s.indent = static_cast<std::uint16_t>(s.indent + (e & IndentPixelsMask) -
                                                  (previousIndent & IndentPixelsMask));
            hang = 0;
        }
        previousIndent = e;
        if (IsRuleAttributes(record.Attributes)) {
            if (e == 0) continue;  // a rule of width 0 takes no line
            ok = LayoutRule(view, &s, record.TextOffset, record.Attributes, e);
        } else {
            ok = LayoutText(view, &s, record, hang);
        }
    }

    view->Lines[s.line] = LineEntry{};
    if (ok) {
        view->LineCount = static_cast<std::uint16_t>(s.line);
        int rows = s.line + s.blankRows;
        if (s.line > 0 && (view->Lines[s.line - 1].Attributes & BlankRowBit)) {
            view->Lines[s.line - 1].Attributes =
                LineAttributes(view->Lines[s.line - 1].Attributes & ~BlankRowBit);
            --rows;
        }
        view->DisplayRows = static_cast<std::uint16_t>(rows);
        FindMaxTopRow(view);
    }
    if (kept) SelectObject(view->DeviceContext, kept);
    return ok ? ResultOk : ResultNoMemory;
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
        return ResultNoMemory;
    }
    if (view->Lines) std::memcpy(grown, view->Lines, sizeof(LineEntry) * capacity);
    std::free(view->Lines);
    view->Lines = grown;
    view->Capacity = static_cast<std::uint16_t>(capacity + kLinesGrowth);
    return ResultOk;
}

int FindMaxTopRow(ArticleView* view) {
    if (!view->Lines || view->DisplayRows == 0 || view->LineCount == 0) return ResultMissing;
    int budget = static_cast<std::int16_t>(view->Height);
    int rows = 0;
    for (int i = view->LineCount - 1; i >= 0; --i) {
        const LineEntry& e = view->Lines[i];
        if (e.Height > budget) break;
        budget -= e.Height;
        ++rows;
        if (e.Attributes & BlankRowBit) {
            budget -= e.Height;
            ++rows;
        }
    }
    // Below 0 only when a line fitted and its blank row did not; a negative Height fits nothing.
    if (budget < 0 && rows > 0) --rows;
    view->MaxTopRow = static_cast<std::uint16_t>(view->DisplayRows - rows);
    return view->MaxTopRow;
}

int ShowTextOffset(ArticleView* view, int offset) {
    if (!view || !view->Lines) return 0;
    int row = 0;
    for (const LineEntry* e = view->Lines; e->Attributes != 0; ++e) {
        if (e->TextOffset <= offset && offset <= e->TextOffset + e->TextLength) {
            view->TopRow =
                static_cast<std::uint16_t>(row < view->MaxTopRow ? row : view->MaxTopRow);
            return 1;
        }
        row += (e->Attributes & BlankRowBit) ? 2 : 1;
    }
    return 0;
}
