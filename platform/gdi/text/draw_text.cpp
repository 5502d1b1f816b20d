// DrawTextW: the "&" prefix rule, line breaking (explicit and DT_WORDBREAK), alignment in the
// rectangle, DT_CALCRECT, and the ink-centred placement of a line with no advance.
#include <algorithm>
#include <new>
#include <vector>

#include "platform/gdi/internal/gdi_objects.h"
#include "platform/gdi/internal/text_render.h"
#include "platform/text.h"

namespace {

struct Line {
    int start;  // index into the prefix-free text
    int end;    // exclusive, trailing break spaces excluded
};

// Removes the prefix marks: "&x" gives x and records its index; "&&" gives "&"; a lone "&" at
// the end is dropped.
void StripPrefixes(const WCHAR* text, int count, std::vector<WCHAR>* out,
                   std::vector<int>* underlined) {
    out->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (text[i] != u'&') {
            out->push_back(text[i]);
            continue;
        }
        if (++i >= count) break;
        if (text[i] != u'&') underlined->push_back(static_cast<int>(out->size()));
        out->push_back(text[i]);
    }
}

bool IsBreakSpace(WCHAR c) {
    return c == u' ';
}

// Breaks one paragraph [start, end) into lines no wider than maxWidth where spaces allow;
// a word wider than maxWidth stands alone on its line, unbroken, as in Win32.
void WrapParagraph(FontRecord* font, const WCHAR* text, int start, int end, int maxWidth,
                   std::vector<Line>* lines) {
    int pos = start;
    do {
        long long width = 0;
        int lastBreak = -1;  // index of the space ending the best line so far
        int i = pos;
        while (i < end) {
            if (IsBreakSpace(text[i]) && i > pos) lastBreak = i;
            const int unit = i;
            width += GlyphOf(font, NextCodePoint(text, end, i)).advance;
            if (width > maxWidth && !IsBreakSpace(text[unit])) {
                if (lastBreak > pos) {
                    i = lastBreak;
                } else {
                    while (i < end && !IsBreakSpace(text[i])) ++i;  // overlong word
                }
                break;
            }
        }
        int lineEnd = i;
        if (i < end) {
            while (lineEnd > pos && IsBreakSpace(text[lineEnd - 1])) --lineEnd;
            while (i < end && IsBreakSpace(text[i])) ++i;
        }
        lines->push_back({pos, lineEnd});
        pos = i;
    } while (pos < end);
}

void BreakLines(FontRecord* font, const WCHAR* text, int count, UINT format, int maxWidth,
                std::vector<Line>* lines) {
    if (format & DT_SINGLELINE) {
        lines->push_back({0, count});
        return;
    }
    int start = 0;
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != u'\n' && text[i] != u'\r') continue;
        if (format & DT_WORDBREAK) {
            WrapParagraph(font, text, start, i, maxWidth, lines);
        } else {
            lines->push_back({start, i});
        }
        if (i < count && text[i] == u'\r' && i + 1 < count && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
}

void DrawLine(HDC dc, FontRecord* font, const WCHAR* text, const Line& line, int x, int y,
              const std::vector<int>& underlined, const RECT& clip) {
    const int n = line.end - line.start;
    const WCHAR* run = text + line.start;
    if (dc->bkMode == kOpaqueMode) {
        const int width = RunAdvance(font, run, n);
        FillClipped(dc,
                    RECT{x, y, ClampPx(0LL + x + width), ClampPx(0LL + y + font->metrics.height)},
                    dc->bkColor, clip);
    }
    const int width = PaintRun(dc, font, x, y, run, n, nullptr, clip);
    if (font->logFont.lfUnderline) PaintUnderline(dc, font, x, y, width, clip);
    for (const int u : underlined) {
        if (u < line.start || u >= line.end) continue;
        const int before = RunAdvance(font, run, u - line.start);
        int next = u;
        NextCodePoint(text, line.end, next);
        PaintUnderline(dc, font, ClampPx(0LL + x + before), y, RunAdvance(font, text + u, next - u),
                       clip);
    }
}

}  // namespace

namespace {

// One unit on a single line without prefix marks, drawn on the context's surface (contextClip its
// clip): the reader's glyph-by-glyph calls. The same pixels and result as the general path,
// without its buffers and with the glyph looked up once.
int PaintOneUnit(HDC dc, FontRecord* font, WCHAR unit, const RECT& rect, UINT format,
                 const RECT& contextClip) {
    const int lineHeight = font->metrics.height;
    const Glyph& g = GlyphOf(font, unit);
    const long long y = SingleLineTop(rect, format, lineHeight);
    RECT clip = (format & DT_NOCLIP) ? contextClip : CutRect(contextClip, ToSurface(dc, rect));
    const int width = ClampPx(g.advance);
    const int x = ClampPx(LineX(rect, format, width, !g.coverage.empty(), g.left, g.left + g.width,
                                contextClip, &clip));
    const int top = ClampPx(y);
    if (dc->bkMode == kOpaqueMode) {
        FillClipped(dc, RECT{x, top, ClampPx(0LL + x + width), ClampPx(0LL + top + lineHeight)},
                    dc->bkColor, clip);
    }
    PaintGlyph(dc, font, g, x, top, clip);
    if (font->logFont.lfUnderline) PaintUnderline(dc, font, x, top, width, clip);
    if (format & (DT_VCENTER | DT_BOTTOM)) return SaturateInt(y + lineHeight - rect.top);
    return lineHeight;
}

int DrawOneUnit(HDC dc, FontRecord* font, WCHAR unit, const RECT& rect, UINT format) {
    if (!dc->surface) return font->metrics.height;
    NoteDrawn(dc);
    return PaintOneUnit(dc, font, unit, rect, format, ContextClip(dc));
}

}  // namespace

