// Breaking index titles into rows. A title is stored in reverse reading order, so a reversed
// copy is measured from its start: the first row of a record holds the longest tail of the
// stored text that fits, broken at a space, and each row still names its characters in stored
// order, which is how they are drawn.
#include "index/layout.h"

#include <cstdlib>
#include <cstring>

#include "content/index_document.h"
#include "glyphs/measure.h"
#include "glyphs/reader_code.h"
#include "index/font_cache.h"
#include "platform/api.h"
#include "state/alloc_or_abort.h"
#include "state/results.h"

namespace {

constexpr std::int32_t kNoLimitPx = 0x7FFF;

struct Fit {
    int count;
    int width;
};

Fit Measure(IndexView* view, const std::uint8_t* codes, int count, int limit) {
    std::int32_t w = limit < 0 ? 0 : limit;
    std::int32_t n = count;
    MeasureRun(view->DeviceContext, codes, &w, &n);
    return {n, w};
}

// How many characters of the reversed text r (rest of them left) the next row takes, and their
// width, in room pixels.
Fit FitRow(IndexView* view, const std::uint8_t* r, int rest, int room) {
    Fit fit = Measure(view, r, rest, room);
    if (fit.count == 0) {
        // Not even one character fits: the row still takes one, with the points that follow it
        // on the reversed copy (its own), so the layout always moves on.
        int t = 1;
        while (t < rest && IsPointCode(r[t])) ++t;
        return Measure(view, r, t, kNoLimitPx);
    }
    const std::uint8_t next = r[fit.count];
    if (next == 0 || next == RcSpace) return fit;
    for (int k = fit.count - 1; k >= 1; --k) {
        if (r[k] == RcSpace) return Measure(view, r, k, room);
    }
    // A word wider than the row is cut where the measuring stopped, but never between a letter
    // and its points, which follow it here (the measuring keeps a point with the code after it,
    // as in stored order).
    if (!IsPointCode(next)) return fit;
    int c = fit.count;
    while (c < rest && IsPointCode(r[c])) ++c;
    return Measure(view, r, c, kNoLimitPx);
}

struct Walk {
    int row = 0;     // next row to fill
    int key = 1;     // style of the selected font
    int height = 0;  // its tmHeight
};

int TmHeight(IndexView* view) {
    TEXTMETRICW tm{};
    GetTextMetricsW(view->DeviceContext, &tm);
    return tm.tmHeight;
}

// The rows of one record; false when memory ran out.
bool LayoutRecord(IndexView* view, const std::uint8_t* document, const IndexRecord& rec, Walk* w) {
    int indent = rec.Level * kIndexIndentPx;
    if ((w->key & IndexStyleKeyMask) != (rec.Style & IndexStyleKeyMask)) {
        SelectStyleFont(view, rec.Style);
        w->height = TmHeight(view);
    }
    w->key = rec.Style;
    if (indent >= view->Width) indent = 0;

    const int len = rec.TextLength;
    auto* r = static_cast<std::uint8_t*>(AllocOrAbort(static_cast<std::size_t>(len) + 1));
    if (!r) return false;
    const std::uint8_t* text = document + rec.TextOffset;
    for (int k = 0; k < len; ++k) r[k] = text[len - 1 - k];
    r[len] = 0;

    bool ok = true;
    int rest = len;
    int p = 0;
    for (;;) {
        while (r[p] == RcSpace) {
            ++p;
            --rest;
        }
        if (r[p] == 0) break;
        if (w->row >= view->Capacity && GrowRows(view, w->row) != ResultOk) {
            ok = false;
            break;
        }
        const Fit fit = FitRow(view, r + p, rest, view->Width - indent);
        IndexRow& row = view->Rows[w->row];
        row.TextOffset = static_cast<std::uint16_t>(rec.TextOffset + len - p - fit.count);
        row.TextLength = static_cast<std::uint16_t>(fit.count);
        row.Width = static_cast<std::uint16_t>(fit.width);
        row.Height = static_cast<std::uint16_t>(w->height);
        row.Id = rec.Id;
        row.X = static_cast<std::int16_t>(view->Left + view->Width - indent - fit.width);
        row.Style = rec.Style;
        if (rec.Style & VisibleBit) ++view->VisibleRows;
        ++w->row;
        p += fit.count;
        rest -= fit.count;
    }
    std::free(r);
    return ok;
}

}  // namespace

int LayoutIndex(IndexView* view, std::uint8_t* document) {
    if (!view) return ResultMissing;
    view->VisibleRows = 0;
    view->MaxTopRow = 0;
    if (!document) return ResultNoDocument;
    IndexRecord first;
    if (!ReadIndexRecord(document, 0, &first) || first.TextLength == 0) return kLayoutIndexRefused;
    if (!view->Rows || view->Capacity == 0) {
        std::free(view->Rows);
        view->Capacity = 0;
        view->Rows = static_cast<IndexRow*>(AllocOrAbort(sizeof(IndexRow) * (kRowsGrowth + 1)));
        if (!view->Rows) return kLayoutIndexNoMemory;
        view->Capacity = kRowsGrowth;
    }

    const HFONT kept = SelectStyleFont(view, 1);
    Walk w;
    w.height = TmHeight(view);
    bool ok = true;
    IndexRecord rec;
    for (int at = 0; ok && ReadIndexRecord(document, at, &rec); at = NextIndexRecordOffset(&rec)) {
        ok = LayoutRecord(view, document, rec, &w);
    }
    if (kept) SelectObject(view->DeviceContext, kept);
    if (!ok) {
        // The rows now name parts of a document the view does not hold: none are left.
        std::memset(&view->Rows[0], 0, sizeof(IndexRow));
        view->RowCount = 0;
        view->VisibleRows = 0;
        return kLayoutIndexNoMemory;
    }
    std::memset(&view->Rows[w.row], 0, sizeof(IndexRow));
    view->RowCount = static_cast<std::uint16_t>(w.row);
    if (view->Document != document) std::free(view->Document);
    view->Document = document;
    ComputeMaxTopRow(view);
    return ResultOk;
}

int GrowRows(IndexView* view, int index) {
    const int capacity = view->Capacity + kRowsGrowth;
    IndexRow* rows = nullptr;
    if (capacity <= kMaxIndexRows) {
        rows = static_cast<IndexRow*>(
            AllocOrAbort(sizeof(IndexRow) * (static_cast<std::size_t>(capacity) + 1)));
    }
    if (!rows) {
        std::memset(&view->Rows[index], 0, sizeof(IndexRow));
        return ResultNoMemory;
    }
    std::memcpy(rows, view->Rows, sizeof(IndexRow) * view->Capacity);
    std::free(view->Rows);
    view->Rows = rows;
    view->Capacity = static_cast<std::uint16_t>(capacity);
    return ResultOk;
}

int ComputeMaxTopRow(IndexView* view) {
    if (!view || !view->Rows || view->VisibleRows == 0 || view->RowCount == 0) return ResultMissing;
    int h = static_cast<std::int16_t>(view->Height);
    int n = 0;
    for (int i = view->RowCount - 1; i >= 0; --i) {
        const IndexRow& row = view->Rows[i];
        if (h < row.Height) break;
        if (row.Style & VisibleBit) {
            h -= row.Height;
            ++n;
        }
    }
    view->MaxTopRow = static_cast<std::uint16_t>(view->VisibleRows - n);
    return view->MaxTopRow;
}