static int DrawTextUnguarded(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    if (!dc || !rect || (count != 0 && !text)) return 0;
    if (count < 0) count = WideLength(text);
    FontRecord* font = FontOfContext(dc);
    if (!font) return 0;
    if (count == 0) {
        if (format & DT_CALCRECT) {
            rect->right = rect->left;
            rect->bottom = rect->top;
        }
        return 0;
    }
    constexpr UINT kOneLine = DT_SINGLELINE | DT_NOPREFIX;
    if (count == 1 && (format & (kOneLine | DT_CALCRECT)) == kOneLine) {
        return DrawOneUnit(dc, font, text[0], *rect, format);
    }

    // Reused between calls: the reader draws glyph by glyph, and this keeps that path free of
    // allocation. DrawTextW never calls out, so one set of buffers serves every call.
    static std::vector<WCHAR> stripped;
    static std::vector<int> underlined;
    static std::vector<Line> lines;
    stripped.clear();
    underlined.clear();
    lines.clear();
    const WCHAR* body = text;
    int length = count;
    if (!(format & DT_NOPREFIX)) {
        StripPrefixes(text, count, &stripped, &underlined);
        body = stripped.data();
        length = static_cast<int>(stripped.size());
    }

    const long long boxWidth = 0LL + rect->right - rect->left;
    // One line needs no list: the reader's glyph-by-glyph calls are all single lines.
    const Line single{0, length};
    const Line* lineList = &single;
    std::size_t lineCount = 1;
    if (!(format & DT_SINGLELINE)) {
        BreakLines(font, body, length, format, ClampPx(boxWidth), &lines);
        lineList = lines.data();
        lineCount = lines.size();
    }
    const Line* const linesEnd = lineList + lineCount;
    const int lineHeight = font->metrics.height;
    const int textHeight = ClampPx(static_cast<long long>(lineHeight) * lineCount);

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line* line = lineList; line != linesEnd; ++line) {
            widest =
                std::max(widest, RunAdvance(font, body + line->start, line->end - line->start));
        }
        rect->right = SaturateInt(0LL + rect->left + widest);
        rect->bottom = SaturateInt(0LL + rect->top + textHeight);
        return textHeight;
    }
    if (!dc->surface) return textHeight;
    NoteDrawn(dc);

    long long y = (format & DT_SINGLELINE) ? SingleLineTop(*rect, format, lineHeight) : rect->top;
    const RECT contextClip = ContextClip(dc);
    const RECT boxClip =
        (format & DT_NOCLIP) ? contextClip : CutRect(contextClip, ToSurface(dc, *rect));
    for (const Line* next = lineList; next != linesEnd; ++next) {
        const Line& line = *next;
        const WCHAR* run = body + line.start;
        const int n = line.end - line.start;
        const int width = RunAdvance(font, run, n);
        int inkLeft = 0;
        int inkRight = 0;
        const bool inked = width == 0 && RunInk(font, run, n, &inkLeft, &inkRight);
        RECT clip = boxClip;
        const long long x =
            LineX(*rect, format, width, inked, inkLeft, inkRight, contextClip, &clip);
        DrawLine(dc, font, body, line, ClampPx(x), ClampPx(y), underlined, clip);
        y += lineHeight;
    }
    if (format & DT_SINGLELINE && format & (DT_VCENTER | DT_BOTTOM)) {
        return SaturateInt(y - rect->top);
    }
    return textHeight;
}

BOOL DrawGlyphRunW(HDC dc, const GLYPHRUNITEM* items, int count, UINT format) {
    constexpr UINT kOneLine = DT_SINGLELINE | DT_NOPREFIX;
    if (!dc || (count > 0 && !items) || (format & (kOneLine | DT_CALCRECT)) != kOneLine) {
        return FALSE;
    }
    FontRecord* font = FontOfContext(dc);
    if (!font) return FALSE;
    if (!dc->surface || count <= 0) return TRUE;
    try {
        NoteDrawn(dc);
        const RECT contextClip = ContextClip(dc);
        for (int i = 0; i < count; ++i) {
            const GLYPHRUNITEM& item = items[i];
            if (item.atOrigin) {
                PaintTextAt(dc, font, item.box.left, item.box.top, &item.unit, 1, nullptr,
                            contextClip);
            } else {
                PaintOneUnit(dc, font, item.unit, item.box, format, contextClip);
            }
        }
    } catch (const std::bad_alloc&) {
        return FALSE;  // out of memory: nothing more is drawn
    }
    return TRUE;
}

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
    try {
        return DrawTextUnguarded(dc, text, count, rect, format);
    } catch (const std::bad_alloc&) {
        return 0;  // out of memory: nothing (more) is drawn
    }
}
